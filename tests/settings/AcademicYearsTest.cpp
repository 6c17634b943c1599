// The academic years: the year list, the fields of a year, the new-year entry, the form a year
// must have, and Save making a year current.
#include "SettingsFixture.h"

#include "settings/AcademicYears.h"
#include "settings/SchoolInfoDetails.h"
#include "settings/SchoolInfoSave.h"
#include "settings/SettingsError.h"
#include "common/UserSettings.h"

using namespace schoolinfo;
using settings_test::SettingsTest;

namespace {

// A fixed "today" makes the date defaults and the proposed year repeatable; 10 August 2016
// proposes 2016-17.
const QDate kToday(2016, 8, 10);

// Empties Info first, so each test sees only the year rows it adds itself.
class YearsTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        db().exec(QStringLiteral("DELETE FROM Info"));
    }
    // Adds one Info row with D2 fixed at 2012-09-30, D4 at 2013-03-20 and the backup folder fixed
    // as "Backup". An empty QVariant stores NULL for D1, D3 or ph, and go is the approval order
    // kept in f5.
    void addYear(const QString& year, const QVariant& d1, const QVariant& d3, const QVariant& ph,
                 const QString& go = QString()) {
        db().exec(QStringLiteral("INSERT INTO Info (D1, D2, D3, D4, AC, ph, bk, f5) VALUES (?, '2012-09-30', ?, "
                                 "'2013-03-20', ?, ?, 'Backup', ?)"),
                  {d1, d3, year, ph, go});
    }
    // Starts from the stored institution form and SMS settings, so each save differs only in its
    // year and year fields.
    SchoolInfoChanges changesFor(const QString& year, const YearFields& f) {
        SchoolInfoChanges c;
        c.details = LoadInstitutionForm(app_);
        c.sms = LoadSmsSettings(db(), app_.gCollegeName, QString());
        c.year = year;
        c.yearFields = f;
        return c;
    }
};

// The years are inserted out of order but listed highest first. The stored year 2012-13 is
// therefore index 1, and the loaded fields show that D1..D4 map to the two term ranges, ph to
// photoFolder, bk to backupFolder and f5 to approvalOrder.
TEST_F(YearsTest, TheListIsHighestFirstAndTheStoredYearIsChosen) {
    addYear(QStringLiteral("2011-12"), QStringLiteral("2011-06-01"), QStringLiteral("2011-10-20"), QStringLiteral("Photo"));
    addYear(QStringLiteral("2013-14"), QVariant(), QVariant(), QVariant());
    addYear(QStringLiteral("2012-13"), QStringLiteral("2012-06-01"), QStringLiteral("2012-10-20"),
            QStringLiteral("/srv/photos"), QStringLiteral("DPUE/ADM/2012 dated 01-07-2012"));

    const AcademicTab tab = LoadAcademicTab(db(), QStringLiteral("2012-13"), app_.gAcademicYear, kToday);
    EXPECT_EQ(tab.years, (QStringList{QStringLiteral("2013-14"), QStringLiteral("2012-13"), QStringLiteral("2011-12")}));
    ASSERT_EQ(tab.selected, 1);
    EXPECT_EQ(tab.fields.firstStart, QDate(2012, 6, 1));
    EXPECT_EQ(tab.fields.firstEnd, QDate(2012, 9, 30));
    EXPECT_EQ(tab.fields.secondStart, QDate(2012, 10, 20));
    EXPECT_EQ(tab.fields.secondEnd, QDate(2013, 3, 20));
    EXPECT_EQ(tab.fields.photoFolder, QStringLiteral("/srv/photos"));
    EXPECT_EQ(tab.fields.backupFolder, QStringLiteral("Backup"));
    EXPECT_EQ(tab.fields.approvalOrder, QStringLiteral("DPUE/ADM/2012 dated 01-07-2012"));
}

// With D1 and D3 NULL, loading gives 1 January of today's year for the first start (2016-01-01)
// and today for the second start, while D2 comes through as stored. Choosing the year then
// replaces the empty first start with today and leaves the photo folder empty.
TEST_F(YearsTest, EmptyDatesGetTheirOpeningDefaultsAtLoadAndTodayWhenChosen) {
    addYear(QStringLiteral("2013-14"), QVariant(), QVariant(), QVariant());
    const AcademicTab tab = LoadAcademicTab(db(), QStringLiteral("2013-14"), app_.gAcademicYear, kToday);
    ASSERT_EQ(tab.selected, 0);
    EXPECT_EQ(tab.fields.firstStart, QDate(2016, 1, 1));
    EXPECT_EQ(tab.fields.firstEnd, QDate(2012, 9, 30));
    EXPECT_EQ(tab.fields.secondStart, kToday);

    const auto chosen = FieldsOfChosenYear(db(), QStringLiteral("2013-14"), tab.fields, kToday);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->firstStart, kToday);
    EXPECT_EQ(chosen->photoFolder, QString());
}

