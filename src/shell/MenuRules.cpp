/*
 * Lists the items each data test decides, runs those tests against the database, and keeps
 * MenuState. MenuState merges the design's disabled items, the rights mask, the data-test results
 * and command availability into one enabled answer per item. The constructor fixes the item sets
 * from the menu design and the rights list. applyRights, setData and setAvailable then change
 * state in any order, and enabled reads it.
 */
#include "shell/MenuRules.h"

#include "platform/db/Database.h"
#include "shell/MainMenu.h"

#include <QHash>

const QStringList& DataTestItems(DataTest test) {
    static const QHash<DataTest, QStringList> items = {
        {DataTest::RegularRegister,
         {QStringLiteral("mnuAdmRepVer"), QStringLiteral("mnuStatCat"), QStringLiteral("mnuAdmReg"),
          QStringLiteral("mnuCandidateList"), QStringLiteral("mnuTCReg")}},
        {DataTest::ExternalRegister,
         {QStringLiteral("mnuxVerify"), QStringLiteral("mnuXStatCat"), QStringLiteral("mnuXAdmR"),
          QStringLiteral("mnuXTCReg")}},
        {DataTest::KeyList,
         {QStringLiteral("mnuRepKeyList"), QStringLiteral("mnuTest"), QStringLiteral("mnuAttEntry")}},
        {DataTest::Attendance, {QStringLiteral("mnuAttendanceRep")}},
        {DataTest::Marks, {QStringLiteral("mnuRepMarks")}},
        {DataTest::Students, {QStringLiteral("mnuRepOffice")}},
    };
    // Every DataTest value has an entry above, so the lookup finds its list.
    return items.find(test).value();
}

bool RunDataTest(db::Database& db, DataTest test, const QString& academicYear) {
    switch (test) {
    // scalar gives an invalid value when the query returns no row, so a register test holds once
    // one student of that ext exists: 1 for external, 0 for regular.
    case DataTest::RegularRegister:
    case DataTest::ExternalRegister:
        // A row of the register's year query, even the one of students without a date.
        return db.scalar(QStringLiteral("SELECT 1 FROM Students WHERE ext=? LIMIT 1"),
                         {test == DataTest::ExternalRegister ? 1 : 0})
            .isValid();
    case DataTest::KeyList:
        return db.scalar(QStringLiteral("SELECT count(id) FROM keylist")).toLongLong() > 0;
    case DataTest::Attendance:
    case DataTest::Marks:
        // The ma column tells the two apart: 0 for attendance rows, 1 for marks rows, each limited
        // to the academic year.
        return db.scalar(QStringLiteral("SELECT count(id) FROM iao WHERE ma=? AND accyear=?"),
                         {test == DataTest::Marks ? 1 : 0, academicYear})
                   .toLongLong() > 0;
    case DataTest::Students:
        return db.scalar(QStringLiteral("SELECT count(id) FROM students")).toLongLong() > 0;
    }
    return false;
}

MenuState::MenuState() {
    for (const MenuItemDesign& item : MainMenuDesign())
        if (item.disabled) alwaysDisabled_ << item.name;
    // The selection list starts disabled but follows its data test; the hidden statistics
    // parent stays disabled whatever the data.
    alwaysDisabled_.remove(QStringLiteral("mnuCandidateList"));
    alwaysDisabled_ << QStringLiteral("mnuAdmitStat");
    for (const QString& name : rights::RightsItems()) rightsItems_ << name;
    // dataOf_ ties each item to one test; a name listed under two tests would keep the later one.
    for (DataTest t : {DataTest::RegularRegister, DataTest::ExternalRegister, DataTest::KeyList,
                       DataTest::Attendance, DataTest::Marks, DataTest::Students})
        for (const QString& name : DataTestItems(t)) dataOf_.insert(name, t);
}

// Replaces the granted set, so a new mask also withdraws items an earlier mask granted.
void MenuState::applyRights(qint16 mask) { granted_ = rights::ItemsGrantedBy(mask); }

void MenuState::setData(DataTest test, bool holds) {
    if (holds)
        holding_ << test;
    else
        holding_.remove(test);
}

void MenuState::setAvailable(const QString& name, bool available) {
    if (available)
        unavailable_.remove(name);
    else
        unavailable_ << name;
}

// Each check can only refuse: an item granted by the rights but tied to a test missing from
// holding_ stays disabled, and an item under no rule is enabled.
bool MenuState::enabled(const QString& name) const {
    if (alwaysDisabled_.contains(name) || unavailable_.contains(name)) return false;
    if (rightsItems_.contains(name) && !granted_.contains(name)) return false;
    const auto data = dataOf_.constFind(name);
    if (data != dataOf_.constEnd() && !holding_.contains(data.value())) return false;
    return true;
}

QStringList MenuState::names() const {
    QStringList all;
    // Separators are left out; items under none of the rules are still listed.
    for (const MenuItemDesign& item : MainMenuDesign())
        if (item.caption != QLatin1String("-")) all << item.name;
    return all;
}
