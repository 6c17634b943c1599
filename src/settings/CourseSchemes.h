#pragma once
// The courses and subject combinations of the settings window: the list as loaded from Schemes,
// the course editor's rules, the combination code and the rewrite of Schemes.

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace db {
class Database;
}

namespace schoolinfo {

// The course list of the editor, in order: "Arts", "Commerce", "Science".
QStringList CourseNames();
// The course of a Schemes row from its number: 1 "Arts", 2 "Commerce", anything else "Science".
QString CourseFromNumber(int sch);
// The number and the Kannada name Save stores for a row's course text.
int CourseNumber(const QString& course);
QString CourseKannadaName(const QString& course);
// The bit of the course at position index of the course list: 1, 2, else 4.
int CourseBit(int index);

// The non-language subjects the course at position index offers, as "code, title", in code order.
QStringList SubjectsForCourse(db::Database& cn, int courseIndex);

// Sorts the four texts in place by their leading numbers and gives the codes, "00" each, joined.
QString CombinationCode(std::array<QString, 4>& subjects);
// The titles of the four "code, title" texts in their own order, joined by ",".
QString CombinationTitles(const std::array<QString, 4>& subjects);

// One row of the combination list.
struct SchemeRow {
    QString course;                  // "Arts", "Commerce" or "Science"
    std::array<QString, 4> subjects; // "05, History"
    int intake = 0;

    bool operator==(const SchemeRow&) const = default;
};

// The rows of Schemes ordered by course number and code; each code shown with its title from the
// catalogue (a code the catalogue lacks is shown with an empty title).
std::vector<SchemeRow> LoadSchemes(db::Database& cn);

// Empties Schemes and writes the rows in list order. Runs inside the caller's transaction.
void WriteSchemes(db::Database& cn, const std::vector<SchemeRow>& rows);

// What OK of the editor does with four subject choices (positions in their lists, -1: none).
enum class SubjectCheck { Incomplete, SameSubject, Accepted };
SubjectCheck CheckSubjects(const std::array<int, 4>& positions);

// The combination list with its editor state: rows edited in memory until Save.
class SchemeList {
public:
    explicit SchemeList(std::vector<SchemeRow> rows = {}) : rows_(std::move(rows)) {}

    const std::vector<SchemeRow>& rows() const { return rows_; }
    // Set by the first OK or Delete, even a refused OK; Save then rewrites Schemes.
    bool changed() const { return changed_; }

    // The editor opens to add a row, or to edit row index (0-based).
    void beginNew();
    bool beginEdit(int index);
    // Closes the editor without a change.
    void cancel();
    bool editorOpen() const { return open_; }
    // The row being edited, or nullopt while adding.
    std::optional<int> editedRow() const { return editing_; }

    // OK with the chosen course, subject texts and positions, and the intake.
    SubjectCheck accept(const QString& course, const std::array<QString, 4>& subjects,
                        const std::array<int, 4>& positions, int intake);
    // Delete: removes row index; refused (false) while the editor is open.
    bool remove(int index);

private:
    std::vector<SchemeRow> rows_;
    bool changed_ = false;
    bool open_ = false;
    std::optional<int> editing_;
};

}  // namespace schoolinfo
