// The general, contact and SMS tabs: what the window shows when it opens and what Save stores.
#include "SettingsFixture.h"

#include "settings/SchoolInfoDetails.h"
#include "settings/SchoolInfoSave.h"
#include "settings/SettingsError.h"
#include "common/UserSettings.h"

using namespace schoolinfo;
using settings_test::SettingsTest;

namespace {

class DetailsTest : public SettingsTest {
protected:
    // Builds a complete change set from what opening the window loads, so each test edits only the
    // fields it checks. Details load first because the SMS load takes their mobile for the footer,
    // and on a fresh database that load also adds the SMS rows. The year and its two term ranges
    // are fixed so the year step of the save has valid input.
    SchoolInfoChanges changes() {
        SchoolInfoChanges c;
        c.details = LoadInstitutionForm(app_);
        c.sms = LoadSmsSettings(db(), app_.gCollegeName, c.details.mobile);
        c.options = LoadOptions();
        c.year = QStringLiteral("2012-13");
        c.yearFields.firstStart = QDate(2012, 6, 1);
        c.yearFields.firstEnd = QDate(2012, 9, 30);
        c.yearFields.secondStart = QDate(2012, 10, 15);
        c.yearFields.secondEnd = QDate(2013, 3, 15);
        return c;
    }
    // Reads one settings value from misc by its key. The key is bound as a parameter, so keys with
    // quotes need no escaping.
    QString misc(const char* key) {
        return scalar(QStringLiteral("SELECT descr FROM misc WHERE keyitem=?"), {QString::fromLatin1(key)}).toString();
    }
    // The column name is pasted into the SQL, not bound, so only the fixed names the tests use are
    // passed. ID=1 is the row the fixture fills in.
    QVariant column(const char* name) {
        return scalar(QStringLiteral("SELECT %1 FROM MSSysInfo WHERE ID=1").arg(QString::fromLatin1(name)));
    }
};

// On the first opening the four SMS rows are added: gateway "0", an empty user and password, and a
// footer built from the college name, CRLF, "Mo:" and the mobile given.
TEST_F(DetailsTest, FirstOpeningAddsTheSmsRowsWithTheirDefaults) {
    const SmsSettings sms = LoadSmsSettings(db(), app_.gCollegeName, QStringLiteral("9448012345"));
    EXPECT_EQ(misc("SMSGateway"), QStringLiteral("0"));
    EXPECT_EQ(misc("SMSuid"), QString());
    EXPECT_EQ(misc("SMSpwd"), QString());
    // Worked example: "Government PU College" + "\r\nMo:" + "9448012345".
    EXPECT_EQ(misc("SMSfooter"), QStringLiteral("Government PU College\r\nMo:9448012345"));
    EXPECT_EQ(sms.footer, misc("SMSfooter"));
    // A newly added gateway row leaves the list without a choice.
    EXPECT_EQ(sms.gatewayIndex, -1);
    // Exactly four SMS keys exist, so no row was added twice.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM misc WHERE keyitem LIKE 'SMS%'")).toInt(), 4);

    // The next opening reads them and adds nothing.
    db().exec(QStringLiteral("UPDATE misc SET descr=' tarikere.pu ' WHERE keyitem='SMSuid'"));
    // An empty mobile is passed, yet the stored footer is kept because the rows already exist. The
    // stored user " tarikere.pu " comes back trimmed. The stored gateway "0" now selects index 0,
    // unlike the -1 of the first opening.
    const SmsSettings again = LoadSmsSettings(db(), app_.gCollegeName, QString());
    EXPECT_EQ(again.user, QStringLiteral("tarikere.pu"));
    EXPECT_EQ(again.gatewayIndex, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM misc WHERE keyitem LIKE 'SMS%'")).toInt(), 4);
}

TEST_F(DetailsTest, OpeningShowsTheStoredDetails) {
    // F23=1 gives composite true, F24=2 gives college type 2, F25=1 gives education type 1, and
    // area code 'B' gives index 1 (the cases below map null to 0 and 'C' to 2).
    db().exec(QStringLiteral("UPDATE MSSysInfo SET F23=1, F24=2, F25=1, areacode='B', F17='fax', F18='a@b.in' WHERE ID=1"));
    // The Kannada name shown comes from the app state, not from the row.
    app_.gCollegeNameK = QString::fromLatin1("\xAB\x65\xC1");
    const InstitutionDetails d = LoadInstitutionForm(app_);
    EXPECT_EQ(d.collegeLabel, QStringLiteral("Government PU College, Tarikere"));
    EXPECT_EQ(d.collegeCode, QStringLiteral("PU0412"));
    EXPECT_TRUE(d.composite);
    EXPECT_EQ(d.collegeType, 2);
    EXPECT_EQ(d.educationType, 1);
    EXPECT_EQ(d.areaIndex, 1);
    EXPECT_EQ(d.nameK, app_.gCollegeNameK);
    EXPECT_EQ(d.taluk, QStringLiteral("Tarikere"));
    EXPECT_EQ(d.district, QStringLiteral("Chikmagalur"));
    EXPECT_EQ(d.mobile, QStringLiteral("9448012345"));
    EXPECT_EQ(d.fax, QStringLiteral("fax"));
}

// Null area codes read as the first entry, and unknown codes as -1 (no choice). A type beyond the
// list falls back to 0. A null or empty state shows KARNATAKA, but any other state is shown
// untrimmed.
TEST_F(DetailsTest, OpeningReadsOddStoredValuesAsTheirDefaults) {
    struct Case {
        QVariant areacode, type, state;
        int areaIndex, typeIndex;
        const char* shownState;
    } cases[] = {
        {QVariant(), QVariant(), QVariant(), 0, 0, "KARNATAKA"},            // empty: "A", first type
        {QStringLiteral("D"), 7, QStringLiteral(""), -1, 0, "KARNATAKA"},  // unknown area, type out of list
        {QStringLiteral("C"), 1, QStringLiteral(" GOA "), 2, 1, " GOA "},
    };
    for (const Case& c : cases) {
        // A null QVariant binds as SQL NULL, which gives the empty case of the first row.
        db().exec(QStringLiteral("UPDATE MSSysInfo SET areacode=?, F24=?, F14=? WHERE ID=1"), {c.areacode, c.type, c.state});
        const InstitutionDetails d = LoadInstitutionForm(app_);
        EXPECT_EQ(d.areaIndex, c.areaIndex);
        EXPECT_EQ(d.collegeType, c.typeIndex);
        EXPECT_EQ(d.state, QString::fromLatin1(c.shownState));
    }
}

// Save trims every text field except the state, keeps quotes as typed and stores the choices as
// numbers or codes.
TEST_F(DetailsTest, SaveStoresEveryFieldAsTypedWithQuotesAndTrimming) {
    SchoolInfoChanges c = changes();
    c.details.nameK = QString::fromLatin1("  \x50\xC0\xAF\xC1'  ");
    c.details.placeK = QString::fromLatin1("\xB8\xC0\xDC");
    c.details.addressK = QString::fromLatin1(" \xAB\xBC ");
    c.details.address = QStringLiteral(" St. Mary's Road\r\nTarikere ");
    c.details.taluk = QStringLiteral(" Tarikere ");
    c.details.district = QStringLiteral("Chikmagalur ");
    c.details.state = QStringLiteral(" KARNATAKA ");
    c.details.pin = QStringLiteral(" 577228");
    c.details.phone = QStringLiteral(" 08261-2 ");
    c.details.fax = QStringLiteral(" 08261-3");
    c.details.email = QStringLiteral("office@tarikere.in ");
    c.details.mobile = QStringLiteral(" 9448012345 ");
    c.details.composite = true;
    c.details.collegeType = 1;
    c.details.educationType = 2;
    c.details.areaIndex = 2;
    c.sms.gatewayIndex = 0;
    c.sms.user = QStringLiteral(" o'brien ");
    c.sms.password = QStringLiteral(" s3cr'et ");
    c.sms.footer = QStringLiteral(" St. Mary's ");

    SaveSchoolInfo(app_, c);

    // The Kannada name (F03) and place (F06) are stored enciphered, so they are deciphered before
    // comparing. The Kannada address (F07) is stored as plain text.
    EXPECT_EQ(decipher(column("F03")), QString::fromLatin1("\x50\xC0\xAF\xC1'"));
    EXPECT_EQ(decipher(column("F06")), QString::fromLatin1("\xB8\xC0\xDC"));
    EXPECT_EQ(column("F07").toString(), QString::fromLatin1("\xAB\xBC"));
    EXPECT_EQ(column("F04").toString(), QStringLiteral("St. Mary's Road\r\nTarikere"));
    EXPECT_EQ(column("F12").toString(), QStringLiteral("Tarikere"));
    EXPECT_EQ(column("F13").toString(), QStringLiteral("Chikmagalur"));
    // The state is the one field written without trimming, so " KARNATAKA " is stored as given.
    EXPECT_EQ(column("F14").toString(), QStringLiteral(" KARNATAKA "));
    EXPECT_EQ(column("F15").toString(), QStringLiteral("577228"));
    EXPECT_EQ(column("F16").toString(), QStringLiteral("08261-2"));
    EXPECT_EQ(column("F17").toString(), QStringLiteral("08261-3"));
    EXPECT_EQ(column("F18").toString(), QStringLiteral("office@tarikere.in"));
    EXPECT_EQ(column("hmmob").toString(), QStringLiteral("9448012345"));
    EXPECT_EQ(column("F23").toInt(), 1);
    EXPECT_EQ(column("F24").toInt(), 1);
    EXPECT_EQ(column("F25").toInt(), 2);
    // Area index 2 is stored as the code "C", the reverse of the mapping used when loading.
    EXPECT_EQ(column("areacode").toString(), QStringLiteral("C"));
    EXPECT_EQ(misc("SMSGateway"), QStringLiteral("0"));
    EXPECT_EQ(misc("SMSuid"), QStringLiteral("o'brien"));
    EXPECT_EQ(misc("SMSpwd"), QStringLiteral("s3cr'et"));
    EXPECT_EQ(misc("SMSfooter"), QStringLiteral("St. Mary's"));

    // The save also copies the trimmed values into the shared app state that other windows read.
    EXPECT_EQ(app_.gCollegeNameK, QString::fromLatin1("\x50\xC0\xAF\xC1'"));
    EXPECT_EQ(app_.gCollegeAddress, QStringLiteral("St. Mary's Road\r\nTarikere"));
    EXPECT_EQ(app_.gCollegePin, QStringLiteral("577228"));
    EXPECT_EQ(app_.gCollegePhone, QStringLiteral("08261-2"));

    // The next opening shows what was saved.
    const InstitutionDetails d = LoadInstitutionForm(app_);
    EXPECT_EQ(d.nameK, app_.gCollegeNameK);
    EXPECT_EQ(d.state, QStringLiteral(" KARNATAKA "));
    EXPECT_EQ(d.areaIndex, 2);
    // The SMS password is read back as it was stored, trimmed and with its quote intact.
    EXPECT_EQ(LoadSmsSettings(db(), app_.gCollegeName, QString()).password, QStringLiteral("s3cr'et"));
}

// A name that is blank after trimming, or an empty place, is replaced by "-" in both the database
// and the app state. A gateway of -1 (no choice) is stored as the text "-1".
TEST_F(DetailsTest, EmptyKannadaNameAndPlaceAreSavedAsADash) {
    SchoolInfoChanges c = changes();
    c.details.nameK = QStringLiteral("   ");
    c.details.placeK.clear();
    c.sms.gatewayIndex = -1;
    SaveSchoolInfo(app_, c);
    EXPECT_EQ(decipher(column("F03")), QStringLiteral("-"));
    EXPECT_EQ(decipher(column("F06")), QStringLiteral("-"));
    EXPECT_EQ(app_.gCollegeNameK, QStringLiteral("-"));
    EXPECT_EQ(app_.gCollegePlaceK, QStringLiteral("-"));
    EXPECT_EQ(misc("SMSGateway"), QStringLiteral("-1"));
}

// With no institution row, the update matches nothing. No row is inserted, and the shared address
// keeps its old value, while the academic-year step still runs.
TEST_F(DetailsTest, WithoutTheInstitutionRowTheDetailsAndTheirSharedValuesStay) {
    db().exec(QStringLiteral("DELETE FROM MSSysInfo"));
    app_.gCollegeAddress = QStringLiteral("old address");
    SchoolInfoChanges c = changes();
    c.details.address = QStringLiteral("new address");
    SaveSchoolInfo(app_, c);
    EXPECT_EQ(app_.gCollegeAddress, QStringLiteral("old address"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MSSysInfo")).toInt(), 0);
    // The other steps ran.
    EXPECT_EQ(app_.gAcademicYear, QStringLiteral("2012-13"));
}

// Every write of the save is made in one unit. When the last write fails, the database, the SMS
// rows, the Schemes table, the app state and the ACYEAR user setting all keep their earlier
// values.
TEST_F(DetailsTest, AFailedWriteChangesNothingAnywhere) {
    SchoolInfoChanges c = changes();
    c.details.address = QStringLiteral("new address");
    c.sms.user = QStringLiteral("new user");
    c.year = QStringLiteral("2013-14");
    // An empty scheme list would clear the Schemes row inserted below if the save were kept.
    c.schemes = std::vector<SchemeRow>{};
    db().exec(QStringLiteral("INSERT INTO Schemes (Course, SCH, Code, Intake) VALUES ('Arts', 1, '05101112', 40)"));
    settings::setText(QStringLiteral("ACYEAR"), QStringLiteral("2012-13"));
    app_.gCollegeAddress = QStringLiteral("old address");
    // Adds the SMS rows before the save, so the SMSuid check reads an existing row that the failed
    // save left empty.
    LoadSmsSettings(db(), app_.gCollegeName, QString());
    // The last write of the save fails.
    breakTable(QStringLiteral("Info"), QStringLiteral("INSERT"));

    // A database failure inside the save reaches the caller as SettingsError.
    EXPECT_THROW(SaveSchoolInfo(app_, c), SettingsError);

    EXPECT_EQ(column("F04").toString(), QStringLiteral("Main Road"));
    EXPECT_EQ(misc("SMSuid"), QString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Schemes")).toInt(), 1);
    EXPECT_EQ(app_.gCollegeAddress, QStringLiteral("old address"));
    EXPECT_EQ(app_.gAcademicYear, QStringLiteral("2012-13"));
    EXPECT_EQ(settings::text(QStringLiteral("ACYEAR"), QStringLiteral("?")), QStringLiteral("2012-13"));
}

// The defaults are no photo prompt, photo backup on and NUDI off. The options are stored as
// "1"/"0" under ASKPH and BKUPH by the save. NUDI is stored on its own by StoreNudiOption, not by
// SaveSchoolInfo.
TEST_F(DetailsTest, OptionsRoundTripThroughTheUserSettings) {
    Options defaults = LoadOptions();
    EXPECT_FALSE(defaults.askPhoto);
    EXPECT_TRUE(defaults.backupPhoto);
    EXPECT_FALSE(defaults.nudi);

    SchoolInfoChanges c = changes();
    c.options.askPhoto = true;
    c.options.backupPhoto = false;
    SaveSchoolInfo(app_, c);
    StoreNudiOption(true);
    EXPECT_EQ(settings::text(QStringLiteral("ASKPH"), QString()), QStringLiteral("1"));
    EXPECT_EQ(settings::text(QStringLiteral("BKUPH"), QString()), QStringLiteral("0"));
    EXPECT_EQ(settings::text(QStringLiteral("NUDI"), QString()), QStringLiteral("1"));
    const Options o = LoadOptions();
    EXPECT_TRUE(o.askPhoto);
    EXPECT_FALSE(o.backupPhoto);
    EXPECT_TRUE(o.nudi);
}

}  // namespace
