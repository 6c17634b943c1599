// The settings window driven through its controls: opening, Close, Save & Exit with the year,
// the logo, the course editor and the reservation editor.
#include "SchoolInfoWindowFixture.h"
#include "KeyboardTyping.h"
#include "WholeTexts.h"

#include "settings/SchoolInfoDetails.h"
#include "settings/frmSchoolInfo.h"
#include "classlists/ClassRowCleanUp.h"
#include "common/UserSettings.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

using settings_test::SettingsTest;

namespace {

// Fixture for the school-information window. Its only addition is a helper that writes a JPEG of
// an exact byte size, so the logo size limit can be tried on either side of its boundary.
class WindowTest : public settings_test::SchoolInfoWindowTest {
protected:
    // A JPEG of exactly size bytes (a small picture with filler after its end).
    QString jpegOfSize(const QString& name, qint64 size) {
        // The picture's content does not matter. A 40 by 30 image encodes to far fewer bytes than
        // the sizes asked for here, so the padding count below stays positive.
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
        // Zero bytes appended after the encoded picture bring the file to exactly size bytes. For
        // example, a 700-byte encoding asked for 160001 gains 159301 zeros. The returned path is
        // what the file-picker prompt hands to the window.
        bytes.append(QByteArray(size - bytes.size(), '\0'));
        const QString path = folders_.root() + u'/' + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
};

// Loading fills every tab from the fixture's database and settings. Comparing gPhotoFolder before
// and after shows that opening reads the shared state without writing it.
TEST_F(WindowTest, OpeningShowsTheSettingsAndChangesNoSharedValue) {
    const QString photo = app_.gPhotoFolder;
    open();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("College Information"));
    EXPECT_EQ(child<QLineEdit>("txtClgCode")->text(), QStringLiteral("PU0412"));
    EXPECT_EQ(child<QComboBox>("lstAccYear")->currentText(), QStringLiteral("2012-13"));
    EXPECT_EQ(child<QLineEdit>("txtPhotoPath")->text(), QStringLiteral("Photo"));
    EXPECT_EQ(child<QLineEdit>("txtYRCode")->text(), QStringLiteral("2012-13"));
    EXPECT_EQ(child<QDateEdit>("dtpStart_0")->date(), QDate(2012, 6, 1));
    EXPECT_EQ(child<QDateEdit>("dtpEnd_1")->date(), QDate(2013, 3, 15));
    // The end-date picker's maximum is raised past 2100, so the form puts no fixed cap on the last
    // term date.
    EXPECT_GT(child<QDateEdit>("dtpEnd_1")->maximumDate(), QDate(2100, 1, 1));  // no fixed last date
    EXPECT_EQ(child<QLineEdit>("txtSMSpwd")->echoMode(), QLineEdit::Password);
    // Index -1 means no management entry is selected after loading.
    EXPECT_EQ(child<QComboBox>("lstManagement")->currentIndex(), -1);
    EXPECT_EQ(child<QTableWidget>("gdCategory")->rowCount(), 8);
    // cmdRefresh stays hidden. cmdNewCourse sits on the course tab (index 2), so it becomes
    // visible only once that tab is current.
    EXPECT_FALSE(child<QPushButton>("cmdRefresh")->isVisible());
    EXPECT_FALSE(child<QPushButton>("cmdNewCourse")->isVisible());
    child<QTabWidget>("SSTab1")->setCurrentIndex(2);
    EXPECT_TRUE(child<QPushButton>("cmdNewCourse")->isVisible());
    EXPECT_EQ(app_.gPhotoFolder, photo);
    EXPECT_EQ(app_.gAcademicYear, QStringLiteral("2012-13"));
    // Asking for the window again returns the one already open instead of building a second.
    EXPECT_EQ(frmSchoolInfo::showWindow(app_), window_.data());  // one window
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

// Close throws away edits to the address and the SMS user, but a click on chkNudi is written to
// the user settings as it happens. chkAskPhoto is not written, so its setting keeps the default
// passed in.
TEST_F(WindowTest, CloseStoresNothingButStartNudiIsStoredAtOnce) {
    open();
    child<QPlainTextEdit>("txtAddress")->setPlainText(QStringLiteral("Somewhere else"));
    child<QLineEdit>("txtSMSuid")->setText(QStringLiteral("changed"));
    QTest::mouseClick(child<QCheckBox>("chkNudi"), Qt::LeftButton);
    QTest::mouseClick(child<QCheckBox>("chkAskPhoto"), Qt::LeftButton);
    // The two boxes are linked: checking chkAskPhoto leaves chkBackupPhoto checked and disabled.
    EXPECT_FALSE(child<QCheckBox>("chkBackupPhoto")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>("chkBackupPhoto")->isChecked());
    click("cmdClose");
    EXPECT_TRUE(closed());
    // The fixture's stored address is still in F04, so Close wrote nothing to MSSysInfo.
    EXPECT_EQ(scalar(QStringLiteral("SELECT F04 FROM MSSysInfo")).toString(), QStringLiteral("Main Road"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT descr FROM misc WHERE keyitem='SMSuid'")).toString(), QString());
    EXPECT_EQ(settings::text(QStringLiteral("NUDI"), QString()), QStringLiteral("1"));
    EXPECT_EQ(settings::text(QStringLiteral("ASKPH"), QStringLiteral("?")), QStringLiteral("?"));
}

// Loaded texts longer than their boxes' limits must reach the database unchanged on Save & Exit,
// with their CRLF line ends kept.
TEST_F(WindowTest, SaveAndExitKeepsStoredTextsWholeWithTheirLineEnds) {
    // Longer than their boxes' limits (address 150, phone and mobile 25, SMS footer 50).
    const QString address = QStringLiteral("Near the bus stand,\r\n") + QString(141, u'x');
    // The address is 19 + 2 + 141 = 162 characters, over its limit of 150. The phone is 40, over
    // 25. The mobile is 10 + 2 + 10 + 2 + 3 = 27, also over 25.
    const QString phone = QString(40, u'1');
    const QString mobile = QStringLiteral("9876543210, 9845012345, 944");
    const QString footer = app_.gCollegeName + QStringLiteral("\r\nMo:") + mobile;
    app_.gCollegeAddress = address;
    db().exec(QStringLiteral("UPDATE MSSysInfo SET F04=?, F16=?, hmmob=? WHERE ID=1"), {address, phone, mobile});
    // With no SMSfooter row, loading builds the footer from the college name, a CRLF, "Mo:" and
    // the mobile, and saving stores that built text.
    db().exec(QStringLiteral("DELETE FROM misc WHERE keyitem='SMSfooter'"));  // the load composes it
    open();
    click("cmdSave");
    ASSERT_TRUE(closed());
    EXPECT_EQ(scalar(QStringLiteral("SELECT F04 FROM MSSysInfo")).toString(), address);
    EXPECT_EQ(scalar(QStringLiteral("SELECT F16 FROM MSSysInfo")).toString(), phone);
    EXPECT_EQ(scalar(QStringLiteral("SELECT hmmob FROM MSSysInfo")).toString(), mobile);
    EXPECT_EQ(scalar(QStringLiteral("SELECT descr FROM misc WHERE keyitem='SMSfooter'")).toString(), footer);
}

// Length limits apply to typing only. A stored phone of 40 characters cannot grow, and deleting
// still works.
TEST_F(WindowTest, LimitsHoldForTypingAndTypedLineBreaksAreStoredAsCrLf) {
    db().exec(QStringLiteral("UPDATE MSSysInfo SET F16=? WHERE ID=1"), {QString(40, u'1')});
    open();
    // A stored text over the limit: typing cannot lengthen it, deleting works.
    auto* phone = child<QLineEdit>("txtPhone");
    // end(false) puts the cursor at the end without selecting, so typed keys would append rather
    // than replace.
    phone->end(false);
    QTest::keyClicks(phone, QStringLiteral("2"));
    EXPECT_EQ(phone->text(), QString(40, u'1'));
    QTest::keyClick(phone, Qt::Key_Backspace);
    QTest::keyClicks(phone, QStringLiteral("2"));
    // Backspace leaves 39 characters. The following "2" is still refused because 39 remains over
    // the limit of 25.
    EXPECT_EQ(phone->text(), QString(39, u'1'));
    // Within the limit, typing stops at it.
    auto* pin = child<QLineEdit>("txtPinCode");
    pin->clear();
    QTest::keyClicks(pin, QStringLiteral("5771011234"));
    // The pin code limit is six: of "5771011234" only "577101" is kept.
    EXPECT_EQ(pin->text(), QStringLiteral("577101"));

    auto* footer = child<QPlainTextEdit>("txtSMSFooter");
    footer->setPlainText(QString(48, u'a'));
    footer->moveCursor(QTextCursor::End);
    QTest::keyClick(footer, Qt::Key_Return);
    QTest::keyClicks(footer, QStringLiteral("bcd"));
    // The footer limit counts the line break: 48 letters, a newline and "b" fill it, so "cd" is
    // dropped. The plain-text box holds the break as a bare newline.
    EXPECT_EQ(footer->toPlainText(), QString(48, u'a') + QStringLiteral("\nb"));
    auto* address = child<QPlainTextEdit>("txtAddress");
    address->clear();
    QTest::keyClicks(address, QStringLiteral("Main Road"));
    QTest::keyClick(address, Qt::Key_Return);
    QTest::keyClicks(address, QStringLiteral("Tarikere"));
    click("cmdSave");
    ASSERT_TRUE(closed());
    // A typed Return is stored as CRLF, so the text saved from the box differs from the newline
    // the box shows.
    EXPECT_EQ(scalar(QStringLiteral("SELECT F04 FROM MSSysInfo")).toString(), QStringLiteral("Main Road\r\nTarikere"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT descr FROM misc WHERE keyitem='SMSfooter'")).toString(),
              QString(48, u'a') + QStringLiteral("\r\nb"));
    // The shortened phone is saved whole at 39 characters, even though it is still over its typing
    // limit.
    EXPECT_EQ(scalar(QStringLiteral("SELECT F16 FROM MSSysInfo")).toString(), QString(39, u'1'));
}

// A year added with cmdNewAccYear becomes current only when it is chosen and saved. Saving then
// emits mainTitleChanged once, with the college name and the year joined by a hyphen, and updates
// gAcademicYear and the ACYEAR setting.
TEST_F(WindowTest, SaveAndExitMakesANewYearCurrentAndRetitlesTheMainWindow) {
    open();
    // The spy keeps each emission with its argument list, so the title text can be read back
    // below.
    QSignalSpy title(window_.data(), &frmSchoolInfo::mainTitleChanged);
    prompts_.setNextInput(QStringLiteral("2016-17"));
    click("cmdNewAccYear");
    ASSERT_EQ(prompts_.last().text, QStringLiteral("Enter new accademic year"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Academic Year"));
    auto* years = child<QComboBox>("lstAccYear");
    ASSERT_EQ(years->count(), 2);
    // The new year is appended as the second entry, but the combo stays on the loaded year.
    EXPECT_EQ(years->currentText(), QStringLiteral("2012-13"));  // added, not chosen
    years->setCurrentIndex(1);
    click("cmdSave");

    ASSERT_EQ(title.count(), 1);
    EXPECT_EQ(title.at(0).at(0).toString(), QStringLiteral("Government PU College-2016-17"));
    EXPECT_TRUE(closed());
    EXPECT_EQ(app_.gAcademicYear, QStringLiteral("2016-17"));
    EXPECT_EQ(settings::text(QStringLiteral("ACYEAR"), QString()), QStringLiteral("2016-17"));
    // The year without a row of its own takes the dates and folders shown.
    EXPECT_EQ(scalar(QStringLiteral("SELECT D1 FROM Info WHERE AC='2016-17'")).toString(), QStringLiteral("2012-06-01"));
    // gRsInfo is moved to the new year's row, so later readers of the shared record see 2016-17.
    EXPECT_EQ(db::FieldText(app_.gRsInfo, QStringLiteral("AC"), QString()), QStringLiteral("2016-17"));
}

// "2016-2017" is let into the list but refused at save. The window stays open, no Info row is
// added and the changed SMS user is not written, so the year is checked before any write.
TEST_F(WindowTest, ABadYearKeepsTheWindowOpenWithNothingWritten) {
    open();
    prompts_.setNextInput(QStringLiteral("2016-2017"));
    click("cmdNewAccYear");
    child<QComboBox>("lstAccYear")->setCurrentIndex(1);
    child<QLineEdit>("txtSMSuid")->setText(QStringLiteral("changed"));
    click("cmdSave");
    EXPECT_FALSE(closed());
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Academic Year"));
    EXPECT_EQ(app_.gAcademicYear, QStringLiteral("2012-13"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Info")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT descr FROM misc WHERE keyitem='SMSuid'")).toString(), QString());

    // Cancelling the entry adds nothing.
    prompts_.setNextInput(std::nullopt);
    click("cmdNewAccYear");
    EXPECT_EQ(child<QComboBox>("lstAccYear")->count(), 2);
}

// The chosen logo's raw file bytes go into F21, and a copy named LOGO.JPG is written to the data
// folder. The lower-case check can only tell the names apart on a case-sensitive file system.
TEST_F(WindowTest, TheLogoChosenHereIsStoredAndWrittenAsLogoJpg) {
    open();
    // 150000 bytes lies under the logo limit.
    const QString logo = jpegOfSize(QStringLiteral("crest.jpg"), 150000);
    // A path that cannot be read leaves chosenLogo empty, the same as a cancelled picker.
    prompts_.setNextFileName(QStringLiteral("/elsewhere/other.jpg"));  // cancelled or unreadable: nothing
    window_->imgSchoolLogo_DblClick();
    EXPECT_TRUE(window_->chosenLogo().isEmpty());
    prompts_.setNextFileName(logo);
    window_->imgSchoolLogo_DblClick();
    EXPECT_EQ(window_->chosenLogo(), logo);
    click("cmdSave");
    EXPECT_TRUE(closed());

    QFile chosen(logo);
    ASSERT_TRUE(chosen.open(QIODevice::ReadOnly));
    const QByteArray bytes = chosen.readAll();
    EXPECT_EQ(scalar(QStringLiteral("SELECT F21 FROM MSSysInfo WHERE ID=1")).toByteArray(), bytes);
    QFile written(data_ + QStringLiteral("/LOGO.JPG"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), bytes);
    EXPECT_FALSE(QFile::exists(data_ + QStringLiteral("/logo.jpg")));
}

// 160001 bytes is refused. If the limit were 160 × 1024 = 163840 this size would pass, so the
// limit is at most 160000 bytes.
TEST_F(WindowTest, ALogoOverTheLimitIsRefusedAndTheRestIsSaved) {
    const QByteArray before = scalar(QStringLiteral("SELECT F21 FROM MSSysInfo WHERE ID=1")).toByteArray();
    open();
    prompts_.setNextFileName(jpegOfSize(QStringLiteral("big.jpg"), 160001));
    window_->imgSchoolLogo_DblClick();
    child<QLineEdit>("txtPhone")->setText(QStringLiteral("08261-999"));
    // The refusal comes at save, not at the double-click. The old logo stays, no LOGO.JPG is
    // written, and the changed phone is still saved.
    click("cmdSave");
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Please select logo of size less than 160KB"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("College Logo"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT F21 FROM MSSysInfo WHERE ID=1")).toByteArray(), before);
    EXPECT_FALSE(QFile::exists(data_ + QStringLiteral("/LOGO.JPG")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT F16 FROM MSSysInfo WHERE ID=1")).toString(), QStringLiteral("08261-999"));
}

// A new course keeps Save and Update disabled until a course is picked. A repeated subject is
// refused. An accepted row lists the subject in column 3 and the intake in column 5.
TEST_F(WindowTest, TheCourseEditor) {
    open();
    child<QTabWidget>("SSTab1")->setCurrentIndex(2);
    click("cmdNewCourse");
    EXPECT_FALSE(child<QPushButton>("cmdSave")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("cmdUpdate")->isEnabled());
    child<QComboBox>("lstCourse")->setCurrentIndex(1);  // Commerce
    EXPECT_TRUE(child<QPushButton>("cmdUpdate")->isEnabled());
    auto* s0 = child<QComboBox>("lstSubjects_0");
    auto* s2 = child<QComboBox>("lstSubjects_2");
    ASSERT_EQ(s0->count(), 6);
    // Subject entries read "code, name".
    EXPECT_EQ(s2->currentText(), QStringLiteral("22, Accountancy"));
    // Moving the third slot to the first entry repeats a subject already chosen, so Update shows a
    // message and adds no row.
    s2->setCurrentIndex(0);
    click("cmdUpdate");
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Select Different Subjects"));
    EXPECT_EQ(child<QTreeWidget>("lstSchemes")->topLevelItemCount(), 0);
    s2->setCurrentIndex(5);
    child<QSpinBox>("txtIntake")->setValue(80);
    click("cmdUpdate");
    auto* list = child<QTreeWidget>("lstSchemes");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("33, Computer Science"));
    EXPECT_EQ(list->topLevelItem(0)->text(5), QStringLiteral("80"));
    EXPECT_TRUE(child<QPushButton>("cmdSave")->isEnabled());

    // Delete is refused while a row is being edited.
    list->setCurrentItem(list->topLevelItem(0));
    window_->lstSchemes_DblClick();
    EXPECT_TRUE(child<QFrame>("picCourse")->isVisible());
    EXPECT_TRUE(child<QPushButton>("cmdSave")->isEnabled());
    const int shown = prompts_.shown().size();
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(prompts_.shown().size(), shown + 1);
    EXPECT_EQ(list->topLevelItemCount(), 1);
    click("cmdCancel");

    click("cmdSave");
    // Save writes the listed row to Schemes. Com holds the subject names joined by commas.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Code FROM Schemes WHERE SCH=2")).toString(), QStringLiteral("06212333"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Com FROM Schemes")).toString(),
              QStringLiteral("Economics,Business Studies,Computer Science,Statistics"));
}

// Delete removes the row from the list only. Close drops that change, so Schemes keeps its row and
// deletions reach the table only on save.
TEST_F(WindowTest, DeleteThenCloseLeavesSchemesAsTheyWere) {
    db().exec(QStringLiteral("INSERT INTO Schemes (Course, SCH, Code, Intake) VALUES ('Arts', 1, '05101112', 40)"));
    open();
    auto* list = child<QTreeWidget>("lstSchemes");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    list->setCurrentItem(list->topLevelItem(0));
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(list->topLevelItemCount(), 0);
    click("cmdClose");
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Schemes")).toInt(), 1);
}

// Reservation cells are written to Category when Return is pressed, not at save, so Close keeps
// them.
TEST_F(WindowTest, TheReservationEditorWritesAtOnceAndRefusesBadNumbers) {
    open();
    child<QTabWidget>("SSTab1")->setCurrentIndex(3);
    auto* grid = child<QTableWidget>("gdCategory");
    grid->setCurrentCell(0, 2);
    // placeEntry puts txtEntry over the grid's current cell, loaded with that cell's value.
    window_->placeEntry(schoolinfo::PercentTable::Category);
    auto* entry = child<QLineEdit>("txtEntry");
    ASSERT_TRUE(entry->isVisible());
    EXPECT_EQ(entry->text(), QStringLiteral("15"));

    entry->clear();
    QTest::keyClicks(entry, QStringLiteral("a-.2 5"));
    // Only digit keys reach the box: "a-.2 5" becomes "25".
    EXPECT_EQ(entry->text(), QStringLiteral("25"));  // only digits reach the box
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Reservation FROM Category WHERE Category_Code=1")).toInt(), 25);
    // Return stores the value, moves down one row and loads that row's value into the entry.
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(entry->text(), QStringLiteral("3"));

    entry->clear();
    // An empty entry is refused with a message titled Reservation, and the row does not move.
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Reservation"));
    EXPECT_EQ(grid->currentRow(), 1);
    entry->setText(QStringLiteral("300"));
    // 300 is refused, and Category_Code 2 keeps its 3.
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Reservation FROM Category WHERE Category_Code=2")).toInt(), 3);

    // Close keeps what was written.
    click("cmdClose");
    EXPECT_EQ(scalar(QStringLiteral("SELECT Reservation FROM Category WHERE Category_Code=1")).toInt(), 25);
}

// A window built with the main window as parent retitles that parent on save, as "name-year", and
// leaves the title alone on Close.
TEST_F(WindowTest, TheMainWindowsSettingsWindowRetitlesItOnSave) {
    QWidget mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("Government PU College | PU0412, 2012-13"));
    // MakeSchoolInfoWindow hands back a widget. qobject_cast confirms it is a frmSchoolInfo, and
    // instance() then returns that same window.
    window_ = qobject_cast<frmSchoolInfo*>(MakeSchoolInfoWindow(app_, &mainWindow));
    ASSERT_TRUE(window_);
    EXPECT_EQ(frmSchoolInfo::instance(), window_.data());
    window_->show();
    click("cmdClose");
    EXPECT_TRUE(closed());
    EXPECT_EQ(mainWindow.windowTitle(), QStringLiteral("Government PU College | PU0412, 2012-13"));

    window_ = qobject_cast<frmSchoolInfo*>(MakeSchoolInfoWindow(app_, &mainWindow));
    window_->show();
    click("cmdSave");
    EXPECT_TRUE(closed());
    EXPECT_EQ(mainWindow.windowTitle(), QStringLiteral("Government PU College-2012-13"));
}

// The gateway address is typed into an editable combo and checked when focus leaves it. A refused
// address brings back the previous one. Save keeps the address in the user settings under
// SmsGatewaySettingName, while the misc SMSGateway row holds "0".
TEST_F(WindowTest, TheSmsGatewayAddressIsTypedCheckedAndKept) {
    const QString gatewayKey = QString::fromLatin1(schoolinfo::SmsGatewaySettingName);
    // Clearing the setting leaves the combo with only its built-in entry, which the tool tip also
    // names.
    settings::setText(gatewayKey, QString());
    open(7);
    // The window must be exposed and active, or the focus changes in the lambda would not fire the
    // check on leaving the box.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.data()));
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.data()));
    auto* gateway = child<QComboBox>("lstSMSGateway");
    ASSERT_TRUE(gateway->isEditable());
    EXPECT_EQ(gateway->count(), 1);
    EXPECT_TRUE(gateway->toolTip().contains(QStringLiteral("https://sms.example.in"))) << gateway->toolTip().toStdString();
    auto* user = child<QLineEdit>("txtSMSuid");
    // Types over the box's text and leaves it for the user id.
    auto typeAndLeave = [&](const QString& text) {
        gateway->setFocus();
        gateway->lineEdit()->selectAll();
        QTest::keyClicks(gateway->lineEdit(), text);
        user->setFocus();
    };
    // The surrounding blanks and the trailing slash are removed before the address is accepted.
    typeAndLeave(QStringLiteral(" https://sms.example.in:8443/ "));
    EXPECT_EQ(gateway->currentText(), QStringLiteral("https://sms.example.in:8443"));
    EXPECT_TRUE(prompts_.shown().isEmpty());

