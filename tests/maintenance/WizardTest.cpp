/*
 * Tests the first-run wizard. The pure helpers are covered first: trimming, the district list,
 * page checks, the college-code rule and the backup URL. Then the window is stepped page by page
 * by clicking its buttons. The fixture builds the wizard with an end callback that counts calls
 * and clears the server address, and it offers helpers to reach the code page and fill each page.
 * The tests rely on these step numbers: 0 waiting, 1 code, 2 details, 3 contacts, 4 saved, 5
 * download failed, 6 restored from the server. WizardServerTest adds a local HTTP server serving a
 * backup archive for the download branch.
 */
#include "maintenance/FirstRunSetup.h"
#include "maintenance/MaintenanceError.h"
#include "maintenance/frmInit.h"
#include "platform/archive/Archive.h"
#include "platform/db/Database.h"
#include "platform/net/NetSettings.h"
#include "common/CryptText.h"
#include "common/UserSettings.h"

#include "LocalHttpServer.h"
#include "MaintenanceFixture.h"
#include "WaitFor.h"
#include "WholeTexts.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using testing_support::LocalHttpServer;

// This is the prompt shown when a page's check fails.
const QString kIncomplete = QStringLiteral("Enter All Contact details properly");
// This is the closing prompt shown once setup has finished.
const QString kRestart = QStringLiteral("Now quitting the application\r\nPlease restart the application");

class WizardTest : public MaintenanceFixture {
protected:
    // ended_ is declared before wizard_, so it is initialised before the wizard that holds the
    // callback incrementing it.
    WizardTest() : wizard_(app_, [this] { ++ended_; }) {
        settings::setText(QLatin1String(net::TimeoutSettingName), QStringLiteral("2"));
        // An empty address keeps the local-only tests off the network; WizardServerTest sets it
        // again.
        settings::setText(QLatin1String(net::ServerBaseUrlSettingName), QString());
        wizard_.show();
    }

