#include "platform/ui/DateBox.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QLocale>

namespace ui {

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
    // The blank of an empty box has no sections to type into: the first key of a date starts
    // from a date whose day section it then replaces.
    const QString text = event->text();
    if (isEmpty() && !text.isEmpty() && text.at(0).isLetterOrNumber()) {
        showDate(startDate());
        setSelectedSection(QDateTimeEdit::DaySection);
    }
    QDateEdit::keyPressEvent(event);
}

bool DateBox::focusNextPrevChild(bool next) {
    // Tab walks the parts of a date and then leaves; the blank of an empty box has no parts,
    // so Tab leaves it at once rather than keep the focus.
    if (isEmpty()) return QAbstractSpinBox::focusNextPrevChild(next);
    return QDateEdit::focusNextPrevChild(next);
}

void DateBox::mousePressEvent(QMouseEvent* event) {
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
