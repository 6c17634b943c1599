// The plain rules behind the main window: rights, the menu design, the message of the day, the
// background layout and the file-dialog filters.

#include "platform/db/Database.h"
#include "shell/Background.h"
#include "common/CommonDialog.h"
#include "shell/MainMenu.h"
#include "shell/MenuRules.h"
#include "shell/YearMenus.h"
#include "TempFolders.h"
#include "TemplateDatabase.h"
#include "WaitFor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QPainter>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// setOf builds the expected item sets from Latin-1 literals. Because the result is a set, neither
// the order nor repeats in the list affect the comparison.
QSet<QString> setOf(std::initializer_list<const char*> names) {
    QSet<QString> s;
    for (const char* n : names) s << QString::fromLatin1(n);
    return s;
}

TEST(UserRights, EachBitAndCombinationsGrantTheirItems) {
    const QSet<QString> all(rights::RightsItems().begin(), rights::RightsItems().end());
    // This ASSERT stops the test if the count of rights items changes, because rows such as {1,
    // all} take the set built here as their expected value.
    ASSERT_EQ(all.size(), 12);
    EXPECT_TRUE(all.contains(QStringLiteral("mnuSupExam")));  // the candidate list adds and renumbers like Allot
    struct Case {
        qint16 mask;
        QSet<QString> items;
    } cases[] = {
        {0, {}},  // locked
        {1, all},
        {2, setOf({"mnuAdmitNew"})},
        {4, {}},  // admission correction: nothing in the main window
        {8, setOf({"mnuReports", "mnuAdmRepVer"})},
        {16, setOf({"mnuReports", "mnuAdmRepVer"})},
        {24, setOf({"mnuReports", "mnuAdmRepVer"})},
        {32, setOf({"mnuTest", "mnuAttEntry"})},
        {64, setOf({"mnuStaffReg", "mnuStaff"})},
        {2 | 32 | 64, setOf({"mnuAdmitNew", "mnuTest", "mnuAttEntry", "mnuStaffReg", "mnuStaff"})},
        {126, setOf({"mnuAdmitNew", "mnuReports", "mnuAdmRepVer", "mnuTest", "mnuAttEntry", "mnuStaffReg",
                     "mnuStaff"})},  // every bit but the manager's: no class lists
        {1 | 4, all},    // the manager bit grants everything whatever else is set
        {127, all},
        {4 | 8, setOf({"mnuReports", "mnuAdmRepVer"})},
    };
    // Whole sets are compared, so a mask fails when it grants an item too few or an item too many.
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the mask to any failure message, since every row runs inside the one
        // test.
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(rights::ItemsGrantedBy(c.mask), c.items);
    }
}

// The calls are interleaved so that each check sees the rights and data as they stand at that
// moment: re-applying rights (2, then 32) takes effect on items whose data was set earlier.
TEST(MenuStateRules, DataNarrowsRightsAndNeverWidensThem) {
    MenuState s;
    s.applyRights(2);
    s.setData(DataTest::KeyList, true);
    EXPECT_FALSE(s.enabled(QStringLiteral("mnuTest")));       // data without the right
    EXPECT_TRUE(s.enabled(QStringLiteral("mnuRepKeyList")));  // a data item without a right
    s.applyRights(32);
    EXPECT_TRUE(s.enabled(QStringLiteral("mnuTest")));
    s.setData(DataTest::KeyList, false);
    EXPECT_FALSE(s.enabled(QStringLiteral("mnuTest")));  // the right without data
    EXPECT_FALSE(s.enabled(QStringLiteral("mnuAttEntry")));
    // With mask 32 and the key-list data cleared, mnuAcademic is expected to stay enabled.
    EXPECT_TRUE(s.enabled(QStringLiteral("mnuAcademic")));

    // Items created disabled stay disabled; the selection list follows its data.
    s.applyRights(1);
    // Mask 1 grants every rights item. Even so, the five items checked next stay off, while
    // mnuCandidateList turns on once RegularRegister data is set.
    s.setData(DataTest::RegularRegister, true);
    for (const char* n : {"mnuSMS", "mnuPhotoImport", "mnuStatCast", "mnuSMSSettings", "mnuAdmitStat"})
        EXPECT_FALSE(s.enabled(QString::fromLatin1(n))) << n;
    EXPECT_TRUE(s.enabled(QStringLiteral("mnuCandidateList")));

    // A command whose window is not part of the program yet stays disabled.
    s.setAvailable(QStringLiteral("mnuSysBackup"), false);
    // setAvailable takes priority over the manager mask, and the check that follows shows that
    // marking the item available again restores it.
    EXPECT_FALSE(s.enabled(QStringLiteral("mnuSysBackup")));
    s.setAvailable(QStringLiteral("mnuSysBackup"), true);
    EXPECT_TRUE(s.enabled(QStringLiteral("mnuSysBackup")));
}