    template <class T>
    T* box(const char* name) {
        T* w = wizard_.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QLineEdit* line(const char* name) { return box<QLineEdit>(name); }
    QPushButton* button(const char* name) { return box<QPushButton>(name); }

    void next() { button("cmdNext")->click(); }

    void toCodePage(const QString& code) {
        // Calling the timer slot directly skips the 500 ms wait for the first page.
        wizard_.Timer1_Timer();
        ASSERT_EQ(wizard_.wizardStep(), 1);
        line("txtCode")->setText(code);
    }

    // Mixed case and padding let the tests check how saving normalises each field.
    void fillDetails() {
        line("txtName")->setText(QStringLiteral("Government PU College"));
        line("txtPlace")->setText(QStringLiteral("udupi"));
        box<QPlainTextEdit>("txtAddress")->setPlainText(QStringLiteral("  Main Road  "));
        line("txtTaluk")->setText(QStringLiteral("UDUPI TALUK"));
        // Index 0 is the first entry of DistrictNames(), "District".
        box<QComboBox>("lstDistrict")->setCurrentIndex(0);
        line("txtState")->setText(QStringLiteral("karnataka"));
        line("txtPinCode")->setText(QStringLiteral("576101"));
    }
    void fillContacts() {
        line("txtPhone")->setText(QStringLiteral("0820 2520000"));
        line("txtMobile")->setText(QStringLiteral("9900000000"));
        line("txtEmail")->setText(QStringLiteral("gpuc@example.org"));
    }

    QVariant stored(const QString& column) {
        // column is one of this test's fixed names.
        return app_.gCn->scalar(QStringLiteral("SELECT %1 FROM MSSysInfo WHERE ID=1").arg(column));
    }

    // This counts calls to the wizard's end callback: one per finish or cancel.
    int ended_ = 0;
    frmInit wizard_;
};

TEST(WizardRules, BoxesAndPages) {
    EXPECT_EQ(TrimUpper(QStringLiteral("  ab12 ")), QStringLiteral("AB12"));
    // Each word is capitalised and the rest lower-cased. Inner double spaces are kept, as "north
    // kanara" shows.
    EXPECT_EQ(TrimProper(QStringLiteral(" UDUPI TALUK ")), QStringLiteral("Udupi Taluk"));
    EXPECT_EQ(TrimProper(QStringLiteral("north  kanara")), QStringLiteral("North  Kanara"));
    // There are 34 entries, opening with "District" and closing with "Others".
    EXPECT_EQ(DistrictNames().size(), 34);
    EXPECT_EQ(DistrictNames().first(), QStringLiteral("District"));
    EXPECT_EQ(DistrictNames().last(), QStringLiteral("Others"));

    InstitutionDetails d{.code = QStringLiteral("AB12"), .name = QStringLiteral("N"), .place = QStringLiteral("P"),
                         .address = QStringLiteral("A"), .taluk = QStringLiteral("T"), .district = QStringLiteral("District"),
                         .state = QStringLiteral("S"), .pinCode = QStringLiteral("1"), .phone = QStringLiteral("2"),
                         .mobile = QStringLiteral("3"), .fax = QString(), .email = QStringLiteral("e")};
    // The third argument only matters on page 2, where false fails the page even when every field
    // is filled.
    EXPECT_TRUE(ValidatePage(2, d, true));
    EXPECT_FALSE(ValidatePage(2, d, false));
    EXPECT_TRUE(ValidatePage(3, d, false));
    // Page 2 needs each of these six fields, and page 3 ignores them.
    for (QString InstitutionDetails::*field : {&InstitutionDetails::name, &InstitutionDetails::place,
                                               &InstitutionDetails::address, &InstitutionDetails::taluk,
                                               &InstitutionDetails::state, &InstitutionDetails::pinCode}) {
        InstitutionDetails missing = d;
        (missing.*field).clear();
        EXPECT_FALSE(ValidatePage(2, missing, true));
        EXPECT_TRUE(ValidatePage(3, missing, true));
    }
    // Page 3 needs phone, mobile and e-mail; an empty fax passes.
    for (QString InstitutionDetails::*field : {&InstitutionDetails::phone, &InstitutionDetails::mobile, &InstitutionDetails::email}) {
        InstitutionDetails missing = d;
        (missing.*field).clear();
        EXPECT_FALSE(ValidatePage(3, missing, true));
    }

    EXPECT_TRUE(IsValidCollegeCode(QStringLiteral("AB12")));
    // The code is rejected when it is empty, holds a blank, path or percent characters, or
    // contains lower case.
    for (const char* bad : {"", "AB 12", "../X", "A%2F", "ab12"}) EXPECT_FALSE(IsValidCollegeCode(QLatin1String(bad))) << bad;
    // "/backup/<code>.rar" is appended to the base as it stands, so a base ending in '/' gives
    // "//". An empty base gives an empty URL.
    EXPECT_EQ(ServerBackupUrl(QStringLiteral("https://example.org/pu/"), QStringLiteral("AB12")),
              QStringLiteral("https://example.org/pu//backup/AB12.rar"));
    EXPECT_EQ(ServerBackupUrl(QString(), QStringLiteral("AB12")), QString());
}

TEST_F(WizardTest, OpensOnTheFirstPageAfterHalfASecond) {
    EXPECT_EQ(wizard_.windowTitle(), QStringLiteral("Tarneva Razuvo PU - Installation Wizard"));
    EXPECT_EQ(wizard_.wizardStep(), 0);
    EXPECT_FALSE(button("cmdNext")->isEnabled());
    EXPECT_FALSE(button("cmdBack")->isEnabled());
    EXPECT_FALSE(wizard_.frame3()->isVisible());
    EXPECT_EQ(wizard_.timer1()->interval(), 500);
    // The 500 ms timer moves the wizard to step 1; up to 3000 ms is allowed.
    ASSERT_EVENTUALLY_EQ(wizard_.wizardStep(), 1, 3000);
    EXPECT_TRUE(wizard_.frame3()->isVisible());
    EXPECT_TRUE(button("cmdNext")->isEnabled());
    // The district list starts with nothing chosen, which page 2 rejects.
    EXPECT_EQ(box<QComboBox>("lstDistrict")->currentIndex(), -1);
    EXPECT_TRUE(line("txtName")->isEnabled());
}

TEST_F(WizardTest, DetailsAreCheckedAndSaved) {
    toCodePage(QString());
    next();
    EXPECT_EQ(wizard_.wizardStep(), 1);  // no code: nothing happens

    line("txtCode")->setText(QStringLiteral(" ab12 "));
    next();
    // Next trims and upper-cases the code before moving on.
    EXPECT_EQ(line("txtCode")->text(), QStringLiteral("AB12"));
    ASSERT_EQ(wizard_.wizardStep(), 2);
    EXPECT_TRUE(wizard_.frame1()->isVisible());

    // Every box but the district: the district list starts with nothing chosen.
    fillDetails();
    box<QComboBox>("lstDistrict")->setCurrentIndex(-1);
    next();
    EXPECT_EQ(wizard_.wizardStep(), 2);
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, kIncomplete);
    EXPECT_EQ(prompts_.last().title, QStringLiteral("College Details"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Critical);

    // A name of blanks is no name: the row would be saved without one.
    box<QComboBox>("lstDistrict")->setCurrentIndex(0);
    line("txtName")->setText(QStringLiteral("   "));
    next();
    EXPECT_EQ(wizard_.wizardStep(), 2);
    EXPECT_EQ(prompts_.shown().size(), 2);
    EXPECT_EQ(prompts_.last().text, kIncomplete);

    line("txtName")->setText(QStringLiteral("Government PU College"));
    next();
    ASSERT_EQ(wizard_.wizardStep(), 3);
    EXPECT_EQ(button("cmdNext")->text(), QStringLiteral("Finish"));
    // On leaving page 2, the place is upper-cased and the taluk capitalised word by word.
    EXPECT_EQ(line("txtPlace")->text(), QStringLiteral("UDUPI"));
    EXPECT_EQ(line("txtTaluk")->text(), QStringLiteral("Udupi Taluk"));

    // Back and Next again check the contact page again.
    button("cmdBack")->click();
    EXPECT_EQ(wizard_.wizardStep(), 2);
    EXPECT_EQ(button("cmdNext")->text(), QStringLiteral("&Next"));
    next();
    EXPECT_EQ(button("cmdNext")->text(), QStringLiteral("Finish"));
    // Finish with empty contacts stays on step 3 and does not end the program.
    next();
    EXPECT_EQ(wizard_.wizardStep(), 3);
    EXPECT_EQ(prompts_.last().text, kIncomplete);
    EXPECT_EQ(ended_, 0);

    fillContacts();
    next();
    EXPECT_EQ(wizard_.wizardStep(), 4);
    // A successful save reaches step 4, shows the restart prompt and calls the end callback once.
    EXPECT_EQ(wizard_.lblProg()->text(), QStringLiteral("Now Software is Ready"));
    EXPECT_EQ(prompts_.last().text, kRestart);
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Tarneva PU"));
    EXPECT_EQ(ended_, 1);

    EXPECT_EQ(stored(QStringLiteral("schcd")).toString(), QStringLiteral("AB12"));
    // These three columns are stored ciphered with gCipherKey and are read back through
    // DecipherBytes.
    EXPECT_EQ(DecipherBytes(stored(QStringLiteral("F00")).toByteArray(), app_.gCipherKey), QStringLiteral("AB12"));
    EXPECT_EQ(DecipherBytes(stored(QStringLiteral("F02")).toByteArray(), app_.gCipherKey), QStringLiteral("Government PU College"));
    EXPECT_EQ(DecipherBytes(stored(QStringLiteral("F05")).toByteArray(), app_.gCipherKey), QStringLiteral("UDUPI"));
    // The rest are stored as plain text. Fields left empty are saved as empty text, not null,
    // which the loop checks.
    const std::vector<std::pair<QString, QString>> plain = {
        {QStringLiteral("F04"), QStringLiteral("Main Road")},     {QStringLiteral("F12"), QStringLiteral("Udupi Taluk")},
        {QStringLiteral("F13"), QStringLiteral("District")},      {QStringLiteral("F14"), QStringLiteral("KARNATAKA")},
        {QStringLiteral("F15"), QStringLiteral("576101")},        {QStringLiteral("F16"), QStringLiteral("0820 2520000")},
        {QStringLiteral("F17"), QString()},                       {QStringLiteral("F18"), QStringLiteral("gpuc@example.org")},
        {QStringLiteral("F07"), QStringLiteral("1")},             {QStringLiteral("hmmob"), QStringLiteral("9900000000")},
        {QStringLiteral("F08"), QString()},
    };
    for (const auto& [column, value] : plain) {
        const QVariant v = stored(column);
        EXPECT_FALSE(v.isNull()) << column.toStdString();
        EXPECT_EQ(v.toString(), value) << column.toStdString();
    }
}

TEST_F(WizardTest, ShowsItsCaptionsAndEntriesWhole) {
    wizard_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard_));
    toCodePage(QStringLiteral("AB12"));
    // CutTexts collects captions and entries that do not fit their widgets. Each page is gathered
    // once filled.
    QStringList cuts = testing_support::CutTexts(&wizard_);
    next();
    fillDetails();
    cuts << testing_support::CutTexts(&wizard_);
    next();
    fillContacts();
    cuts << testing_support::CutTexts(&wizard_);
    EXPECT_TRUE(cuts.isEmpty()) << cuts.join(u'\n').toStdString();
}

