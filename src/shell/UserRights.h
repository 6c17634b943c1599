#pragma once
// The signed-in user's rights mask and the main-window items it decides, and the data tests
// that decide the items which need data. Plain code: the window applies the answers.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace rights {

// The bits of the rights mask (0 is a locked account, which cannot sign in).
inline constexpr qint16 kSoftwareManager = 1;
inline constexpr qint16 kNewAdmission = 2;
inline constexpr qint16 kAdmissionCorrection = 4;
inline constexpr qint16 kTcPrinting = 8;
inline constexpr qint16 kGeneralPrinting = 16;
inline constexpr qint16 kMarksAttendance = 32;
inline constexpr qint16 kStaffRecords = 64;

// The eleven items that the rights decide.
const QStringList& RightsItems();

// The rights items that mask grants: all eleven with the Software Manager bit, else the items of
// each further bit.
QSet<QString> ItemsGrantedBy(qint16 mask);

}  // namespace rights

// The data tests of the main window and the items each decides.
enum class DataTest {
    RegularRegister,   // regular students with an admission year
    ExternalRegister,  // external students with an admission year
    KeyList,           // any key-list row
    Attendance,        // monthly attendance of the academic year
    Marks,             // marks of the academic year
    Students,          // any student
};
inline size_t qHash(DataTest t, size_t seed = 0) noexcept { return ::qHash(static_cast<int>(t), seed); }

const QStringList& DataTestItems(DataTest test);

// Runs one data test. The attendance and marks tests look at academicYear only. Throws db::Error.
bool RunDataTest(db::Database& db, DataTest test, const QString& academicYear);

// The enabled state of every named main-window item: the design state, the user's rights, the
// data and whether the window a command opens is part of the program yet. An item is enabled
// only when all of them allow it, so a data test never grants what the rights withhold.
class MenuState {
public:
    MenuState();

    // Applies a rights mask to the eleven rights items (Academic stays enabled).
    void applyRights(qint16 mask);
    void setData(DataTest test, bool holds);
    // Whether the command of name has what it needs to run (its window or procedure exists).
    void setAvailable(const QString& name, bool available);

    bool enabled(const QString& name) const;
    // Every item this state decides.
    QStringList names() const;

private:
    QSet<QString> alwaysDisabled_;
    QSet<QString> rightsItems_;
    QSet<QString> granted_;
    QHash<QString, DataTest> dataOf_;
    QSet<DataTest> holding_;
    QSet<QString> unavailable_;
};