// One pass over MainMenuDesign reports every repeated name by name, and the count of 76 makes a
// row added or dropped fail the test.
TEST(MainMenuDesignTable, NamesAreUniqueAndSubmenusAreKnown) {
    QSet<QString> names;
    for (const MenuItemDesign& d : MainMenuDesign()) {
        EXPECT_FALSE(names.contains(d.name)) << d.name.toStdString();
        names << d.name;
    }
    EXPECT_EQ(names.size(), 76);
    EXPECT_TRUE(HasSubmenu(QStringLiteral("mnuAtt")));
    EXPECT_TRUE(HasSubmenu(QStringLiteral("mnuRepOffice")));
    EXPECT_FALSE(HasSubmenu(QStringLiteral("mnuAttEntry")));
    EXPECT_FALSE(HasSubmenu(QStringLiteral("mnuUpdate")));  // the last row
    EXPECT_EQ(FindMenuDesign(QStringLiteral("mnuExit"))->shortcut, QStringLiteral("Ctrl+X"));
    // The caption is compared as stored, including its ampersand mnemonic and its trailing space.
    EXPECT_EQ(FindMenuDesign(QStringLiteral("mnuAcademic"))->caption, QStringLiteral("A&cademic "));
}

// Each test in this fixture gets a fresh copy of the template database in a temporary data folder.
class DatabaseRules : public ::testing::Test {
protected:
    void SetUp() override {
        cn_ = testing_support::OpenTemplateCopy(folders_.dataFolder() + QStringLiteral("/pua"));
        // The message table is emptied so that each test sees only the messages it adds itself.
        cn_->exec(QStringLiteral("DELETE FROM message"));
    }
    // addMessage fixes the size column at 12 and stores shown as 1 or 0. A null QVariant font
    // gives a row with no font name.
    void addMessage(const QString& text, const QVariant& font, bool shown) {
        cn_->exec(QStringLiteral("INSERT INTO message (tp, fn, sz, sw) VALUES (?,?,12,?)"), {text, font, shown ? 1 : 0});
    }
    // The rows are sorted by text so that comparisons do not depend on insertion order.
    QStringList shown() {
        QStringList s;
        db::Statement st = cn_->prepare(QStringLiteral("SELECT tp FROM message WHERE sw=1 ORDER BY tp"));
        while (st.step()) s << st.value(0).toString();
        return s;
    }
    // folders_ is declared before cn_, so cn_ is destroyed first and the database is closed before
    // the folders object is destroyed.
    testing_support::TempFolders folders_;
    std::unique_ptr<db::Database> cn_;
};

// With no rows there is nothing to choose, so the 0.5 draw has no effect and the fixed fallback
// text and font are returned.
TEST_F(DatabaseRules, MessageOfTheDayOfAnEmptyTable) {
    const MessageOfDay m = PickMessageOfDay(*cn_, [] { return 0.5; }).message;
    EXPECT_EQ(m.text, QStringLiteral("Have a good day"));
    EXPECT_EQ(m.fontName, QStringLiteral("Times New Roman"));
}