TEST_F(WizardTest, TheCodeTakesOnlyLettersAndDigits) {
    toCodePage(QString());
    line("txtCode")->setFocus();
    // Characters other than letters and digits are dropped and the length stops at 8. So
    // "ab-1/2.x%9zzzz" keeps "ab12x9" plus two of the z's.
    QTest::keyClicks(line("txtCode"), QStringLiteral("ab-1/2.x%9zzzz"));
    EXPECT_EQ(line("txtCode")->text(), QStringLiteral("ab12x9zz"));  // at most 8 characters
}

TEST_F(WizardTest, CancelEndsWithoutSaving) {
    toCodePage(QStringLiteral("AB12"));
    next();
    fillDetails();
    // Cancel ends through the callback without a prompt and without writing the row.
    button("cmdExit")->click();
    EXPECT_EQ(ended_, 1);
    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_TRUE(stored(QStringLiteral("schcd")).toString().isEmpty());
    EXPECT_FALSE(wizard_.isVisible());
}

TEST_F(WizardTest, AFailedSaveIsReportedAndTheWizardStays) {
    // Without the row the save fails. The wizard then stays on step 3 with a critical prompt and
    // does not end.
    app_.gCn->exec(QStringLiteral("DELETE FROM MSSysInfo"));
    toCodePage(QStringLiteral("AB12"));
    next();
    fillDetails();
    next();
    fillContacts();
    next();
    EXPECT_EQ(wizard_.wizardStep(), 3);
    EXPECT_EQ(ended_, 0);
    EXPECT_NE(wizard_.lblProg()->text(), QStringLiteral("Now Software is Ready"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Critical);
    EXPECT_FALSE(prompts_.messageTexts().contains(kRestart));
}

// This reuses the wizard fixture and points the base address at a second local server that serves
// the backup.
class WizardServerTest : public WizardTest {
protected:
    WizardServerTest() {
        settings::setText(QLatin1String(net::ServerBaseUrlSettingName), server_.baseUrl());
        // The marker tells the local database apart from one restored from the server.
        setMarker(QStringLiteral("empty installation"));
    }

    // A server backup: the database under the program's key in an archive without password.
    QByteArray serverArchive(const QString& marker) {
        // The database is encrypted with gDbPassword and packed in an archive that has no
        // password.
        const QString db = makeDatabase(folders_.root() + QStringLiteral("/pua"), marker, app_.gDbPassword.toUtf8());
        const QString zip = folders_.root() + QStringLiteral("/server.rar");
        QFile::remove(zip);
        archive::addFile(zip, db, QStringLiteral("pua"));
        return read(zip);
    }

    void startServerStep() {
        toCodePage(QStringLiteral(" ab12 "));
        // chkServer is set through its "checked" property, so the lookup needs only a QWidget.
        box<QWidget>("chkServer")->setProperty("checked", true);
        next();
    }

    LocalHttpServer server_;
    // This is the doubled-slash path ServerBackupUrl builds from a base ending in '/'.
    const QString path_ = QStringLiteral("//backup/AB12.rar");
};

TEST_F(WizardServerTest, ServerBackupReplacesTheDatabase) {
    server_.setReply(path_, {.body = serverArchive(QStringLiteral("from the server"))});
    startServerStep();
    // next() returns only after the download and the restore, so the step can be checked right
    // away.
    ASSERT_EQ(wizard_.wizardStep(), 6) << wizard_.lblProg()->text().toStdString();
    EXPECT_EQ(server_.requests(), QStringList{path_});
    EXPECT_EQ(wizard_.lblProg()->text(), QStringLiteral("Now Software is Ready"));
    EXPECT_EQ(button("cmdNext")->text(), QStringLiteral("Finish"));
    EXPECT_FALSE(button("cmdBack")->isEnabled());
    EXPECT_TRUE(wizard_.progressBar1()->isVisible());
    EXPECT_EQ(wizard_.progressBar1()->value(), 100);
    // The downloaded archive is deleted once restored, and the database now carries the server's
    // marker.
    EXPECT_FALSE(QFileInfo::exists(data(QStringLiteral("AB12.rar"))));
    EXPECT_EQ(markerOf(pua()), QStringLiteral("from the server"));
    next();
    EXPECT_EQ(prompts_.last().text, kRestart);
    EXPECT_EQ(ended_, 1);
}

TEST_F(WizardServerTest, FailedDownloadsLeaveTheDatabaseAndCanBeRetried) {
    const QByteArray good = serverArchive(QStringLiteral("from the server"));
    struct Case {
        const char* name;
        LocalHttpServer::Reply reply;
        QString label;
    };
    // The cases are a 404, a body cut to half of its announced length, a body under 1000 bytes,
    // and 5000 bytes that are no archive. Only the last reaches the restore and names its reason
    // after the label.
    const std::vector<Case> cases = {
        {"404", {.status = 404, .body = QByteArray(2000, 'x')}, QStringLiteral("Download Filed !")},
        {"cut off", {.body = good.left(good.size() / 2), .announcedLength = good.size()}, QStringLiteral("Download Filed !")},
        {"under 1000 bytes", {.body = QByteArray(999, 'x')}, QStringLiteral("Download Filed !")},
        {"not an archive", {.body = QByteArray(5000, 'x')}, QStringLiteral("The server backup could not be restored: ")},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.setReply(path_, c.reply);
        // Only the first case starts the server step. A failure stays on step 5, where Next
        // downloads again.
        if (first) {
            startServerStep();
            first = false;
        } else {
            next();  // the step stayed: Next downloads again
        }
        EXPECT_EQ(wizard_.wizardStep(), 5);
        EXPECT_TRUE(wizard_.lblProg()->text().startsWith(c.label)) << wizard_.lblProg()->text().toStdString();
        // The timer stops after a failure, and the connection still sees the local row.
        EXPECT_FALSE(wizard_.timer1()->isActive());
        ASSERT_NE(app_.gCn, nullptr);
        EXPECT_EQ(app_.gCn->scalar(QStringLiteral("SELECT F01 FROM MSSysInfo WHERE ID=1")).toString(),
                  QStringLiteral("empty installation"));
    }
    // Four requests means one per case. The good reply then restores on the next Next without
    // ending the program.
    EXPECT_EQ(server_.requests().size(), 4);
    server_.setReply(path_, {.body = good});
    next();
    EXPECT_EQ(wizard_.wizardStep(), 6);
    EXPECT_EQ(markerOf(pua()), QStringLiteral("from the server"));
    EXPECT_EQ(ended_, 0);
}

TEST_F(WizardServerTest, CancelDuringTheDownloadEndsTheProgram) {
    // A 300 KiB body sent with pauses keeps the download running when the timer fires.
    server_.setReply(path_, {.body = QByteArray(300 * 1024, 'x'), .pauseMs = 20});
    // The single shot fires inside the loop the download runs, during startServerStep().
    QTimer::singleShot(300, &wizard_, [this] {
        EXPECT_TRUE(wizard_.downloading());
        // A second Next while the download runs starts nothing.
        next();
        button("cmdExit")->click();
    });
    startServerStep();
    // Cancel ends the program with one request made, no archive left and the local database
    // untouched.
    EXPECT_EQ(ended_, 1);
    EXPECT_EQ(server_.requests().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(data(QStringLiteral("AB12.rar"))));
    EXPECT_EQ(markerOf(pua()), QStringLiteral("empty installation"));
}

TEST_F(WizardServerTest, NoServerAddressIsSaid) {
    settings::setText(QLatin1String(net::ServerBaseUrlSettingName), QString());
    // With no address the wizard stays on step 1, shows the reason and requests nothing.
    startServerStep();
    EXPECT_EQ(wizard_.wizardStep(), 1);
    EXPECT_EQ(wizard_.lblProg()->text(), QStringLiteral("The server address is not set"));
    EXPECT_TRUE(server_.requests().isEmpty());
}

}  // namespace

namespace {

// The shipped net.dat must load as an animation with more than one frame.
TEST(ShippedAnimation, NetDatIsAnAnimatedPicture) {
    QMovie movie(testing_support::builtProgramFolder() + QStringLiteral("/net.dat"));
    ASSERT_TRUE(movie.isValid());
    EXPECT_GT(movie.frameCount(), 1);
}

}  // namespace
