#pragma once
// A date box that can also hold no date. Qt's date edit always holds one, so the box keeps a
// sentinel one day before its first date, shows it as a blank and reads it as no date. Dates
// show in English as "dd-MMM-yyyy" with a calendar pop-up.
//
// An empty box opens its calendar at today's month, and typing a date into it sets that date;
// a box left empty reads as no date.
//
// A whole date typed over the whole text of the box (or into an empty box) is taken as one
// date, in any of the forms 01-Jun-2026, 01Jun2026, 01/06/2026 and 01-06-2026: the date is set
// as soon as its year is complete, or when Enter is pressed or the box is left. A text that is
// no date leaves the previous date, without a word, as a date picker does.

#include <QDate>
#include <QDateEdit>

#include <optional>

namespace ui {

// The earliest date of a plain date edit, for a box that takes any date.
inline QDate EarliestDate() { return QDate(1752, 9, 14); }

// The date a whole typed text gives in one of the forms above; none when it is no date.
std::optional<QDate> ParseTypedDate(const QString& text);

class DateBox : public QDateEdit {
public:
    // first: the earliest date the box shows. canBeEmpty: whether the box can hold no date (a box
    // that cannot shows its first date instead). The box starts on today's date.
    DateBox(QWidget* parent, const QString& name, const QDate& first, bool canBeEmpty);

    QDate firstDate() const;
    // Moves the earliest and latest dates; an empty box stays empty.
    void setFirstDate(const QDate& first);
    void setLastDate(const QDate& last);

    // Shows the date, or no date when there is none or the box cannot show it (before its first
    // or after its last date). A box that cannot be empty shows its first date instead.
    void setValue(const std::optional<QDate>& date);
    // The date shown; none when the box is empty.
    std::optional<QDate> value() const;
    bool isEmpty() const;
    bool canBeEmpty() const { return canBeEmpty_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDate sentinel() const { return minimumDate(); }
    void showDate(const QDate& date);
    // The date an empty box starts from when the user begins to enter one.
    QDate startDate() const;

    // Whole-date typing: whether a key starts it, the key while it runs, and its end (the typed
    // date taken when it is one, the previous date shown again when not).
    bool startsWholeDate(const QKeyEvent* event) const;
    bool typeWholeDate(QKeyEvent* event);
    void showTyped();
    void finishWholeDate();

    bool canBeEmpty_;
    bool calendarWatched_ = false;
    bool typing_ = false;
    QString typed_;
};

}  // namespace ui