// 2014-15 has no Info row, so no fields come back and the form keeps the fields it already shows.
TEST_F(YearsTest, AYearWithoutARowKeepsTheFieldsShown) {
    addYear(QStringLiteral("2012-13"), QStringLiteral("2012-06-01"), QVariant(), QStringLiteral("Photo"));
    const AcademicTab tab = LoadAcademicTab(db(), QStringLiteral("2012-13"), app_.gAcademicYear, kToday);
    EXPECT_FALSE(FieldsOfChosenYear(db(), QStringLiteral("2014-15"), tab.fields, kToday));
}

// Only an exact match selects a year: "?", an empty setting, an unlisted year and a year with a
// trailing space all leave nothing selected, and the list stays the one stored year.
TEST_F(YearsTest, SettingUnsetOrUnlistedChoosesNoYear) {
    addYear(QStringLiteral("2012-13"), QVariant(), QVariant(), QVariant());
    for (const char* setting : {"?", "", "2099-00", "2012-13 "}) {
        const AcademicTab tab = LoadAcademicTab(db(), QString::fromLatin1(setting), app_.gAcademicYear, kToday);
        EXPECT_EQ(tab.selected, -1) << setting;
        EXPECT_EQ(tab.years.size(), 1);
    }
}

// With no Info rows, the list holds only the year passed as the current one, and that year is
// selected.
TEST_F(YearsTest, WithoutYearsTheCurrentYearIsTheOnlyEntry) {
    const AcademicTab tab = LoadAcademicTab(db(), QStringLiteral("?"), QStringLiteral("2012-13"), kToday);
    EXPECT_EQ(tab.years, QStringList{QStringLiteral("2012-13")});
    EXPECT_EQ(tab.selected, 0);
}

// The proposed year starts at the calendar year of the date, even in January (1 January 2005 gives
// 2005-06). The key list row makes 2015-16 a year the key list knows.
TEST_F(YearsTest, NewYearEntry) {
    db().exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID) VALUES ('2015-16', 1)"));
    const QStringList years{QStringLiteral("2014-15")};
    EXPECT_EQ(ProposedYear(kToday), QStringLiteral("2016-17"));
    EXPECT_EQ(ProposedYear(QDate(2005, 1, 1)), QStringLiteral("2005-06"));

    // A new year goes to the end of the list, not chosen.
    NewYearResult r = AddNewYear(db(), years, QStringLiteral("2016-17"));
    // 2016-17 is unknown to the key list, so it is appended but not chosen.
    EXPECT_EQ(r.years, (QStringList{QStringLiteral("2014-15"), QStringLiteral("2016-17")}));
    EXPECT_FALSE(r.choose);
    // A year of the key list is chosen, added first when the list lacks it.
    r = AddNewYear(db(), years, QStringLiteral("2015-16"));
    // 2015-16 comes from the key list, so it is appended and chosen at its new index 1.
    EXPECT_EQ(r.years, (QStringList{QStringLiteral("2014-15"), QStringLiteral("2015-16")}));
    ASSERT_TRUE(r.choose);
    EXPECT_EQ(*r.choose, 1);
    // Cancelled, empty and listed answers add nothing.
    for (const std::optional<QString>& answer : {std::optional<QString>(), std::optional<QString>(QString()),
                                                  std::optional<QString>(QStringLiteral("2014-15"))}) {
        // A cancelled answer, an empty answer and an already listed year all return the list
        // unchanged with nothing chosen.
        r = AddNewYear(db(), years, answer);
        EXPECT_EQ(r.years, years);
        EXPECT_FALSE(r.choose);
    }
}

// A valid year is four digits, a hyphen and two digits that equal the first year plus one, modulo
// 100 (2099-00 passes, 2012-14 fails), with no surrounding whitespace or newline.
TEST_F(YearsTest, TheFormOfAnAcademicYear) {
    struct Case {
        const char* year;
        bool valid;
    } cases[] = {{"2012-13", true},  {"1999-00", true},  {"2099-00", true},  {"", false},
                 {"2012-14", false}, {"2012-12", false}, {"2012-2013", false}, {"2012/13", false},
                 {"12-13", false},   {" 2012-13", false}, {"abcd-ef", false}, {"2016-17\n", false}};
    for (const Case& c : cases) EXPECT_EQ(IsValidAcademicYear(QString::fromLatin1(c.year)), c.valid) << c.year;
}