    // Refused when left: the message names the box, and the previous address comes back.
    for (const char* bad : {"sms.example.in", "ftp://sms.example.in", "https://", "http:///send", "mailto:office@example.in"}) {
        SCOPED_TRACE(bad);
        prompts_.clear();
        typeAndLeave(QString::fromLatin1(bad));
        ASSERT_EQ(prompts_.shown().size(), 1);
        EXPECT_EQ(prompts_.last().title, QStringLiteral("SMS Gateway"));
        EXPECT_TRUE(prompts_.last().text.contains(QStringLiteral("SMS Gateway"))) << prompts_.last().text.toStdString();
        EXPECT_EQ(gateway->currentText(), QStringLiteral("https://sms.example.in:8443"));
    }
    prompts_.clear();
    // Plain http with a numeric host and a port is accepted without a message.
    typeAndLeave(QStringLiteral("http://127.0.0.1:8080"));
    EXPECT_TRUE(prompts_.shown().isEmpty());
    user->setText(QStringLiteral("college01"));
    click("cmdSave");
    ASSERT_TRUE(closed());
    EXPECT_EQ(settings::text(gatewayKey, QString()), QStringLiteral("http://127.0.0.1:8080"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT descr FROM misc WHERE keyitem='SMSGateway'")).toString(), QStringLiteral("0"));

    // Read back when the window opens again; Close keeps it.
    open(7);
    EXPECT_EQ(child<QComboBox>("lstSMSGateway")->currentText(), QStringLiteral("http://127.0.0.1:8080"));
    click("cmdClose");
    ASSERT_TRUE(closed());
    EXPECT_EQ(settings::text(gatewayKey, QString()), QStringLiteral("http://127.0.0.1:8080"));
}

// Start dates accept a whole typed date in several forms: day, short month name and year with or
// without hyphens, or day, month and year in numbers, day first. Text that does not parse keeps
// the previous date.
TEST_F(WindowTest, TermDatesTakeAWholeTypedDateInEachForm) {
    open(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.data()));
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.data()));
    auto* start = child<QDateEdit>("dtpStart_0");
    auto* end = child<QDateEdit>("dtpEnd_0");
    const struct {
        const char* typed;
        QDate taken;
    } cases[] = {
        {"01-Jun-2026", QDate(2026, 6, 1)},
        {"02Jun2026", QDate(2026, 6, 2)},
        {"03/06/2026", QDate(2026, 6, 3)},
        {"04-06-2026", QDate(2026, 6, 4)},
        {"not a date", QDate(2026, 6, 4)},  // the previous date stays
        {"30-Oct-2026", QDate(2026, 10, 30)},
        {"31Mar2027", QDate(2027, 3, 31)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        start->setFocus();
        // Ctrl+A selects the whole date, so the typed text replaces it rather than editing one
        // section.
        QTest::keyClick(start, Qt::Key_A, Qt::ControlModifier);
        keyboard::type(start, QString::fromLatin1(c.typed));
        // Moving focus away is what makes the date edit take the typed text.
        end->setFocus();
        EXPECT_EQ(start->date(), c.taken);
    }
    EXPECT_TRUE(prompts_.shown().isEmpty());
    click("cmdSave");
    ASSERT_TRUE(closed());
    // D1 holds the first start date and is stored in ISO form. The last accepted value,
    // 2027-03-31, is what is saved.
    EXPECT_EQ(scalar(QStringLiteral("SELECT D1 FROM Info WHERE AC='2012-13'")).toString(), QStringLiteral("2027-03-31"));
}