TEST_F(DatabaseRules, MessageOfTheDayRotates) {
    addMessage(QStringLiteral("A"), QStringLiteral("Arial"), true);
    addMessage(QStringLiteral("B"), QStringLiteral("Arial"), true);
    addMessage(QStringLiteral("C"), QStringLiteral("Arial"), true);
    // All shown: all become unshown and one of the three is chosen (r = 0.7 -> the third).
    const PickedMessage picked = PickMessageOfDay(*cn_, [] { return 0.7; });
    // An empty saveFailure means that marking the chosen message as shown was saved.
    EXPECT_EQ(picked.saveFailure, QString());
    const MessageOfDay& first = picked.message;
    EXPECT_EQ(first.text, QStringLiteral("C"));
    EXPECT_EQ(first.fontName, QStringLiteral("Arial"));
    // Only C remains marked shown, so the reset of A and B was written as well.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("C")});
    // The next start chooses among the other two, whatever the draw.
    for (double r : {0.0, 0.99}) {
        SCOPED_TRACE(r);
        const MessageOfDay next = PickMessageOfDay(*cn_, [r] { return r; }).message;
        EXPECT_NE(next.text, QStringLiteral("C"));
        EXPECT_TRUE(shown().contains(next.text));
    }
    EXPECT_EQ(shown().size(), 3);
}

TEST_F(DatabaseRules, MessageOfTheDayTakesTheOnlyUnshownAndMendsEmptyFields) {
    addMessage(QStringLiteral("Old"), QStringLiteral("Arial"), true);
    addMessage(QStringLiteral("Fresh"), QVariant(), false);
    addMessage(QStringLiteral("Older"), QStringLiteral("Arial"), true);
    // A 0.99 draw still yields Fresh, because only unshown rows are eligible while any exist.
    const MessageOfDay m = PickMessageOfDay(*cn_, [] { return 0.99; }).message;
    EXPECT_EQ(m.text, QStringLiteral("Fresh"));
    EXPECT_EQ(m.fontName, QStringLiteral("Times New Roman"));  // no font name given
    // All three rows are now shown: the two old rows were not reset, because an unshown row was
    // still available.
    EXPECT_EQ(shown().size(), 3);
}

// A database that takes no writes (a full disk): the message is chosen all the same, and the
// failed save is given back, not thrown.
TEST_F(DatabaseRules, MessageOfTheDayThatCannotBeMarkedShownIsShownAllTheSame) {
    addMessage(QStringLiteral("A"), QStringLiteral("Arial"), true);
    addMessage(QStringLiteral("B"), QStringLiteral("Arial"), true);
    // query_only makes SQLite reject every write on this connection while reads still work.
    cn_->exec(QStringLiteral("PRAGMA query_only=1"));
    const PickedMessage picked = PickMessageOfDay(*cn_, [] { return 0.6; });
    EXPECT_EQ(picked.message.text, QStringLiteral("B"));
    EXPECT_EQ(picked.message.fontName, QStringLiteral("Arial"));
    EXPECT_FALSE(picked.saveFailure.isEmpty());
    // Both rows are still shown, so neither the reset nor the mark reached the table.
    EXPECT_EQ(shown().size(), 2);
}