// For an empty or malformed year, Save throws a SettingsError titled "Academic Year" before
// writing anything. No Info row and no SMS user are stored, and both the app's year and the ACYEAR
// setting stay 2012-13.
TEST_F(YearsTest, SaveRefusesABadYearAndWritesNothing) {
    settings::setText(QStringLiteral("ACYEAR"), QStringLiteral("2012-13"));
    for (const char* year : {"", "2016-18"}) {
        SchoolInfoChanges c = changesFor(QString::fromLatin1(year), YearFields{});
        c.sms.user = QStringLiteral("someone");
        try {
            SaveSchoolInfo(app_, c);
            ADD_FAILURE() << "saved " << year;
        } catch (const SettingsError& e) {
            EXPECT_EQ(e.title(), QStringLiteral("Academic Year"));
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Info")).toInt(), 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT descr FROM misc WHERE keyitem='SMSuid'")).toString(), QString());
        EXPECT_EQ(app_.gAcademicYear, QStringLiteral("2012-13"));
        EXPECT_EQ(settings::text(QStringLiteral("ACYEAR"), QString()), QStringLiteral("2012-13"));
    }
}

// Saving 2016-17 adds its Info row next to the existing 2012-13 row, switches the app, the ACYEAR
// setting and gRsInfo to it, and sets the main title.
TEST_F(YearsTest, SaveCreatesTheYearsRowAndMakesItCurrent) {
    addYear(QStringLiteral("2012-13"), QStringLiteral("2012-06-01"), QVariant(), QStringLiteral("Photo"));
    YearFields f;
    f.firstStart = QDate(2016, 6, 1);
    f.firstEnd = QDate(2016, 9, 30);
    f.secondStart = QDate(2016, 10, 17);
    f.secondEnd = QDate(2030, 3, 31);  // no upper bound on dates
    f.photoFolder = QStringLiteral("Photo2016");
    f.backupFolder = QStringLiteral("/mnt/usb/backup");
    // The surrounding spaces are trimmed on save; the f5 check below expects "EDN 12 2016".
    f.approvalOrder = QStringLiteral("  EDN 12 2016  ");

    const SaveResult result = SaveSchoolInfo(app_, changesFor(QStringLiteral("2016-17"), f));

    EXPECT_EQ(result.mainTitle, QStringLiteral("Government PU College-2016-17"));
    EXPECT_EQ(app_.gAcademicYear, QStringLiteral("2016-17"));
    // A relative photo folder is resolved under the data folder, while the absolute backup folder
    // is kept as given.
    EXPECT_EQ(app_.gPhotoFolder, data_ + QStringLiteral("/Photo2016"));
    EXPECT_EQ(app_.gBackupFolder, QStringLiteral("/mnt/usb/backup"));
    EXPECT_EQ(settings::text(QStringLiteral("ACYEAR"), QString()), QStringLiteral("2016-17"));
    ASSERT_TRUE(app_.gRsInfo.hasCurrent());
    // By position, gRsInfo field 1 holds D1, field 4 holds D4, field 5 holds AC and field 6 holds
    // ph, as the values checked here show.
    EXPECT_EQ(db::FieldText(app_.gRsInfo, 5, QString()), QStringLiteral("2016-17"));
    EXPECT_EQ(db::FieldText(app_.gRsInfo, 1, QString()), QStringLiteral("2016-06-01"));
    EXPECT_EQ(db::FieldText(app_.gRsInfo, 4, QString()), QStringLiteral("2030-03-31"));
    EXPECT_EQ(db::FieldText(app_.gRsInfo, 6, QString()), QStringLiteral("Photo2016"));
    EXPECT_EQ(db::FieldText(app_.gRsInfo, QStringLiteral("f5"), QString()), QStringLiteral("EDN 12 2016"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Info")).toInt(), 2);

    // Saving the year again updates its one row.
    f.photoFolder = QStringLiteral("Photo");
    // Saving the same year again updates its row in place: the count stays 2 and the new photo
    // folder is stored and resolved again.
    SaveSchoolInfo(app_, changesFor(QStringLiteral("2016-17"), f));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Info")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ph FROM Info WHERE AC='2016-17'")).toString(), QStringLiteral("Photo"));
    EXPECT_EQ(app_.gPhotoFolder, data_ + QStringLiteral("/Photo"));
}

// gRsInfo is left on 2013-14. ReopenYearInfo moves it back to the app's current year, which the
// expectation shows is 2012-13.
TEST_F(YearsTest, ClosingPutsTheYearInfoBackOnTheCurrentYear) {
    addYear(QStringLiteral("2012-13"), QStringLiteral("2012-06-01"), QVariant(), QStringLiteral("Photo"));
    addYear(QStringLiteral("2013-14"), QStringLiteral("2013-06-01"), QVariant(), QStringLiteral("Photo"));
    app_.gRsInfo.open(db(), QStringLiteral("SELECT * FROM Info WHERE AC='2013-14'"));
    ReopenYearInfo(app_);
    EXPECT_EQ(db::FieldText(app_.gRsInfo, QStringLiteral("AC"), QString()), QStringLiteral("2012-13"));
}

}  // namespace
