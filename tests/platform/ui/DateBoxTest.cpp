// The date box that can hold no date: typing into an empty box, its calendar, and a box left
// empty.

#include "platform/ui/DateBox.h"

#include "KeyboardTyping.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeySequence>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class DateBoxTest : public ::testing::Test {
protected:
    DateBoxTest() : box(nullptr, QStringLiteral("dtpTest"), QDate(1945, 1, 1), true) {
        box.resize(160, 24);
        box.show();
        box.activateWindow();
        box.setFocus();
    }
    // Clicks the arrow that opens the calendar.
    void openCalendar() { QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.width() - 5, box.height() / 2)); }
    QString shownText() { return box.findChild<QLineEdit*>()->text(); }
    ui::DateBox box;
};

TEST_F(DateBoxTest, ShowsAndReadsDatesAndNoDate) {
    box.setLastDate(QDate(2020, 12, 31));
    const struct {
        std::optional<QDate> given;
        std::optional<QDate> read;
    } cases[] = {
        {QDate(2001, 3, 15), QDate(2001, 3, 15)},
        {QDate(1945, 1, 1), QDate(1945, 1, 1)},    // the first date shows
        {QDate(1944, 12, 31), std::nullopt},       // before it: no date
        {QDate(2021, 1, 1), std::nullopt},         // after the last: no date
        {std::nullopt, std::nullopt},
        {QDate(), std::nullopt},
    };
    for (const auto& c : cases) {
        box.setValue(QDate(2010, 5, 5));
        box.setValue(c.given);
        EXPECT_EQ(box.value(), c.read) << (c.given ? c.given->toString().toStdString() : "none");
    }
    box.setValue(QDate(2001, 3, 15));
    EXPECT_EQ(shownText(), QStringLiteral("15-Mar-2001"));
    box.setValue(std::nullopt);
    EXPECT_EQ(shownText().trimmed(), QString());
    // Moving the bounds keeps an empty box empty.
    box.setFirstDate(QDate(1960, 1, 1));
    box.setLastDate(QDate(2030, 1, 1));
    EXPECT_EQ(box.value(), std::nullopt);
}

TEST_F(DateBoxTest, TypingADateIntoAnEmptyBoxSetsIt) {
    box.setValue(std::nullopt);
    ASSERT_TRUE(box.isEmpty());
    QTest::keyClicks(&box, QStringLiteral("15Mar2001"));
    box.clearFocus();
    EXPECT_EQ(box.value(), QDate(2001, 3, 15));
    EXPECT_EQ(shownText(), QStringLiteral("15-Mar-2001"));
    // The same with separators the box accepts.
    box.setFocus();
    box.setValue(std::nullopt);
    QTest::keyClicks(&box, QStringLiteral("02/Jan/1999"));
    EXPECT_EQ(box.value(), QDate(1999, 1, 2));
}

TEST_F(DateBoxTest, AWholeDateTypedOverTheWholeTextIsTakenInEachForm) {
    const struct {
        const char* typed;
        std::optional<QDate> taken;  // none: the previous date stays
    } cases[] = {
        {"01-Jun-2026", QDate(2026, 6, 1)},
        {"01Jun2026", QDate(2026, 6, 1)},
        {"30-Oct-2026", QDate(2026, 10, 30)},
        {"31Mar2027", QDate(2027, 3, 31)},
        {"01-JUN-2026", QDate(2026, 6, 1)},
        {"01/06/2026", QDate(2026, 6, 1)},
        {"01-06-2026", QDate(2026, 6, 1)},
        {"1-jun-2026", QDate(2026, 6, 1)},
        {"25/12/2025", QDate(2025, 12, 25)},
        {"31/02/2026", std::nullopt},  // no such day
        {"01-Jum-2026", std::nullopt},
        {"01-06/2026", std::nullopt},  // mixed separators
        {"1944", std::nullopt},
        {"June", std::nullopt},
    };
    const QDate previous(2009, 7, 19);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    for (const bool empty : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (empty ? " into an empty box" : " over a date"));
            box.setFocus();
            box.setValue(empty ? std::nullopt : std::optional<QDate>(previous));
            QSignalSpy changes(&box, &QDateEdit::dateChanged);
            if (!empty) QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
            keyboard::type(&box, QString::fromLatin1(c.typed));
            box.clearFocus();
            const std::optional<QDate> before = empty ? std::nullopt : std::optional<QDate>(previous);
            EXPECT_EQ(box.value(), c.taken ? c.taken : before);
            // One change straight to the typed date; nothing on the way.
            EXPECT_EQ(changes.count(), c.taken ? 1 : 0);
            EXPECT_EQ(shownText().trimmed(), c.taken ? c.taken->toString(QStringLiteral("dd-MMM-yyyy"))
                                                     : (empty ? QString() : QStringLiteral("19-Jul-2009")));
        }
    }
}

