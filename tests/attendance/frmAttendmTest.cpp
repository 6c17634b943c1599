// The class grid window in its two modes: opening, the items, loading a class and subject, the
// in-cell editor with its commits, refusals, moves and focus-leave path, the maximum box and the
// padlocks, the import from daily attendance, the supplementary copy, the size rule, and the main
// window's two commands with the report items their Close tests again.
#include "AttendanceFixture.h"
#include "MainWindowHost.h"
#include "WindowControls.h"
#include "QtPrinters.h"
#include "WholeTexts.h"

#include "attendance/frmAttendm.h"
#include "platform/db/Database.h"
#include "shell/MainWindowServices.h"
#include "shell/mdiMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

using attendance_test::AttendanceTest;

// Fixture for the grid window. Each test opens one frmAttendm through open(), drives it with real
// mouse and key events, and then checks both the widgets and the iao and iam rows behind them.
// Every helper finds its widget by object name, so renaming a child of the form breaks these
// lookups.
class AttendmWindowTest : public AttendanceTest, protected testing_support::WindowControls<frmAttendm> {
protected:
    // Several tests delete the window themselves and then open another. This second delete is
    // harmless only while window_ reads null once its window is gone; delete on a null pointer
    // does nothing, which also covers tests that never opened a window.
    void TearDown() override { delete window_.data(); }

    // gMarksMode has to be set before the window is built. Mode 0 gives Attendance Entry and mode
    // 1 gives Marks Entry, as OpensInEitherMode checks. The field is a float, hence the cast.
    void open(int mode) {
        app_.gMarksMode = static_cast<float>(mode);
        window_ = qobject_cast<frmAttendm*>(MakeAttendmWindow(app_, nullptr));
        ASSERT_NE(window_, nullptr);
        window_->show();
        window_->activateWindow();
        // Key clicks and the focus checks need an active window, so open() waits for activation.
        // An ASSERT inside a void helper only returns from the helper, so the calling test still
        // goes on after a failure here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    }
    // Science, every combination, class 1-A, then the item and the subject (and the part).
    void load(const char* item, const char* subject, const char* part = nullptr) {
        // The order matters. The course narrows the classes, and loading happens only once the
        // class, item and subject are all set. Changing the class later clears the subject.
        // Without a part, the window's own default stays, which is Theory in the tests below.
        choose("lstCourse", QStringLiteral("Science"));
        choose("lstClass", QStringLiteral("1-A"));
        choose("lstMonth", QString::fromLatin1(item));
        choose("lstSubjects", QString::fromLatin1(subject));
        if (part) choose("lstTheory", QString::fromLatin1(part));
    }
    QTableWidget* grid() { return child<QTableWidget>("dbGrid"); }
    QLineEdit* editor() { return child<QLineEdit>("txtEntry"); }
    QLineEdit* maxBox() { return child<QLineEdit>("txtMax"); }
    QString cell(int row, int column = kGridValue) {
        const QTableWidgetItem* item = grid()->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }
    // Reads every row of one column. With nothing loaded, the single blank row still gives one
    // entry.
    QStringList column(int c) {
        QStringList texts;
        for (int r = 0; r < grid()->rowCount(); ++r) texts << cell(r, c);
        return texts;
    }
    // The stored value of a student in a column, "null" when none.
    QString stored(int sid, const char* columnName, int ma, int item) {
        // SQL cannot bind a column name, so only the name is put into the text; the student, ma
        // and item are bound as values. As the tests show, marks are stored under ma 1 and
        // attendance under ma 0.
        const QVariant v = db().scalar(QStringLiteral("SELECT %1 FROM iao WHERE StudentID=? AND ma=? AND Item=?")
                                           .arg(QString::fromLatin1(columnName)),
                                       {sid, ma, item});
        return v.isNull() ? QStringLiteral("null") : v.toString();
    }
    QString maxima(const char* code, int ma, int item) {
        // MX and MXL are joined with a slash, and a missing one reads 'null'. For example,
        // "30L/null" means MX holds 30L and MXL is unset. The class and course are fixed to those
        // the tests load, and "none" means no row matched.
        db::Statement st = db().prepare(QStringLiteral("SELECT IFNULL(MX, 'null') || '/' || IFNULL(MXL, 'null') FROM iam "
                                                       "WHERE SubCode=? AND ma=? AND Item=? AND cClass='1-A' AND Course=3"));
        st.bindAll({QString::fromLatin1(code), ma, item});
        return st.step() ? st.text(0) : QStringLiteral("none");
    }
    void clickCell(int row, int column = kGridValue) {
        // Clicks the centre of the cell's visual rectangle on the viewport. The cell must
        // therefore be scrolled into view, or the rectangle is empty.
        const QRect r = grid()->visualRect(grid()->model()->index(row, column));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Opens the editor on a row, types over its text and presses a key.
    void enter(int row, const QString& text, Qt::Key key = Qt::Key_Return) {
        clickCell(row);
        ASSERT_TRUE(editor()->isVisible());
        QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor(), Qt::Key_Delete);
        QTest::keyClicks(editor(), text);
        if (key != Qt::Key_unknown) QTest::keyClick(editor(), key);
    }
    void clickImage(const char* name) {
        // The point (5, 5) lies inside the padlock label, whose press toggles the lock.
        QTest::mouseClick(child<QLabel>(name), Qt::LeftButton, {}, QPoint(5, 5));
    }
    // Marks mode, English of 1-A in the first test, the maximum 30 stored.
    void englishFirstTest() {
        open(1);
        load("First Test", "01, English");
        // setText fires no focus-out, so MaxValidation is called directly to run the same handling
        // the box gets when it is left.
        maxBox()->setText(QStringLiteral("30"));
        window_->MaxValidation();
    }
    QWidget* focused() { return QApplication::focusWidget(); }
};

TEST_F(AttendmWindowTest, OpensInEitherMode) {
    db().exec(QStringLiteral("UPDATE KeyList SET Status='S2016-17'"));
    // One row per mode: the expected title, the captions, whether Import shows, the item list, and
    // the heading of the value column after a load.
    struct Mode {
        int mode;
        const char* title;
        const char* item;
        const char* maxCaption;
        bool import;
        QStringList items;
        const char* heading;
    } modes[] = {
        {0, "Attendance Entry", "Month", "Max Class Conducted", true,
         {"June, 2016", "July, 2016", "August, 2016", "September, 2016", "October, 2016", "October, 2016",
          "November, 2016", "December, 2016", "January, 2017", "February, 2017", "March, 2017"},
         "Attendnace"},
        {1, "Marks Entry", "Test", "Max Marks", false,
         {"First Test", "Second Test", "Mid Term Exam", "Third Test", "Fourth Test", "Final Exam", "Supplimentry Exam"},
         "Marks"},
    };
    // Each mode opens a fresh window, and the window is deleted at the end of each pass. The
    // second mode therefore starts clean and is the only window open.
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.title);
        open(m.mode);
        EXPECT_EQ(window_->windowTitle(), QString::fromLatin1(m.title));
        EXPECT_TRUE(window_->isModal());
        EXPECT_EQ(child<QLabel>("lblItem")->text(), QString::fromLatin1(m.item));
        EXPECT_EQ(child<QLabel>("Label1_4")->text(), QString::fromLatin1(m.maxCaption));
        EXPECT_EQ(child<QPushButton>("cmdAttImport")->isVisible(), m.import);
        EXPECT_EQ(child<QPushButton>("cmdAttImport")->text(), QStringLiteral("Import"));
        EXPECT_FALSE(child<QPushButton>("cmdImport")->isVisible());
        EXPECT_EQ(child<QPushButton>("cmdImport")->text(), QStringLiteral("import"));
        EXPECT_EQ(child<QPushButton>("cmdClose")->text(), QStringLiteral("&Close"));
        QComboBox* items = list("lstMonth");
        QStringList texts;
        for (int i = 0; i < items->count(); ++i) texts << items->itemText(i);
        EXPECT_EQ(texts, m.items);
        // No item is chosen at opening. The list is editable with NoInsert, so typed text never
        // adds an item; LoadsOnceEverythingIsChosen relies on this.
        EXPECT_EQ(items->currentIndex(), -1);
        EXPECT_TRUE(items->isEditable());
        EXPECT_EQ(items->insertPolicy(), QComboBox::NoInsert);
        EXPECT_EQ(list("lstCourse")->currentText(), QStringLiteral("Commerce"));
        EXPECT_EQ(list("lstScheme")->currentText(), QStringLiteral("-"));
        EXPECT_EQ(list("lstScheme")->toolTip(), QStringLiteral("Subject Combinations"));
        // Both parts are listed before any subject is chosen. A subject with a theory part only
        // later narrows the list to one.
        EXPECT_EQ(list("lstTheory")->count(), 2);
        EXPECT_EQ(list("lstTheory")->currentIndex(), -1);
        EXPECT_FALSE(child<QLabel>("imgLock")->isVisible());
        EXPECT_TRUE(child<QLabel>("imgUnlock")->isVisible());
        EXPECT_EQ(child<QLabel>("imgLock")->toolTip(), QStringLiteral("Unlock Test No 01"));
        EXPECT_EQ(child<QLabel>("imgUnlock")->toolTip(), QStringLiteral("Lock Test No 1"));
        EXPECT_FALSE(editor()->isVisible());
        // The heading row and one blank row; headings come with the first load.
        EXPECT_EQ(grid()->rowCount(), 1);
        // Tag reads "0" until a grid is loaded and "1" afterwards, as checked after the load
        // below.
        EXPECT_EQ(grid()->property("Tag").toString(), QStringLiteral("0"));
        // A width of 0 stands for a hidden column. The array has six entries indexed by the kGrid
        // constants, so kGridColumns must not exceed six.
        const int widths[] = {0, 66, 366, 0, 0, 100};
        for (int c = 0; c < kGridColumns; ++c) {
            EXPECT_EQ(grid()->isColumnHidden(c), widths[c] == 0) << c;
            if (widths[c] > 0) {
                EXPECT_EQ(grid()->columnWidth(c), widths[c]) << c;
            }
        }
        EXPECT_TRUE(prompts_.shown().isEmpty());