TEST_F(DatabaseRules, AdmissionYearsAndDataTests) {
    // add inserts a student with the given admission date (null is allowed) and ext flag.
    auto add = [this](const QVariant& date, int ext) {
        cn_->exec(QStringLiteral("INSERT INTO Students (Name, AdmitDate, ext) VALUES ('X',?,?)"), {date, ext});
    };
    // On a Students table with no rows added, both data tests are expected to be false.
    EXPECT_FALSE(RunDataTest(*cn_, DataTest::Students, QStringLiteral("2016-17")));
    EXPECT_FALSE(RunDataTest(*cn_, DataTest::RegularRegister, QStringLiteral("2016-17")));
    add(QStringLiteral("2015-06-01"), 1);
    add(QStringLiteral("2016-06-01"), 0);
    add(QStringLiteral("2014-06-01"), 0);
    add(QStringLiteral("2016-07-01"), 0);
    add(QVariant(), 0);  // no admission date: in no list
    // With nullopt, ext is not filtered. The two 2016 admissions give one year, the null date adds
    // nothing, and the years come out in descending order.
    EXPECT_EQ(AdmissionYears(*cn_, std::nullopt), (QVector<int>{2016, 2015, 2014}));
    // Passing 0 or 1 keeps only the students whose ext equals that value.
    EXPECT_EQ(AdmissionYears(*cn_, 0), (QVector<int>{2016, 2014}));
    EXPECT_EQ(AdmissionYears(*cn_, 1), (QVector<int>{2015}));
    // This test takes an empty year and is expected to be true while one student has ext 1.
    EXPECT_TRUE(RunDataTest(*cn_, DataTest::ExternalRegister, QString()));

    // The two iao rows differ in both year and ma. Attendance is expected true only for 2015-16
    // (ma 0), and Marks only for 2016-17 (ma 1).
    cn_->exec(QStringLiteral("INSERT INTO iao (AccYear, ma) VALUES ('2015-16', 0), ('2016-17', 1)"));
    EXPECT_FALSE(RunDataTest(*cn_, DataTest::Attendance, QStringLiteral("2016-17")));  // another year's
    EXPECT_TRUE(RunDataTest(*cn_, DataTest::Attendance, QStringLiteral("2015-16")));
    EXPECT_TRUE(RunDataTest(*cn_, DataTest::Marks, QStringLiteral("2016-17")));
    EXPECT_FALSE(RunDataTest(*cn_, DataTest::KeyList, QString()));
}

// With no years, YearListItems gives one Full Register item carrying the default tag. Otherwise it
// gives one item per year, whose caption is the prefix plus the year and whose tag is the year as
// text.
TEST(YearLists, ItemsAndSortColumns) {
    const QVector<YearItem> none = YearListItems({}, QStringLiteral("Reg - "), QStringLiteral("0"));
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none[0].caption, QStringLiteral("Full Register"));
    EXPECT_EQ(none[0].tag, QStringLiteral("0"));
    const QVector<YearItem> some = YearListItems({2016, 2015}, QStringLiteral("Reg - "), QStringLiteral("0"));
    ASSERT_EQ(some.size(), 2);
    EXPECT_EQ(some[1].caption, QStringLiteral("Reg - 2015"));
    EXPECT_EQ(some[1].tag, QStringLiteral("2015"));

    // StudentSortColumn lets through only the exact text AdmitNo. Any other input, including a
    // different letter case, an empty string or text with SQL in it, becomes Name.
    EXPECT_EQ(StudentSortColumn(QStringLiteral("AdmitNo")), QStringLiteral("AdmitNo"));
    for (const char* other : {"Name", "", "admitno", "Name; DROP TABLE Students", "sid"})
        EXPECT_EQ(StudentSortColumn(QString::fromLatin1(other)), QStringLiteral("Name")) << other;
}

