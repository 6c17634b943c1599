#pragma once
// Typing as a keyboard sends it: a capital letter (or a shifted sign) comes between a press and a
// release of Shift of its own, and with Caps Lock on, the lock key's own press and release come
// first. QTest::keyClicks sends a capital as one key with the Shift modifier and no Shift key, which
// hides faults of widgets that react to the Shift key itself.

#include <QString>
#include <QTest>
#include <QWidget>

namespace keyboard {

inline Qt::Key keyOf(QChar c) {
    const QChar upper = c.toUpper();
    if (upper.unicode() < 0x80) return Qt::Key(upper.unicode());
    return Qt::Key_unknown;
}

inline bool needsShift(QChar c) {
    static const QString shifted = QStringLiteral("~!@#$%^&*()_+{}|:\"<>?");
    return c.isUpper() || shifted.contains(c);
}

inline void press(QWidget* w, Qt::Key key, const QString& text, Qt::KeyboardModifiers mods) {
    QTest::sendKeyEvent(QTest::Press, w, key, text, mods);
}
inline void release(QWidget* w, Qt::Key key, const QString& text, Qt::KeyboardModifiers mods) {
    QTest::sendKeyEvent(QTest::Release, w, key, text, mods);
}

// One character: Shift pressed apart around it when it needs Shift.
inline void typeCharacter(QWidget* w, QChar c, bool withShift) {
    const Qt::Key key = keyOf(c);
    const Qt::KeyboardModifiers mods = withShift ? Qt::ShiftModifier : Qt::NoModifier;
    if (withShift) press(w, Qt::Key_Shift, QString(), Qt::ShiftModifier);
    press(w, key, QString(c), mods);
    release(w, key, QString(c), mods);
    if (withShift) release(w, Qt::Key_Shift, QString(), Qt::NoModifier);
}

// Types the text with Shift pressed apart for each capital and shifted sign.
inline void type(QWidget* w, const QString& text) {
    for (const QChar c : text) typeCharacter(w, c, needsShift(c));
}

// Types the text with Caps Lock switched on before it and off after it: letters come as capitals
// without Shift.
inline void typeWithCapsLock(QWidget* w, const QString& text) {
    const auto capsLock = [w] {
        press(w, Qt::Key_CapsLock, QString(), Qt::NoModifier);
        release(w, Qt::Key_CapsLock, QString(), Qt::NoModifier);
    };
    capsLock();
    for (const QChar c : text) {
        if (c.isLetter()) typeCharacter(w, c.toUpper(), false);
        else typeCharacter(w, c, needsShift(c));
    }
    capsLock();
}

}  // namespace keyboard
