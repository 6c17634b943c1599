#pragma once
// The main-window items decided by the signed-in user's rights and by the data tests. Plain
// code: the window applies the answers.

#include "common/UserRights.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace db {
class Database;
}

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

    // Applies a rights mask to the twelve rights items (Academic stays enabled).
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