TEST(BackgroundLayoutRules, LogoPlaceByItsHeight) {
    const QSize outer(1000, 700), inner(990, 660), surface(990, 600);
    struct Case {
        int logoHeight;  // pixels (15 twips each)
        int expectedY;
    } cases[] = {
        {100, (700 - 100) / 2},  // 1500 twips: two units of 750, halfway down
        {150, (700 - 150) / 3},  // 2250 twips: three units
        {66, 700 - 66},          // 990 twips: one unit, at the bottom edge
        {20, 700 - 20},          // 300 twips: below one unit, still taken as one
        {1, 700 - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logoHeight);
        // The expected x of 400 is (1000 - 200) / 2, the 200-pixel logo centred across the outer
        // width.
        const BackgroundLayout l = LayoutBackground(outer, inner, surface, QSize(200, c.logoHeight), QSize());
        EXPECT_EQ(l.logo, QPoint(400, c.expectedY));
        EXPECT_TRUE(l.secondPicture.isEmpty());
    }
    // With no logo, textTop is a quarter of the surface height plus 250: 600 / 4 + 250 = 400.
    EXPECT_EQ(LayoutBackground(outer, inner, surface, QSize(), QSize()).textTop, 600 / 4 + 250);
}

TEST(BackgroundLayoutRules, SecondPictureKeepsProportionsAndIsNeverEnlarged) {
    const QSize outer(1000, 700), inner(800, 660), surface(800, 600);
    // 0.225 of 800 pixels is 180: a wider picture is scaled down to it.
    EXPECT_EQ(LayoutBackground(outer, inner, surface, QSize(), QSize(400, 200)).secondPicture, QRect(750, 18, 180, 90));
    // At 100 pixels, which is under the 180 limit, the picture keeps its own size.
    EXPECT_EQ(LayoutBackground(outer, inner, surface, QSize(), QSize(100, 50)).secondPicture, QRect(750, 18, 100, 50));
    // A picture of zero size gives an empty rectangle instead of a scaled one.
    EXPECT_TRUE(LayoutBackground(outer, inner, surface, QSize(), QSize(0, 0)).secondPicture.isEmpty());
}

TEST(BackgroundComposition, DrawsTheLogoOnlyWhenItLoaded) {
    BackgroundContent c;
    c.outer = QSize(1000, 700);
    c.inner = QSize(1000, 680);
    c.surface = QSize(1000, 640);
    // The logo is filled with one solid colour so that any pixel inside it can be compared
    // exactly.
    c.logo = QImage(100, 100, QImage::Format_RGB32);
    c.logo.fill(QColor(0, 200, 0));
    c.collegeName = QStringLiteral("GOVT PU COLLEGE");
    c.message = {QStringLiteral("Work is worship"), QStringLiteral("Times New Roman")};
    const QImage with = ComposeBackground(c);
    EXPECT_EQ(with.size(), c.surface);
    // The pixel (450, 350) lies within the logo: x = (1000 - 100) / 2 = 450, and y runs from 300
    // to 400.
    EXPECT_EQ(with.pixelColor(450, 350), QColor(0, 200, 0));  // logo at (450, 300)
    c.showLogo = false;
    const QImage without = ComposeBackground(c);
    // With showLogo false the logo image is still loaded in c, yet it is not drawn.
    EXPECT_NE(without.pixelColor(450, 350), QColor(0, 200, 0));
    // The college name is drawn in blue, centred, on the first text line.
    bool blue = false;
    // A 400×30 area is searched for any strongly blue pixel rather than a single pixel, because
    // the exact pixels of the text depend on the font and on antialiasing.
    for (int x = 300; x < 700 && !blue; ++x)
        for (int y = 410; y < 440 && !blue; ++y) {
            const QColor p = with.pixelColor(x, y);
            blue = p.blue() > 200 && p.red() < 80 && p.green() < 80;
        }
    EXPECT_TRUE(blue);
}

