#pragma once
// A value box of fixed width whose text may be longer than the box: the text is shown from its
// start when the program sets it, and the whole text is the box's tool tip.

#include <QLineEdit>

namespace ui {

inline void KeepWholeTextInToolTip(QLineEdit* box) {
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString& text) {
        box->setToolTip(text);
        // The user's typing keeps its cursor.
        if (!box->hasFocus()) box->setCursorPosition(0);
    });
}

}  // namespace ui