        // Every text whole at the default size, with a grid loaded.
        load(m.mode == 0 ? "September, 2016" : "Supplimentry Exam", "33, Computer Science", "Practical");
        EXPECT_EQ(column(kGridName), QStringList{"BHAVYA"});
        EXPECT_EQ(grid()->horizontalHeaderItem(kGridValue)->text(), QString::fromLatin1(m.heading));
        EXPECT_EQ(grid()->property("Tag").toString(), QStringLiteral("1"));
        // CutTexts lists the texts that do not fit their widgets, so an empty list means every
        // caption and cell shows in full.
        EXPECT_EQ(testing_support::CutTexts(window_), QStringList{});
        EXPECT_TRUE(prompts_.shown().isEmpty());
        delete window_.data();
    }
}

TEST_F(AttendmWindowTest, TheLongestCombinationsStayWholeInsideTheWindow) {
    addLongestCombinations();
    open(0);
    expectLongestCombinationsWhole(window_);
}

// Without D3, attendance mode cannot build its months. It lists none and shows exactly one prompt
// that names the year, with the window title as its caption.
TEST_F(AttendmWindowTest, WithoutTermDatesTheMonthListIsEmpty) {
    db().exec(QStringLiteral("UPDATE Info SET D3=NULL"));
    open(0);
    EXPECT_EQ(list("lstMonth")->count(), 0);
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_TRUE(prompts_.last().text.contains(QStringLiteral("2016-17")));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Attendance Entry"));
    // The examinations do not need the dates.
    prompts_.clear();
    delete window_.data();
    open(1);
    EXPECT_EQ(list("lstMonth")->count(), 7);
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

TEST_F(AttendmWindowTest, LoadsOnceEverythingIsChosenAndClearsOnAnotherClass) {
    open(1);
    // A typed text chooses no item.
    list("lstMonth")->lineEdit()->setText(QStringLiteral("Any Test"));
    QTest::keyClick(list("lstMonth")->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(list("lstMonth")->currentIndex(), -1);
    EXPECT_EQ(list("lstMonth")->count(), 7);
    choose("lstCourse", QStringLiteral("Science"));
    choose("lstClass", QStringLiteral("1-A"));
    choose("lstSubjects", QStringLiteral("01, English"));
    // Three of the four choices are made and there is still no grid. Nothing is written to iao
    // until the item, chosen last here, completes the set.
    EXPECT_FALSE(window_->gridLoaded());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM iao")), 0);
    choose("lstMonth", QStringLiteral("Second Test"));
    // Loading creates the iao rows. There were none before, and now the hidden id column of each
    // row holds the id of that student's row.
    EXPECT_TRUE(window_->gridLoaded());
    EXPECT_TRUE(window_->ready());
    // After a load the focus goes to the maximum box, so the maximum can be typed before any
    // entry.
    EXPECT_EQ(focused(), maxBox());
    EXPECT_EQ(column(kGridName), (QStringList{"ANAND", "BHAVYA", "CHANDAN"}));
    EXPECT_EQ(column(kGridRollNo), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column(kGridSubNo), (QStringList{"1-0102", "2-0201", "1-0103"}));
    EXPECT_EQ(cell(1, kGridIaoId), db().scalar(QStringLiteral("SELECT id FROM iao WHERE StudentID=12")).toString());
    EXPECT_EQ(child<QLabel>("lblCount")->text(), QStringLiteral("Total : 3"));
    // English has no stored maximum for this test, so the box shows the default of 100. English
    // has a theory part only, so the part list narrows to Theory.
    EXPECT_EQ(maxBox()->text(), QStringLiteral("100"));
    EXPECT_EQ(list("lstTheory")->count(), 1);
    EXPECT_EQ(list("lstTheory")->currentText(), QStringLiteral("Theory"));

    // Another class: the grid back to one row without its student, nothing loaded until a
    // subject is chosen again.
    choose("lstClass", QStringLiteral("1-B"));
    EXPECT_FALSE(window_->gridLoaded());
    EXPECT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(cell(0, kGridName), QString());
    EXPECT_EQ(list("lstSubjects")->currentIndex(), -1);
    choose("lstSubjects", QStringLiteral("33, Computer Science"));
    EXPECT_EQ(column(kGridName), QStringList{"DEEPA"});
    EXPECT_EQ(list("lstTheory")->count(), 2);
    EXPECT_EQ(list("lstTheory")->currentText(), QStringLiteral("Theory"));
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

TEST_F(AttendmWindowTest, AClassWithoutMatchingStudentsTakesNoEntry) {
    // A student of the combination whose course was never set: the class is listed, nobody loads.
    addStudent({16, "JAYA", 0, "0102", "28293032", "1-D", 1, ""});
    open(1);
    choose("lstCourse", QStringLiteral("Science"));
    // The combination must be chosen to reach class 1-D, which only the added student belongs to.
    choose("lstScheme", QStringLiteral("28293032, PCMB"));
    choose("lstClass", QStringLiteral("1-D"));
    choose("lstMonth", QStringLiteral("First Test"));
    choose("lstSubjects", QStringLiteral("28, Mathematics"));
    // One critical prompt is shown, and the wait cursor is removed again; no override cursor is
    // left behind.
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Please Generate student keylist for the current academic year"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Incomplete Data"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Critical);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(window_->gridLoaded());
    EXPECT_FALSE(window_->ready());
    EXPECT_EQ(child<QLabel>("lblCount")->text(), QString());
    // Without a loaded grid, clicks, typed keys and the padlock all do nothing. No editor opens,
    // and iao and iam stay empty.
    clickCell(0);
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_5);
    EXPECT_FALSE(editor()->isVisible());
    clickImage("imgUnlock");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM iao")) + count(QStringLiteral("SELECT COUNT(*) FROM iam")), 0);
    EXPECT_EQ(prompts_.shown().size(), 1);
}

TEST_F(AttendmWindowTest, EntriesCommittedWithEnterAgainstTheMaximum) {
    englishFirstTest();
    // A nullptr in stored marks a refusal. Traced against the maximum of 30: " 30 " and "030" both
    // store "30"; "31" and "30.5" exceed it and are refused; "12.50" stores "12.5"; "a", "abs" and
    // "5a" store "Ab"; "" and "x" store "0".
    struct Case {
        const char* typed;
        const char* stored;  // nullptr: refused
    } cases[] = {
        {"30", "30"}, {" 30 ", "30"}, {"030", "30"}, {"31", nullptr}, {"30.5", nullptr}, {"a", "Ab"},
        {"A", "Ab"},  {"abs", "Ab"},  {"5a", "Ab"},  {"", "0"},       {"x", "0"},       {"12.50", "12.5"},
        {"-3", "-3"}, {"07", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.typed + "'");
        // Each case first resets both the stored value and the cell to "old", so a refusal can be
        // told apart from a store.
        db().exec(QStringLiteral("UPDATE iao SET s1='old' WHERE StudentID=11"));
        grid()->item(0, kGridValue)->setText(QStringLiteral("old"));
        enter(0, QString::fromLatin1(c.typed));
        if (!c.stored) {
            // Refused without a word: the editor keeps the entry on the same student.
            EXPECT_EQ(grid()->currentRow(), 0);
            EXPECT_EQ(editor()->text(), QString::fromLatin1(c.typed));
            EXPECT_EQ(cell(0), QStringLiteral("old"));
            EXPECT_EQ(stored(11, "s1", 1, 1), QStringLiteral("old"));
            // Escape closes the editor left open by the refusal, so the next case starts from a
            // closed editor.
            QTest::keyClick(editor(), Qt::Key_Escape);
            continue;
        }
        EXPECT_EQ(cell(0), QString::fromLatin1(c.stored));
        EXPECT_EQ(stored(11, "s1", 1, 1), QString::fromLatin1(c.stored));
        // A commit with Return moves to the next student and leaves the editor open there with the
        // focus.
        EXPECT_EQ(grid()->currentRow(), 1);
        EXPECT_TRUE(editor()->isVisible());
        EXPECT_EQ(focused(), editor());
    }
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

TEST_F(AttendmWindowTest, EntriesLeftForAnotherControlAreStoredAsTyped) {
    englishFirstTest();
    struct Case {
        const char* typed;
        const char* stored;  // nullptr: the focus stays in the editor
    } cases[] = {
        {"a", "a"}, {"12.50", "12.50"}, {" 7 ", " 7 "}, {"O'Neil", "O'Neil"}, {"", ""}, {"31", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.typed + "'");
        db().exec(QStringLiteral("UPDATE iao SET s2='old' WHERE StudentID=12"));
        grid()->item(1, kGridValue)->setText(QStringLiteral("old"));
        enter(1, QString::fromLatin1(c.typed), Qt::Key_unknown);
        // MouseFocusReason imitates a click on another control, which is what runs the editor's
        // focus-leave path.
        list("lstCourse")->setFocus(Qt::MouseFocusReason);
        if (!c.stored) {
            EXPECT_EQ(focused(), editor());
            EXPECT_EQ(stored(12, "s2", 1, 1), QStringLiteral("old"));
            EXPECT_EQ(cell(1), QStringLiteral("old"));
            QTest::keyClick(editor(), Qt::Key_Escape);
            continue;
        }
        EXPECT_EQ(focused(), list("lstCourse"));
        EXPECT_EQ(stored(12, "s2", 1, 1), QString::fromLatin1(c.stored));
        EXPECT_EQ(cell(1), QString::fromLatin1(c.stored));
        // The editor is laid over the cell again, with the text as stored.
        EXPECT_TRUE(editor()->isVisible());
        EXPECT_EQ(editor()->text(), QString::fromLatin1(c.stored));
    }
    // A click on another student moves the editor there after storing.
    enter(0, QStringLiteral("9"), Qt::Key_unknown);
    clickCell(2);
    EXPECT_EQ(stored(11, "s1", 1, 1), QStringLiteral("9"));
    EXPECT_EQ(grid()->currentRow(), 2);
    EXPECT_EQ(focused(), editor());
    // Above the maximum, a click on another student neither stores nor moves.
    QTest::keyClicks(editor(), QStringLiteral("99"));
    clickCell(0);
    EXPECT_EQ(grid()->currentRow(), 2);
    EXPECT_EQ(focused(), editor());
    EXPECT_EQ(stored(13, "s1", 1, 1), QStringLiteral("null"));
    EXPECT_EQ(stored(11, "s1", 1, 1), QStringLiteral("9"));
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

TEST_F(AttendmWindowTest, EscapeStoresNothing) {
    englishFirstTest();
    // The first entry commits 17. The second is typed and then dropped with Escape, so both the
    // cell and the table keep 17.
    enter(0, QStringLiteral("17"));
    enter(0, QStringLiteral("25"), Qt::Key_Escape);
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_EQ(focused(), grid());
    EXPECT_EQ(cell(0), QStringLiteral("17"));
    EXPECT_EQ(stored(11, "s1", 1, 1), QStringLiteral("17"));
    // A character typed on the grid opens the editor again.
    QTest::keyClick(grid(), Qt::Key_4);
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_EQ(editor()->text(), QStringLiteral("17"));
}

TEST_F(AttendmWindowTest, MovesOfTheEditor) {
    englishFirstTest();
    struct Case {
        const char* name;
        int row;
        Qt::Key key;
        int toRow;
    } cases[] = {
        {"Up on the first student", 0, Qt::Key_Up, 0}, {"Up", 2, Qt::Key_Up, 1},
        {"Down", 0, Qt::Key_Down, 1},                  {"Enter", 1, Qt::Key_Enter, 2},
        {"Down on the last", 2, Qt::Key_Down, 2},      {"Enter on the last", 2, Qt::Key_Return, 2},
        {"Left", 1, Qt::Key_Left, 1},                  {"Right", 1, Qt::Key_Right, 1},
    };
    int value = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case types one more than the last, 11 for the first case up to 18, so every store
        // can be told apart.
        const QString typed = QString::number(++value);
        enter(c.row, typed, c.key);
        const int sids[] = {11, 12, 13};
        // These are the columns the fixture's data places each student's value in: the first and
        // third students use s1, the second uses s2.
        const char* columns[] = {"s1", "s2", "s1"};
        EXPECT_EQ(stored(sids[c.row], columns[c.row], 1, 1), typed);
        EXPECT_EQ(grid()->currentRow(), c.toRow);
        EXPECT_EQ(grid()->currentColumn(), kGridValue);
        EXPECT_TRUE(editor()->isVisible());
        // The editor is laid exactly over the value cell of the target row and shows that cell's
        // text.
        EXPECT_EQ(editor()->geometry(), grid()->visualRect(grid()->model()->index(c.toRow, kGridValue)));
        EXPECT_EQ(editor()->text(), cell(c.toRow));
    }
}

TEST_F(AttendmWindowTest, AClickAnywhereInARowOpensItsValue) {
    englishFirstTest();
    // A click on the name column still puts the current cell and the editor on the value column of
    // that row.
    clickCell(1, kGridName);
    EXPECT_EQ(grid()->currentRow(), 1);
    EXPECT_EQ(grid()->currentColumn(), kGridValue);
    EXPECT_EQ(editor()->geometry(), grid()->visualRect(grid()->model()->index(1, kGridValue)));
    // The arrows of the grid itself keep the value column too.
    QTest::keyClick(editor(), Qt::Key_Escape);
    // The grid's own Left arrow cannot leave the value column either.
    QTest::keyClick(grid(), Qt::Key_Left);
    EXPECT_EQ(grid()->currentColumn(), kGridValue);
    // Enter on the grid opens the editor over the value, the name untouched.
    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_EQ(editor()->geometry(), grid()->visualRect(grid()->model()->index(1, kGridValue)));
    EXPECT_EQ(cell(1, kGridName), QStringLiteral("BHAVYA"));
}

TEST_F(AttendmWindowTest, AnEmptyMaximumIsAskedForWithoutLeavingTheEditor) {
    englishFirstTest();
    // A press on the grid with the box empty asks at once. (Leaving the box itself would make it 0.)
    list("lstCourse")->setFocus(Qt::MouseFocusReason);
    maxBox()->clear();
    // With the box empty, the press on the grid asks for the maximum at once. The editor stays
    // hidden and the focus goes to the box.
    clickCell(0);
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Enter the Maximum marks for the subject"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Marks Entry"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_EQ(focused(), maxBox());
    EXPECT_EQ(maxBox()->text(), QString());

    // An entry typed, then the box emptied: the next key asks, and the typed entry is not stored
    // as the focus goes to the box.
    maxBox()->setText(QStringLiteral("30"));
    enter(1, QStringLiteral("25"), Qt::Key_unknown);
    maxBox()->clear();
    prompts_.clear();
    QTest::keyClick(editor(), Qt::Key_7);
    EXPECT_EQ(prompts_.messageTexts(), QStringList{"Enter the Maximum marks for the subject"});
    EXPECT_EQ(focused(), maxBox());
    EXPECT_EQ(cell(1), QString());
    EXPECT_EQ(stored(12, "s2", 1, 1), QStringLiteral("null"));
    EXPECT_EQ(maxBox()->text(), QString());
}

TEST_F(AttendmWindowTest, TheCellLeftStoresOnce) {
    englishFirstTest();
    // The temporary trigger logs the student of every UPDATE on iao, so the test counts writes
    // instead of reading back values.
    db().execScript(QStringLiteral("CREATE TEMP TABLE writes (sid INTEGER);"
                                   "CREATE TEMP TRIGGER iao_writes AFTER UPDATE ON iao BEGIN "
                                   "INSERT INTO writes VALUES (NEW.StudentID); END;"));
    auto writes = [this] {
        QStringList sids;
        db::Statement st = db().prepare(QStringLiteral("SELECT sid FROM temp.writes ORDER BY rowid"));
        while (st.step()) sids << st.text(0);
        return sids;
    };
    // Return commits 21 for the first student and moves to the second, whose empty text the next
    // key commits.
    enter(0, QStringLiteral("21"));
    EXPECT_EQ(writes(), QStringList{"11"});
    QTest::keyClick(editor(), Qt::Key_Down);  // the second student's own text, stored by the commit
    EXPECT_EQ(writes(), (QStringList{"11", "12"}));
    // The third student's editor is open but holds nothing committed yet, which is why pendingSave
    // reads true.
    EXPECT_EQ(grid()->currentRow(), 2);
    EXPECT_TRUE(window_->pendingSave());  // the editor is open on the third student
}

TEST_F(AttendmWindowTest, ALockedGridStoresNothing) {
    englishFirstTest();
    enter(0, QStringLiteral("21"));
    // Locking writes the lock mark into the stored maximum: 30 becomes 30L.
    clickImage("imgUnlock");
    ASSERT_TRUE(window_->locked());
    EXPECT_EQ(maxima("01", 1, 1), QStringLiteral("30L/null"));
    // A locked editor is read-only, so the typed 5 never reaches it and its text stays empty.
    // Return then shows "0" in the cell without storing anything.
    enter(2, QStringLiteral("5"), Qt::Key_unknown);
    EXPECT_TRUE(editor()->isReadOnly());
    EXPECT_EQ(editor()->palette().color(QPalette::Base), QColor(192, 192, 192));
    EXPECT_EQ(editor()->text(), QString());
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(cell(2), QStringLiteral("0"));  // the cell shows the committed text
    EXPECT_EQ(stored(13, "s1", 1, 1), QStringLiteral("null"));
    // Leaving the editor while locked stores nothing either, and the maximum box is read-only as
    // well.
    list("lstCourse")->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(stored(13, "s1", 1, 1), QStringLiteral("null"));
    EXPECT_EQ(stored(12, "s2", 1, 1), QStringLiteral("null"));
    EXPECT_TRUE(maxBox()->isReadOnly());
    // Unlocked again, entries are stored.
    clickImage("imgLock");
    EXPECT_FALSE(window_->locked());
    enter(1, QStringLiteral("5"));
    EXPECT_EQ(stored(12, "s2", 1, 1), QStringLiteral("5"));
    // Unlocking brings back the editor's normal colour, and entries are stored again.
    EXPECT_EQ(editor()->palette().color(QPalette::Base), QColor(128, 255, 255));
}

TEST_F(AttendmWindowTest, AFailingStatementIsToldAndTheGridGoesOn) {
    englishFirstTest();
    // The trigger aborts any update that sets s1 to '13', so the window's statement fails with
    // that message.
    db().exec(QStringLiteral("CREATE TEMP TRIGGER refuse_thirteen BEFORE UPDATE OF s1 ON iao WHEN NEW.s1='13' "
                             "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
    enter(0, QStringLiteral("13"));
    // The failure shows one critical prompt carrying the database's message. The value is not
    // stored and the grid stays loaded, so the next entry of 14 stores with no further prompt.
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_TRUE(prompts_.last().text.contains(QStringLiteral("the disk is full")));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Critical);
    EXPECT_EQ(stored(11, "s1", 1, 1), QStringLiteral("null"));
    EXPECT_TRUE(window_->gridLoaded());
    enter(0, QStringLiteral("14"));
    EXPECT_EQ(stored(11, "s1", 1, 1), QStringLiteral("14"));
    EXPECT_EQ(prompts_.shown().size(), 1);
}

TEST_F(AttendmWindowTest, NoEntryAfterACourseChange) {
    englishFirstTest();
    // Changing the course unloads the grid and closes the editor. After that, clicks and keys open
    // nothing.
    choose("lstCourse", QStringLiteral("Commerce"));
    EXPECT_FALSE(window_->gridLoaded());
    EXPECT_FALSE(editor()->isVisible());
    clickCell(0);
    QTest::keyClick(grid(), Qt::Key_5);
    EXPECT_FALSE(editor()->isVisible());
    // Leaving the maximum box with no grid empties it and stores nothing.
    maxBox()->setFocus();
    maxBox()->setText(QStringLiteral("50"));
    list("lstClass")->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(maxBox()->text(), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM iam WHERE cClass='' OR cClass IS NULL OR MX='50'")), 0);
    EXPECT_EQ(stored(11, "s1", 1, 1), QStringLiteral("null"));
}

TEST_F(AttendmWindowTest, TheMaximumBoxLeft) {
    open(1);
    load("Mid Term Exam", "29, Physics");
    // Tests are numbered by their place in the list, so Mid Term Exam is item 3. Traced: "abc" and
    // "" give 0; "45.50" gives 45.5; "3x" keeps its leading 3. The practical maximum goes to MXL
    // and leaves the theory 45.5 in MX alone.
    struct Case {
        const char* part;
        const char* typed;
        const char* shown;
        const char* stored;
    } cases[] = {
        {"Theory", "abc", "0", "0/null"},      {"Theory", "", "0", "0/null"},
        {"Theory", "45.50", "45.5", "45.5/null"}, {"Practical", "25", "25", "45.5/25"},
        {"Practical", "3x", "3", "45.5/3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.part) + " '" + c.typed + "'");
        choose("lstTheory", QString::fromLatin1(c.part));
        // The box is given focus first, so moving the focus to the course list really leaves it
        // and runs the check.
        maxBox()->setFocus();
        maxBox()->setText(QString::fromLatin1(c.typed));
        list("lstCourse")->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(maxBox()->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(maxima("29", 1, 3), QString::fromLatin1(c.stored));
    }
    // Locked, leaving the box keeps the lock mark.
    choose("lstTheory", QStringLiteral("Theory"));
    clickImage("imgUnlock");
    maxBox()->setFocus();
    maxBox()->setText(QStringLiteral("12"));  // read-only for the user; set from code here
    list("lstCourse")->setFocus(Qt::MouseFocusReason);
    // While locked, the 12 set from code is not taken: MX keeps 45.5 with its lock mark.
    EXPECT_EQ(maxima("29", 1, 3), QStringLiteral("45.5L/3"));
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

TEST_F(AttendmWindowTest, LockingOneTestLeavesTheOthers) {
    // Items 1 to 3 get theory maxima 41 to 43 and the same practical maximum of 20, so each item's
    // lock can be told apart.
    for (int item : {1, 2, 3})
        db().exec(QStringLiteral("INSERT INTO iam (AccYear, cClass, Course, SubCode, Item, ma, MX, MXL) "
                                 "VALUES ('2016-17', '1-A', 3, '29', ?, 1, ?, '20')"),
                  {item, QString::number(40 + item)});
    open(1);
    load("Second Test", "29, Physics", "Theory");
    EXPECT_EQ(maxBox()->text(), QStringLiteral("42"));
    clickImage("imgUnlock");
    EXPECT_TRUE(child<QLabel>("imgLock")->isVisible());
    EXPECT_FALSE(child<QLabel>("imgUnlock")->isVisible());
    EXPECT_EQ(child<QLabel>("imgLock")->property("Tag").toString(), QStringLiteral("1"));
    EXPECT_EQ(maxima("29", 1, 1), QStringLiteral("41/20"));
    // Locking Second Test marks item 2 only; items 1 and 3 keep their plain values.
    EXPECT_EQ(maxima("29", 1, 2), QStringLiteral("42L/20"));
    EXPECT_EQ(maxima("29", 1, 3), QStringLiteral("43/20"));

    // Each item shows its own state; an item without a row shows 100, open.
    struct Shown {
        const char* item;
        const char* max;
        bool locked;
    } shown[] = {{"First Test", "41", false}, {"Second Test", "42", true}, {"Fourth Test", "100", false},
                 {"Second Test", "42", true}, {"Final Exam", "100", false}};
    // Removing item 6 leaves Final Exam with no row, so it shows the default of 100, unlocked,
    // like Fourth Test.
    db().exec(QStringLiteral("DELETE FROM iam WHERE Item=6"));
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.item);
        choose("lstMonth", QString::fromLatin1(s.item));
        EXPECT_EQ(maxBox()->text(), QString::fromLatin1(s.max));
        EXPECT_EQ(window_->locked(), s.locked);
        // The maximum box is read-only exactly when the item is locked.
        EXPECT_EQ(maxBox()->isReadOnly(), s.locked);
    }

    // The practical part: its own lock survives a reload; the theory lock holds it too.
    choose("lstMonth", QStringLiteral("First Test"));
    choose("lstTheory", QStringLiteral("Practical"));
    EXPECT_EQ(maxBox()->text(), QStringLiteral("20"));
    clickImage("imgUnlock");
    // Locking the practical part marks MXL, giving 20L. The mark outlives a reload through another
    // test and back.
    EXPECT_EQ(maxima("29", 1, 1), QStringLiteral("41/20L"));
    choose("lstMonth", QStringLiteral("Third Test"));
    choose("lstMonth", QStringLiteral("First Test"));
    EXPECT_TRUE(window_->locked());
    choose("lstTheory", QStringLiteral("Theory"));
    // First Test's theory is not locked, so switching to Theory opens the grid again.
    EXPECT_FALSE(window_->locked());
    choose("lstMonth", QStringLiteral("Second Test"));
    choose("lstTheory", QStringLiteral("Practical"));
    // Second Test's theory is locked as 42L, so its practical part shows locked as well.
    EXPECT_TRUE(window_->locked());
    clickImage("imgLock");  // lifts nothing but the practical mark: still locked by theory
    EXPECT_EQ(maxima("29", 1, 2), QStringLiteral("42L/20"));
    EXPECT_TRUE(window_->locked());
    choose("lstTheory", QStringLiteral("Theory"));
    clickImage("imgLock");
    EXPECT_EQ(maxima("29", 1, 2), QStringLiteral("42/20"));
    EXPECT_FALSE(window_->locked());
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

// ---- the import from daily attendance --------------------------------------------------------

class AttendmImportTest : public AttendmWindowTest {
protected:
    void lesson(const char* day, int period, std::initializer_list<std::pair<int, int>> marks) {
        // Records one lesson of subject 29 for class 1-A on the given day and period. Its attdet
        // rows hang off the new id, one per student and att pair. A student with no pair has no
        // row for that lesson.
        db().exec(QStringLiteral("INSERT INTO attreg (accyear, core, cclass, cdate, cperiod, subcode) "
                                 "VALUES ('2016-17', 3, '1-A', ?, ?, '29')"),
                  {QString::fromLatin1(day), period});
        const qint64 id = db().lastInsertId();
        for (const auto& [sid, att] : marks)
            db().exec(QStringLiteral("INSERT INTO attdet (daid, studentid, att) VALUES (?, ?, ?)"), {id, sid, att});
    }
    void import(std::initializer_list<ui::Answer> answers) {
        // The answers are queued before the click and used in order, one for each question the
        // import asks.
        for (ui::Answer a : answers) prompts_.setNextAnswer(a);
        child<QPushButton>("cmdAttImport")->click();
    }
    QStringList storedColumn(const char* name, int item) {
        // Reads the attendance column of all three students for one item, with ma 0.
        return {stored(11, name, 0, item), stored(12, name, 0, item), stored(13, name, 0, item)};
    }
};

TEST_F(AttendmImportTest, CountsTheMonthIntoTheGridAndTheTables) {
    lesson("2016-06-30", 1, {{11, 1}, {12, 1}, {13, 0}});
    lesson("2016-06-30", 2, {{11, 1}, {12, 0}, {13, 0}});
    lesson("2016-07-04", 1, {{11, 1}, {12, 1}});
    open(0);
    load("June, 2016", "29, Physics", "Theory");
    // 50 is entered first, so the import's overwrite can be seen.
    enter(0, QStringLiteral("50"));
    ASSERT_EQ(stored(11, "s4", 0, 1606), QStringLiteral("50"));
    import({ui::Answer::Ok});
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("This will calculate cumulative atttendance from daily attendance entry\r\n"
                                                   "This operation will clear previous data"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Import Attendance"));
    EXPECT_EQ(prompts_.last().buttons, ui::Buttons::OkCancel);
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
    // June holds two lessons. Student 11 has att 1 in both, giving 2; student 12 in one, giving 1;
    // student 13 in none, giving 0. The counts are written with two digits, and the maximum
    // becomes the lesson count of 2.
    EXPECT_EQ(column(kGridValue), (QStringList{"02", "01", "00"}));
    EXPECT_EQ(maxBox()->text(), QStringLiteral("2"));
    EXPECT_EQ(storedColumn("s4", 1606), (QStringList{"02", "01", "00"}));
    EXPECT_EQ(maxima("29", 0, 1606), QStringLiteral("2/null"));

    // July counts June's lessons too; the practical part takes the same counts.
    choose("lstMonth", QStringLiteral("July, 2016"));
    choose("lstTheory", QStringLiteral("Practical"));
    import({ui::Answer::Ok});
    // July also counts June, so there are three lessons. Student 11 reaches 3 and student 12
    // reaches 2. Student 13 has no row for the July lesson and stays at 0.
    EXPECT_EQ(column(kGridValue), (QStringList{"03", "02", "00"}));
    EXPECT_EQ(storedColumn("s14", 1607), (QStringList{"03", "02", "00"}));
    // The practical import fills s14 and MXL only, leaving the theory column and MX empty for
    // July.
    EXPECT_EQ(storedColumn("s4", 1607), (QStringList{"null", "null", "null"}));
    EXPECT_EQ(maxima("29", 0, 1607), QStringLiteral("null/3"));

    // Cancel at the question changes nothing.
    db().exec(QStringLiteral("DELETE FROM attdet"));
    import({ui::Answer::Cancel});
    EXPECT_EQ(storedColumn("s14", 1607), (QStringList{"03", "02", "00"}));
    EXPECT_EQ(prompts_.shown().size(), 3);
}

TEST_F(AttendmImportTest, NoLessonsAskedBothWays) {
    open(0);
    load("August, 2016", "29, Physics");
    enter(0, QStringLiteral("9"));
    import({ui::Answer::Ok, ui::Answer::Yes});
    // With no lessons up to the chosen month, a second question asks whether to skip. Yes leaves
    // the entered 9 and the maximum of 100 as they were.
    ASSERT_EQ(prompts_.shown().size(), 2);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("No any attendance entry has be done till August, 2016\r\n"
                                                   "Skip the Import operation"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("No Entry Found"));
    EXPECT_EQ(prompts_.last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
    EXPECT_EQ(storedColumn("s4", 1608), (QStringList{"9", "null", "null"}));
    EXPECT_EQ(maxima("29", 0, 1608), QStringLiteral("100/null"));

    import({ui::Answer::Ok, ui::Answer::No});
    // No writes "00" for every student and sets the maximum to 0.
    EXPECT_EQ(storedColumn("s4", 1608), (QStringList{"00", "00", "00"}));
    EXPECT_EQ(maxima("29", 0, 1608), QStringLiteral("0/null"));
    EXPECT_EQ(maxBox()->text(), QStringLiteral("0"));
}

TEST_F(AttendmImportTest, ALockedItemIsRefused) {
    lesson("2016-06-30", 1, {{11, 1}});
    open(0);
    load("June, 2016", "29, Physics");
    enter(0, QStringLiteral("5"));
    clickImage("imgUnlock");
    import({ui::Answer::Ok});
    // The import first asks its question and then refuses because of the lock. The entered 5, the
    // maximum and its lock mark all stay.
    ASSERT_EQ(prompts_.shown().size(), 2);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("The maximum is locked.\r\nUnlock it to import the attendance"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Import Attendance"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
    EXPECT_EQ(cell(0), QStringLiteral("5"));
    EXPECT_EQ(maxBox()->text(), QStringLiteral("100"));
    EXPECT_EQ(storedColumn("s4", 1606), (QStringList{"5", "null", "null"}));
    EXPECT_EQ(maxima("29", 0, 1606), QStringLiteral("100L/null"));
}

TEST_F(AttendmImportTest, NothingWithoutLoadedStudents) {
    lesson("2016-06-30", 1, {{11, 1}});
    open(0);
    choose("lstCourse", QStringLiteral("Science"));
    choose("lstClass", QStringLiteral("1-A"));
    choose("lstMonth", QStringLiteral("June, 2016"));
    import({ui::Answer::Ok});
    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM iam")), 0);
}

TEST_F(AttendmWindowTest, SupplementaryCopyBehindTheHiddenButton) {
    // Only student 12's status is changed, and only that student has a Final Exam value. The copy
    // therefore yields exactly one row for item 7.
    db().exec(QStringLiteral("UPDATE KeyList SET Status='S2016-17' WHERE StudentID=12"));
    db().exec(QStringLiteral("INSERT INTO iao (AccYear, cClass, StudentID, ma, Item, s3) VALUES ('2016-17', '1-A', 12, 1, 6, '17')"));
    open(1);
    choose("lstCourse", QStringLiteral("Science"));
    prompts_.setNextAnswer(ui::Answer::No);
    // The button is hidden in marks mode, but a click from code still runs it. Answering No here
    // stores nothing for item 7.
    child<QPushButton>("cmdImport")->click();
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Are you sure to import Annual Exam marks to Supplimentry ?"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Supplimentry Marks"));
    EXPECT_EQ(prompts_.last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(stored(12, "s3", 1, 7), QStringLiteral("null"));
    prompts_.setNextAnswer(ui::Answer::Yes);
    // Yes copies the Final Exam value of 17 into the supplementary item and confirms the copy.
    child<QPushButton>("cmdImport")->click();
    EXPECT_EQ(stored(12, "s3", 1, 7), QStringLiteral("17"));
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Annual Exam Marks Imported Successfully"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Import"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM iao WHERE Item=7")), 1);
}

// ---- the main window's commands --------------------------------------------------------------

class AttendmMenuTest : public AttendanceTest, protected testing_support::MainWindowHost {
protected:
    void SetUp() override {
        AttendanceTest::SetUp();
        signInAsAdministrator();
        // The window factory is registered under the form's name before the main window opens, so
        // both commands build a frmAttendm.
        beginMainWindow();
        mainWindowServices().windows.insert(QStringLiteral("frmAttendm"),
                                            [](AppState& state, QWidget* parent) { return MakeAttendmWindow(state, parent); });
        // Stand-in report windows, so that the report items follow their data tests alone.
        standIn(QStringLiteral("frmAttReport"));
        standIn(QStringLiteral("frmMarksRep"));
        openMainWindow(app_, false);
    }
    void TearDown() override { endMainWindow(); }
    // Runs a command; how acts on the window once it shows. The window's title, "" when none showed.
    QString run(const char* command, const std::function<void(frmAttendm&)>& how) {
        QString title;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<frmAttendm*>(QApplication::activeModalWidget());
            if (!w) return;
            title = w->windowTitle();
            how(*w);
        });
        main_->item(QString::fromLatin1(command))->trigger();
        return title;
    }
    // The Close button is what refreshes the report items. The window's close box leaves them as
    // they were, as the next test shows.
    static void closeButton(frmAttendm& w) { w.findChild<QPushButton*>(QStringLiteral("cmdClose"))->click(); }
};

TEST_F(AttendmMenuTest, EachCommandOpensItsModeAndCloseTestsItsReportItem) {
    QAction* attendanceReport = main_->item(QStringLiteral("mnuAttendanceRep"));
    QAction* marksStatement = main_->item(QStringLiteral("mnuRepMarks"));
    ASSERT_NE(attendanceReport, nullptr);
    ASSERT_NE(marksStatement, nullptr);
    // Both report items start disabled while no entry rows exist for the year.
    EXPECT_FALSE(attendanceReport->isEnabled());
    EXPECT_FALSE(marksStatement->isEnabled());

    // Marks Entry: loading a test adds its rows, so Close enables Marks Statement alone.
    EXPECT_EQ(run("mnuTest",
                  [](frmAttendm& w) {
                      // Each box is set by its exact item text; a text that is not found sets the
                      // index to -1.
                      auto choose = [&w](const char* name, const char* text) {
                          auto* box = w.findChild<QComboBox*>(QString::fromLatin1(name));
                          box->setCurrentIndex(box->findText(QString::fromLatin1(text)));
                      };
                      choose("lstCourse", "Science");
                      choose("lstClass", "1-A");
                      choose("lstMonth", "First Test");
                      choose("lstSubjects", "28, Mathematics");
                      closeButton(w);
                  }),
              QStringLiteral("Marks Entry"));
    EXPECT_TRUE(marksStatement->isEnabled());
    EXPECT_FALSE(attendanceReport->isEnabled());

    // Monthly Attendance opens anew in its own mode; its close box leaves the item as it was.
    db().exec(QStringLiteral("INSERT INTO iao (AccYear, cClass, StudentID, ma, Item) VALUES ('2016-17', '1-A', 11, 0, 1606)"));
    EXPECT_EQ(run("mnuAttEntry", [](frmAttendm& w) { w.close(); }), QStringLiteral("Attendance Entry"));
    EXPECT_FALSE(attendanceReport->isEnabled());
    EXPECT_EQ(run("mnuAttEntry", closeButton), QStringLiteral("Attendance Entry"));
    EXPECT_TRUE(attendanceReport->isEnabled());
    // Rows of another year count for nothing.
    db().exec(QStringLiteral("UPDATE iao SET AccYear='2015-16'"));
    EXPECT_EQ(run("mnuTest", closeButton), QStringLiteral("Marks Entry"));
    EXPECT_FALSE(marksStatement->isEnabled());
}

TEST_F(AttendmMenuTest, MaximisedItTakesTheMainWindowsHeight) {
    main_->resize(1000, 700);
    QSize size;
    int gridHeight = 0;
    // maximised starts true, so the expectation fails if the callback never ran.
    bool maximised = true;
    run("mnuTest", [&](frmAttendm& w) {
        w.setWindowState(Qt::WindowMaximized);
        QApplication::processEvents();
        size = w.size();
        maximised = w.isMaximized();
        gridHeight = w.findChild<QTableWidget*>(QStringLiteral("dbGrid"))->height();
        closeButton(w);
    });
    EXPECT_FALSE(maximised);
    // The window refuses to maximise and keeps its width of 10680 / 15, which is 712.
    EXPECT_EQ(size.width(), 10680 / 15);
    // The height follows the main window's frame. For example, a frame height of 730 gives (10950
    // - 100) / 15 = 723 with integer division.
    EXPECT_EQ(size.height(), (main_->frameGeometry().height() * 15 - 100) / 15);
    // The grid takes the rest of the height. With a window height of 723 that is (10845 - 3100) /
    // 15 = 516.
    EXPECT_EQ(gridHeight, (size.height() * 15 - 3100) / 15);
}

}  // namespace
