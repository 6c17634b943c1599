#include "platform/ui/DateBox.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace ui {

std::optional<QDate> ParseTypedDate(const QString& text) {
    // Day, then a month by number between two equal separators or by English name with or
    // without separators, then a four-digit year.
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*(\d{1,2})(?:([-/.])(\d{1,2})\2|[-/. ]?([A-Za-z]{3,9})[-/. ]?)(\d{4})\s*$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return std::nullopt;
    int month = 0;
    if (!m.captured(3).isEmpty()) {
        month = m.captured(3).toInt();
    } else {
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QString name = m.captured(4);
        for (int i = 1; i <= 12 && month == 0; ++i)
            if (name.compare(english.monthName(i, QLocale::ShortFormat), Qt::CaseInsensitive) == 0 ||
                name.compare(english.monthName(i, QLocale::LongFormat), Qt::CaseInsensitive) == 0)
                month = i;
    }
    const QDate date(m.captured(5).toInt(), month, m.captured(1).toInt());
    if (!date.isValid()) return std::nullopt;
    return date;
}

namespace {

bool ChangesOtherKeysOnly(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

}  // namespace

DateBox::DateBox(QWidget* parent, const QString& name, const QDate& first, bool canBeEmpty)
    : QDateEdit(parent), canBeEmpty_(canBeEmpty) {
    setObjectName(name);
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    setCalendarPopup(true);
    setMaximumDate(QDate(9999, 12, 31));
    if (canBeEmpty_) setSpecialValueText(QStringLiteral(" "));
    setFirstDate(first);
    showDate(QDate::currentDate());
}

QDate DateBox::firstDate() const { return canBeEmpty_ ? minimumDate().addDays(1) : minimumDate(); }

void DateBox::setFirstDate(const QDate& first) {
    const bool wasEmpty = isEmpty();
    const QDate shown = date();
    setMinimumDate(canBeEmpty_ ? first.addDays(-1) : first);
    if (wasEmpty) showDate(sentinel());
    else if (shown >= first) showDate(shown);
}

void DateBox::setLastDate(const QDate& last) {
    const bool wasEmpty = isEmpty();
    setMaximumDate(last);
    // A date pulled back to the last day carries that day's last second: the box holds days.
    showDate(wasEmpty ? sentinel() : date());
}

void DateBox::setValue(const std::optional<QDate>& d) {
    if (d && d->isValid() && *d >= firstDate() && *d <= maximumDate())
        showDate(*d);
    else
        showDate(minimumDate());
}

void DateBox::showDate(const QDate& d) {
    // A date set from outside ends any typing.
    typing_ = false;
    typed_.clear();
    // The blank shows only for the sentinel at midnight, the box's minimum.
    setDateTime(QDateTime(d, QTime(0, 0)));
}

std::optional<QDate> DateBox::value() const {
    if (isEmpty()) return std::nullopt;
    return date();
}

bool DateBox::isEmpty() const { return canBeEmpty_ && date() == sentinel(); }

QDate DateBox::startDate() const {
    const QDate today = QDate::currentDate();
    if (today < firstDate()) return firstDate();
    if (today > maximumDate()) return maximumDate();
    return today;
}

void DateBox::keyPressEvent(QKeyEvent* event) {
    if ((typing_ || startsWholeDate(event)) && typeWholeDate(event)) return;
    QDateEdit::keyPressEvent(event);
}

bool DateBox::startsWholeDate(const QKeyEvent* event) const {
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isLetterOrNumber()) return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    if (isEmpty()) return true;
    const QLineEdit* edit = lineEdit();
    return edit->hasSelectedText() && edit->selectedText().size() == edit->text().size();
}

bool DateBox::typeWholeDate(QKeyEvent* event) {
    if (!typing_) {
        typing_ = true;
        typed_.clear();
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        typed_.clear();
        finishWholeDate();
        return true;
    case Qt::Key_Backspace:
        typed_.chop(1);
        showTyped();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        finishWholeDate();
        return false;  // Enter goes on to the box (and to a dialog's default button)
    default:
        break;
    }
    const QString text = event->text();
    // Shift before a capital, Caps Lock and the other keys that only change or lock the keys that
    // follow them carry no text of their own: the typing goes on.
    if (text.isEmpty() && ChangesOtherKeysOnly(event->key())) return true;
    const bool printable = !text.isEmpty() && text.at(0).isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!printable) {
        // Any other key ends the typing and then does what it does in the box.
        finishWholeDate();
        return false;
    }
    typed_ += text;
    showTyped();
    // A date whose year is complete is taken at once.
    if (const auto date = ParseTypedDate(typed_); date && *date >= firstDate() && *date <= maximumDate()) finishWholeDate();
    return true;
}

void DateBox::showTyped() {
    // Shown as typed: the box reads the text only when the typing ends.
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(typed_);
    lineEdit()->setCursorPosition(int(typed_.size()));
}

void DateBox::finishWholeDate() {
    if (!typing_) return;
    typing_ = false;
    const std::optional<QDate> typed = ParseTypedDate(typed_);
    typed_.clear();
    if (typed && *typed >= firstDate() && *typed <= maximumDate() && *typed != date()) {
        showDate(*typed);
        return;
    }
    // The date the box held, shown again: set through another date without a signal, as the
    // box does not redraw a date it already holds.
    const QDateTime kept = dateTime();
    const QSignalBlocker quiet(this);
    setDateTime(QDateTime(kept.date() == minimumDate() ? maximumDate() : minimumDate(), QTime(0, 0)));
    setDateTime(kept);
}

bool DateBox::focusNextPrevChild(bool next) {
    // Tab walks the parts of a date and then leaves; the blank of an empty box has no parts,
    // so Tab leaves it at once rather than keep the focus. A whole typed date is taken and the
    // box left.
    if (typing_) {
        finishWholeDate();
        return QAbstractSpinBox::focusNextPrevChild(next);
    }
    if (isEmpty()) return QAbstractSpinBox::focusNextPrevChild(next);
    return QDateEdit::focusNextPrevChild(next);
}

void DateBox::focusOutEvent(QFocusEvent* event) {
    finishWholeDate();
    QDateEdit::focusOutEvent(event);
}

void DateBox::wheelEvent(QWheelEvent* event) {
    finishWholeDate();
    QDateEdit::wheelEvent(event);
}

void DateBox::mousePressEvent(QMouseEvent* event) {
    finishWholeDate();
    if (!calendarWatched_ && calendarPopup()) {
        calendarWatched_ = true;
        calendarWidget()->installEventFilter(this);
    }
    QDateEdit::mousePressEvent(event);
}

bool DateBox::eventFilter(QObject* watched, QEvent* event) {
    // The calendar of an empty box opens at today's month rather than at the sentinel's.
    if (event->type() == QEvent::Show && isEmpty()) {
        if (auto* calendar = qobject_cast<QCalendarWidget*>(watched)) {
            const QDate start = startDate();
            calendar->setCurrentPage(start.year(), start.month());
        }
    }
    return QDateEdit::eventFilter(watched, event);
}

}  // namespace ui