// Each folder button opens a picker titled with its box's current text. An empty answer, meaning
// cancelled, leaves the box as it was.
TEST_F(WindowTest, FolderButtonsReplaceTheFolderUnlessCancelled) {
    open();
    prompts_.setNextFolder(QStringLiteral("/srv/photos"));
    click("cmdBrowse_0");
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Photo"));  // the box's text heads the picker
    EXPECT_EQ(child<QLineEdit>("txtPhotoPath")->text(), QStringLiteral("/srv/photos"));
    prompts_.setNextFolder(QString());
    click("cmdBrowse_1");
    EXPECT_EQ(child<QLineEdit>("txtBackupPath")->text(), QStringLiteral("Backup"));
    click("cmdSave");
    EXPECT_EQ(scalar(QStringLiteral("SELECT ph FROM Info WHERE AC='2012-13'")).toString(), QStringLiteral("/srv/photos"));
    EXPECT_EQ(app_.gPhotoFolder, QStringLiteral("/srv/photos"));
    // A relative folder such as "Backup" is resolved against data_ when it is copied into the
    // shared state.
    EXPECT_EQ(app_.gBackupFolder, data_ + QStringLiteral("/Backup"));

    // A folder inside the data folder is kept relative to it; the box shows what is stored.
    open();
    prompts_.setNextFolder(data_ + QStringLiteral("/Backup/2013"));
    click("cmdBrowse_1");
    // A folder inside the data folder is stored relative to it: data_/Backup/2013 becomes
    // "Backup/2013".
    EXPECT_EQ(child<QLineEdit>("txtBackupPath")->text(), QStringLiteral("Backup/2013"));
    prompts_.setNextFolder(data_);
    click("cmdBrowse_0");
    // The data folder itself stays absolute instead of shrinking to an empty relative path.
    EXPECT_EQ(child<QLineEdit>("txtPhotoPath")->text(), data_);
    click("cmdSave");
    EXPECT_EQ(scalar(QStringLiteral("SELECT bk FROM Info WHERE AC='2012-13'")).toString(), QStringLiteral("Backup/2013"));
    EXPECT_EQ(app_.gBackupFolder, data_ + QStringLiteral("/Backup/2013"));
}

}  // namespace

