/*
 * Tests the helpers for typing in a legacy byte-per-character Kannada font. It checks hex sort
 * keys, the font name read from settings, and switching a line edit, or the focused one, into
 * Kannada entry and back. It also checks the message shown when the typing program cannot be
 * started. TearDown removes the font setting, so each test starts from the default name.
 */
#include "platform/kannada/KannadaTyping.h"

#include "ScriptedPrompter.h"
#include "TempFolders.h"

#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class KannadaTest : public ::testing::Test {
protected:
    // Removes the stored font name so a value written by one test cannot change the default
    // another test expects.
    void TearDown() override {
        QSettings settings(QStringLiteral("TRNV"), QStringLiteral("PITTING"));
        settings.remove(QLatin1String(kannada::kFontSetting));
    }
    testing_support::TempFolders folders{false};
};

TEST_F(KannadaTest, SortKeyIsTheHexOfTheBytes) {
    // Each character becomes two upper-case hex digits of its Latin-1 byte, in order.
    EXPECT_EQ(kannada::NudiText2Hex(QString::fromLatin1("\xAB\x65")), QStringLiteral("AB65"));
    EXPECT_EQ(kannada::NudiText2Hex(QString::fromLatin1("\x4D\x41\x7A\xC0\xC4\x20")),
              QStringLiteral("4D417AC0C420"));
    EXPECT_EQ(kannada::NudiText2Hex(QString()), QString());
    // A character outside Latin-1 gives "FF".
    EXPECT_EQ(kannada::NudiText2Hex(QString(QChar(0x0C95))), QStringLiteral("FF"));
}

// Because every byte takes exactly two hex digits and digits sort before A–F, comparing keys gives
// the same order as comparing bytes. A prefix sorts before the longer name in both, and bytes on
// either side of 0x80 keep their order.
TEST_F(KannadaTest, KeysOrderNamesByTheirBytes) {
    // Names whose first bytes differ above and below 0x80, and a prefix of another name.
    QStringList names = {QString::fromLatin1("\xAA\xC0"), QString::fromLatin1("\x4D\x41"),
                         QString::fromLatin1("\x4D"), QString::fromLatin1("\xB8\xC9"),
                         QString::fromLatin1("\x0A\xFF")};
    QStringList byKey = names;
    std::sort(byKey.begin(), byKey.end(), [](const QString& a, const QString& b) {
        return kannada::NudiText2Hex(a) < kannada::NudiText2Hex(b);
    });
    QStringList byBytes = names;
    std::sort(byBytes.begin(), byBytes.end(),
              [](const QString& a, const QString& b) { return a.toLatin1() < b.toLatin1(); });
    EXPECT_EQ(byKey, byBytes);
}

TEST_F(KannadaTest, FontNameIsASettingWithTheNudiDefault) {
    // With no setting stored, the default font name is returned.
    EXPECT_EQ(kannada::fontName(), QStringLiteral("Nudi 01 e"));
    {
        // The inner block ends the QSettings object, writing the value before fontName() reads it
        // through its own QSettings.
        QSettings settings(QStringLiteral("TRNV"), QStringLiteral("PITTING"));
        settings.setValue(QLatin1String(kannada::kFontSetting), QStringLiteral("Baraha Kan"));
    }
    EXPECT_EQ(kannada::fontName(), QStringLiteral("Baraha Kan"));
    // font() builds its family from the same setting.
    EXPECT_EQ(kannada::font().families().value(0), QStringLiteral("Baraha Kan"));
}

TEST_F(KannadaTest, SwitchingABoxOnAndOffSetsAndRestoresItsFont) {
    QLineEdit box;
    QFont original(QStringLiteral("DejaVu Sans"), 11);
    box.setFont(original);
    // Switching on replaces the family but keeps the box's point size, 11 here.
    kannada::setKannadaTyping(&box, true);
    EXPECT_TRUE(kannada::isKannadaEntry(&box));
    EXPECT_EQ(box.font().families().value(0), QStringLiteral("Nudi 01 e"));
    EXPECT_EQ(box.font().pointSize(), 11);
    // A second switch-on must not overwrite the saved font with the Kannada one, or switching off
    // would not bring back the original.
    kannada::setKannadaTyping(&box, true);  // twice on keeps the first saved font
    kannada::setKannadaTyping(&box, false);
    EXPECT_FALSE(kannada::isKannadaEntry(&box));
    // Switching off restores the exact font saved at the first switch-on.
    EXPECT_EQ(box.font(), original);
    kannada::setKannadaTyping(nullptr, true);  // no box: nothing happens
}

TEST_F(KannadaTest, TheFocusedBoxIsSwitched) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit;
    auto* second = new QLineEdit;
    layout->addWidget(first);
    layout->addWidget(second);
    // The window must be shown and active before setFocus() makes second the application's focus
    // widget, which SetKannadaTyping acts on.
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    second->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), second);
    // This overload takes no widget and switches only the focused box; the other box is left as it
    // was.
    kannada::SetKannadaTyping(true);
    EXPECT_TRUE(kannada::isKannadaEntry(second));
    EXPECT_FALSE(kannada::isKannadaEntry(first));
    // Keys arrive as typed: one character per key, kept as the font's bytes.
    QTest::keyClicks(second, QString::fromLatin1("\x4D\x41\x7A\xC0\xC4"));
    EXPECT_EQ(second->text().toLatin1(), QByteArray("\x4D\x41\x7A\xC0\xC4"));
    kannada::SetKannadaTyping(false);
    EXPECT_FALSE(kannada::isKannadaEntry(second));
}

TEST_F(KannadaTest, TheTypingProgramIsReportedMissing) {
    // The test reads back, through prompter, the message texts shown and the title of the last
    // one.
    testing_support::ScriptedPrompter prompter;
    // The program cannot be started here, so the call returns false and shows exactly one message.
    EXPECT_FALSE(kannada::StartTypingProgram());
    EXPECT_EQ(prompter.messageTexts(), QStringList{QStringLiteral("Start Nudi while using kannada entry")});
    EXPECT_EQ(prompter.last().title, ui::kAppTitle);
}

}  // namespace