// Each description|patterns pair becomes description (patterns), with the semicolons between
// patterns turned into spaces and the pairs joined by ;;. Text with no bar passes through
// unchanged, and empty text stays empty.
TEST(FileDialogFilters, PairsBecomeQtFilters) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"MS Excel Workbook|*.XLS", "MS Excel Workbook (*.XLS)"},
        {"Pictures|*.jpg;*.gif|All Files|*.*", "Pictures (*.jpg *.gif);;All Files (*.*)"},
        {"Images (*.png)", "Images (*.png)"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(QtFileFilter(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}


// The Open dialog lists the files its filter names in any letter case, with the filter texts as
// the caller gave them.
TEST(FileDialogFilters, OpenListsFilesWhateverTheirLetterCase) {
    // Each temporary folder set gives the test a scratch root of its own for the files the dialog
    // will list.
    testing_support::TempFolders folders;
    const QString dir = folders.root() + QStringLiteral("/books");
    ASSERT_TRUE(QDir().mkpath(dir));
    // Four empty files are created: two .xlsx names that differ in letter case, one upper-case
    // .XLS, and a .txt that neither filter should show.
    for (const char* name : {"REGISTER.XLSX", "marks.xlsx", "OLD.XLS", "notes.txt"}) {
        QFile f(dir + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The listed lambda reads the file names from the dialog's widget named listView and returns
    // them sorted, so the order the model gives does not matter; it returns an empty list when no
    // such view exists.
    auto listed = [](QFileDialog* dialog) {
        QStringList names;
        auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
        if (!view) return names;
        // Only rows under the view's rootIndex are counted, which is the folder the dialog is
        // showing.
        for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
            names << view->model()->index(r, 0, view->rootIndex()).data().toString();
        names.sort();
        return names;
    };
    // The timer fills seen, and the checks run only after ShowOpen returns, because ShowOpen runs
    // a modal loop until the dialog closes. caseSensitive starts true so that the later check
    // fails if the dialog is never inspected.
    struct {
        bool found = false;
        bool qtOwn = false;
        bool caseSensitive = true;
        QStringList filters, workbooks, oldWorkbooks;
    } seen;
    // The poll runs every 20 ms inside the modal loop and waits for the dialog to become the
    // active modal widget. It stops itself at once, so the inspection runs a single time.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        poll.stop();
        seen.found = true;
        seen.qtOwn = dialog->testOption(QFileDialog::DontUseNativeDialog);
        seen.caseSensitive = dialog->filter().testFlag(QDir::CaseSensitive);
        seen.filters = dialog->nameFilters();
        // After a filter is selected, WaitFor is needed because the file list fills in later, not
        // at once. Selecting filter 1 (*.xlsx) should list both workbooks whatever their case.
        dialog->selectNameFilter(seen.filters.value(1));
        testing_support::WaitFor([&] { return listed(dialog).size() == 2; }, 5000);
        seen.workbooks = listed(dialog);
        // Filter 0 (*.xls) should list only OLD.XLS, since marks.xlsx and REGISTER.XLSX do not
        // match that pattern.
        dialog->selectNameFilter(seen.filters.value(0));
        testing_support::WaitFor([&] { return listed(dialog).size() == 1; }, 5000);
        seen.oldWorkbooks = listed(dialog);
        // reject closes the dialog, which ends the modal loop and lets ShowOpen return.
        dialog->reject();
    });
    poll.start();
    // After a rejected dialog, ShowOpen is expected to return an empty string.
    EXPECT_EQ(CommonDialog(nullptr).ShowOpen(QStringLiteral("Open"),
                                             QStringLiteral("MS Excel Sheet 97-2003|*.xls|MS Excel 2007|*.xlsx"), dir),
              QString());
    // This is an ASSERT because without a found dialog the checks below would only compare the
    // initial values in seen.
    ASSERT_TRUE(seen.found);
    EXPECT_TRUE(seen.qtOwn);
    EXPECT_FALSE(seen.caseSensitive);
    EXPECT_EQ(seen.filters, (QStringList{"MS Excel Sheet 97-2003 (*.xls)", "MS Excel 2007 (*.xlsx)"}));
    EXPECT_EQ(seen.workbooks, (QStringList{"REGISTER.XLSX", "marks.xlsx"}));
    EXPECT_EQ(seen.oldWorkbooks, QStringList{"OLD.XLS"});
}

}  // namespace
