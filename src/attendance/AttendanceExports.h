#pragma once
// The two exports of the daily attendance window, comma-separated files for the spreadsheet
// program: the absentee list of the roll on the screen and the attendance book of a class and
// subject over the academic year (one column per lesson, one row per student).
//
// Both are written in Latin-1 with CR LF line ends, every field in double quotes (a quote inside
// a field doubled), into the export folder; an existing file of the same name is replaced.

#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

namespace db {
class Database;
}

namespace attendance {

// A file that could not be written; the message names it.
class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The user's documents folder (the home folder where the desktop names none), made when missing.
QString ExportFolder();

// A list text made fit to be part of a file name: a path separator, a control character or a
// leading dot becomes "_"; everything else (blanks too) stays.
QString SafeNamePart(const QString& text);

// One line of a comma-separated file: each field quoted, a quote inside doubled, then CR LF.
QByteArray CsvLine(const QStringList& fields);

struct AbsenteeRow {
    QString rollNo;
    QString name;
    QString phone;  // the parent's phone text as stored
};

// Writes "AB_<course>_<class>_<subject code>.csv" into folder: the choice line (course, class and
// the subject entry's whole text), the headings and one line per absentee in the given order.
// Returns the file's full path; throws ExportError when it cannot be written.
QString WriteAbsenteeList(const QString& folder, const QString& course, const QString& cls,
                          const QString& subjectItem, const std::vector<AbsenteeRow>& absentees);

struct BookChoice {
    QString year;
    int course = 0;
    QString cls;
    QString subjectItem;  // "01, English"
    bool language = false;
};

// Writes "AttBook_<class>_<subject entry from its fourth character>.csv" into folder: the heading
// with each lesson's date (dd-mm-yyyy) in date and period order, then per student of the class
// who takes the subject (whatever the status, in roll order) the roll number, the name and one
// entry per lesson: the running count of lessons attended when present, "A" when absent, empty
// where the student has no mark for the lesson. Returns the full path, or nullopt (no file) when
// the class has no lesson of the subject. Throws db::Error and ExportError.
std::optional<QString> WriteAttendanceBook(db::Database& cn, const QString& folder, const BookChoice& choice);

}  // namespace attendance