namespace {

// Captions and entries clipped by their widgets are collected on every tab. The course frame is
// checked separately because it is hidden until a row is opened.
TEST_F(WindowTest, ShowsItsCaptionsAndEntriesWhole) {
    // Courses with the longest subject names, and the course editor open on one of them.
    db().exec(QStringLiteral("INSERT INTO Schemes (Course, SCH, Code, Intake) VALUES ('Science', 3, '28293031', 120)"));
    db().exec(QStringLiteral("INSERT INTO Schemes (Course, SCH, Code, Intake) VALUES ('Commerce', 2, '22232425', 80)"));
    open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.data()));
    QStringList cuts = testing_support::CutTextsOnEveryTab(window_.data());
    child<QTabWidget>("SSTab1")->setCurrentIndex(2);
    auto* courses = child<QTreeWidget>("lstSchemes");
    courses->setCurrentItem(courses->topLevelItem(0));
    // Emitting itemDoubleClicked directly opens the row in the editor, just as a real double-click
    // would.
    emit courses->itemDoubleClicked(courses->topLevelItem(0), 0);
    for (const QString& cut : testing_support::CutTexts(child<QWidget>("picCourse"))) cuts << cut;
    EXPECT_TRUE(cuts.isEmpty()) << cuts.join(u'\n').toStdString();
}