TEST_F(DateBoxTest, WholeDateTypingEndsWithEnterEscapeOrAnotherKey) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    box.setValue(QDate(2009, 7, 19));
    // A date is taken as soon as its year is complete, without leaving the box.
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&box, QStringLiteral("01/06/2026"));
    EXPECT_EQ(box.value(), QDate(2026, 6, 1));
    // Escape gives back the date the box held.
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&box, QStringLiteral("03/0"));
    EXPECT_EQ(shownText(), QStringLiteral("03/0"));
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_EQ(box.value(), QDate(2026, 6, 1));
    EXPECT_EQ(shownText(), QStringLiteral("01-Jun-2026"));
    // Backspace mends a slip while typing.
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&box, QStringLiteral("05/08-"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClicks(&box, QStringLiteral("/2024"));
    EXPECT_EQ(box.value(), QDate(2024, 8, 5));
    // A section selected alone is typed into as before: the day only.
    box.setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(&box, QStringLiteral("12"));
    box.clearFocus();
    EXPECT_EQ(box.value(), QDate(2024, 8, 12));
}

TEST_F(DateBoxTest, ModifierAndLockKeysNeitherEndNorAddToATypedDate) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    box.setValue(QDate(2009, 7, 19));
    // Caps Lock on: capitals without Shift.
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    keyboard::typeWithCapsLock(&box, QStringLiteral("30-oct-2026"));
    EXPECT_EQ(box.value(), QDate(2026, 10, 30));
    // Each key that only changes or locks the others, pressed alone in the middle of a date.
    const Qt::Key keys[] = {Qt::Key_Shift,  Qt::Key_Control, Qt::Key_Alt,      Qt::Key_AltGr,
                            Qt::Key_Meta,   Qt::Key_CapsLock, Qt::Key_NumLock};
    for (const Qt::Key key : keys) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        box.setValue(QDate(2009, 7, 19));
        QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
        keyboard::type(&box, QStringLiteral("31-"));
        QTest::sendKeyEvent(QTest::Press, &box, key, QString(), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, &box, key, QString(), Qt::NoModifier);
        EXPECT_EQ(shownText(), QStringLiteral("31-"));
        keyboard::type(&box, QStringLiteral("Mar-2027"));
        EXPECT_EQ(box.value(), QDate(2027, 3, 31));
    }
}

TEST_F(DateBoxTest, TheCalendarOfAnEmptyBoxOpensAtTodaysMonth) {
    box.setValue(std::nullopt);
    openCalendar();
    QCalendarWidget* calendar = box.calendarWidget();
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->yearShown(), QDate::currentDate().year());
    EXPECT_EQ(calendar->monthShown(), QDate::currentDate().month());
    // A box with a date opens at that date's month.
    QTest::keyClick(calendar, Qt::Key_Escape);
    box.setValue(QDate(2001, 3, 15));
    openCalendar();
    EXPECT_EQ(calendar->yearShown(), 2001);
    EXPECT_EQ(calendar->monthShown(), 3);
}

TEST_F(DateBoxTest, ABoxLeftEmptyReadsNoDate) {
    box.setValue(std::nullopt);
    // Focus in and out, and the calendar opened and closed without a choice.
    box.clearFocus();
    box.setFocus();
    openCalendar();
    QTest::keyClick(box.calendarWidget(), Qt::Key_Escape);
    box.clearFocus();
    EXPECT_EQ(box.value(), std::nullopt);
    // A box that cannot be empty shows its first date for none.
    ui::DateBox always(nullptr, QStringLiteral("dtpAlways"), QDate(1945, 1, 1), false);
    always.setValue(std::nullopt);
    EXPECT_EQ(always.value(), QDate(1945, 1, 1));
}


TEST(DateBoxFocus, TabLeavesAnEmptyBoxAndADateAfterItsParts) {
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* box = new ui::DateBox(&window, QStringLiteral("dtpTest"), QDate(1945, 1, 1), true);
    auto* after = new QLineEdit(&window);
    before->move(0, 0);
    box->move(0, 30);
    after->move(0, 60);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const std::optional<QDate>& value : {std::optional<QDate>(), std::optional<QDate>(QDate(2001, 3, 15))}) {
        box->setValue(value);
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), box);
        for (int i = 0; i < 4 && QApplication::focusWidget() == box; ++i) QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), after) << (value ? "a date" : "empty");
        EXPECT_EQ(box->value(), value);
    }
}

}  // namespace
