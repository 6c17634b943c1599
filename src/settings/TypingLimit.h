#pragma once
// Length limits that hold for typing only, as a box's maximum length did: a text the program puts
// into a box (a stored value, however long) is shown and kept whole; typing or pasting that would
// make the text longer than the limit, or longer than it already is when it is over the limit, is
// cut to fit; deleting always works.

#include <QPlainTextEdit>
#include <QString>

class QLineEdit;

// Puts the limit on a one-line box (in place of its maximum length).
void LimitTyping(QLineEdit* box, int maxLength);

// A several-line box with such a limit.
class LimitedTextBox : public QPlainTextEdit {
public:
    LimitedTextBox(int maxLength, QWidget* parent = nullptr);

    // The text with every line break as CR LF, the form stored for several-line texts.
    QString textCrLf() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // How many characters may take the place of the selection.
    qsizetype room() const;

    int maxLength_;
};
