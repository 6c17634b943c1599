/*
 * Puts typing-only length limits on text boxes. LimitTyping swaps a QLineEdit's own maximum length
 * for a validator. LimitedTextBox filters key presses and pastes itself. Both let the text grow to
 * the larger of the limit and its length before the edit, so a stored text longer than the limit
 * stays whole and can still be shortened.
 */
#include "settings/TypingLimit.h"

#include "common/LineBreaks.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTextCursor>
#include <QValidator>

#include <algorithm>

namespace {

// Cuts what a user's edit inserted before the cursor to what the limit leaves room for. A text the
// program sets leaves the box unmodified and is taken whole. The length before the edit is
// followed through textChanged, which comes after the check.
class TypingLimitValidator : public QValidator {
public:
    // The starting length is taken from whatever text the box already holds when the limit is put
    // on.
    TypingLimitValidator(QLineEdit* box, int maxLength) : QValidator(box), box_(box), maxLength_(maxLength) {
        length_ = box->text().size();
        // QLineEdit emits textChanged only after the validator has passed the edit, so while
        // validate runs, length_ still holds the length before the edit.
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { length_ = text.size(); });
    }

    State validate(QString& input, int& pos) const override {
        // setText by the program clears the modified flag, so such a text passes whole, however
        // long.
        if (!box_->isModified()) return Acceptable;
        // With a limit of 10 and a stored 15-character text, up to 15 is allowed, so typing can
        // replace characters but not add any.
        const qsizetype allowed = std::max<qsizetype>(maxLength_, length_);
        const qsizetype excess = input.size() - allowed;
        if (excess <= 0) return Acceptable;
        // The surplus must lie before the cursor, where the edit put it; if it does not, the edit
        // is refused.
        if (excess > pos) return Invalid;
        // With a limit of 5, "abcd" and "xyz" pasted at its end, the input is "abcdxyz" at cursor
        // 7 and the excess is 2. Both characters before the cursor go, leaving "abcdx" with the
        // cursor at 5.
        input.remove(pos - excess, excess);
        pos -= static_cast<int>(excess);
        return Acceptable;
    }

private:
    QLineEdit* box_;
    int maxLength_;
    qsizetype length_ = 0;
};

}  // namespace

void LimitTyping(QLineEdit* box, int maxLength) {
    // 32767 is QLineEdit's own top length, so the box itself never cuts a stored text; the
    // validator does all the limiting.
    box->setMaxLength(32767);
    // The validator is parented to the box and is deleted with it.
    box->setValidator(new TypingLimitValidator(box, maxLength));
}

LimitedTextBox::LimitedTextBox(int maxLength, QWidget* parent) : QPlainTextEdit(parent), maxLength_(maxLength) {}

QString LimitedTextBox::textCrLf() const { return WithCrLf(toPlainText()); }

// Computes the larger of the limit and the current length, minus the text that stays after the
// selection is replaced. With a limit of 50, a 48-character text and 3 selected, that is 50 - 45 =
// 5.
qsizetype LimitedTextBox::room() const {
    const qsizetype length = toPlainText().size();
    const QTextCursor cursor = textCursor();
    const qsizetype selected = cursor.selectionEnd() - cursor.selectionStart();
    return std::max<qsizetype>(maxLength_, length) - (length - selected);
}

void LimitedTextBox::keyPressEvent(QKeyEvent* event) {
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Only Return, Enter and keys whose text starts with a printable character count as inserting;
    // deletions and cursor keys always pass.
    const bool inserts = lineBreak || (!event->text().isEmpty() && event->text().at(0).isPrint());
    // Ctrl and Alt combinations pass through, so Ctrl+V reaches the base class and arrives back in
    // insertFromMimeData, where it is cut to fit.
    if (inserts && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        room() < (lineBreak ? 1 : event->text().size())) {
        // Accepting swallows the key, so nothing is inserted and the event does not go on to the
        // parent.
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedTextBox::insertFromMimeData(const QMimeData* source) {
    // Only the text form of a paste or drop is used; other data is ignored.
    if (!source || !source->hasText()) return;
    QString text = source->text();
    const qsizetype room = this->room();
    if (room <= 0) return;
    // The text is cut from its end to what fits, and it replaces the selection.
    if (text.size() > room) text.truncate(room);
    textCursor().insertText(text);
    ensureCursorVisible();
}