// The hidden cmdRefresh runs the main window's clearOrphanClassRows service, wired here to the
// real purge for the current year. One press empties KeyList, leaves one of Attend's two rows and
// reports 2 entries cleared.
TEST_F(WindowTest, HiddenRefreshListClearsTheClassRowsOfDeletedStudents) {
    db().execScript(QStringLiteral(
        "DELETE FROM KeyList; DELETE FROM Attend;"
        "INSERT INTO KeyList (AcYear, StudentID, cClass) VALUES ('2012-13', 9001, '1-A'), ('2012-13', 9002, '2'),"
        " ('2011-12', 9001, '1');"
        "INSERT INTO Attend (STD) VALUES (9001), (9003);"));
    // The service is set before open() so the button reaches it. The lambda passes the shared
    // database and the current academic year.
    mainWindowServices().clearOrphanClassRows = [](AppState& state) {
        return classlists::PurgeOrphanClassRowsTold(state.db(), state.gAcademicYear);
    };
    open();
    QPushButton* refresh = child<QPushButton>("cmdRefresh");
    refresh->click();  // no user reaches it: the hidden button pressed as the program would
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Totally 2 mismatching entries are cleared"));
    EXPECT_EQ(prompts_.last().title, ui::kAppTitle);
    EXPECT_EQ(prompts_.last().buttons, ui::Buttons::Ok);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM KeyList")).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Attend")).toInt(), 1);
    // A second press finds nothing to clear and shows no message, so the message appears only when
    // the count is not zero.
    refresh->click();  // nothing left: no message
    EXPECT_EQ(prompts_.shown().size(), 1);
}

}  // namespace
