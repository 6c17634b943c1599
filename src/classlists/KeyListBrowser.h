#pragma once
// The data work of the key-list browser: the queries of its list (the admission register of one
// year or one class of a key list, narrowed to a course or a combination), of its Boys and Girls
// filters and of its name search, and the texts of the list rows. Every value is bound.
// A query that lacks a choice it needs is not made (nullopt): the list stays as it is.

#include "classlists/BoundQuery.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace db {
class Database;
}

namespace classlists {

enum class BrowserView { AdmissionRegister, KeyList };

// The browser's choices. Empty texts are choices not made.
struct BrowserChoice {
    BrowserView view = BrowserView::AdmissionRegister;
    int ext = 0;                  // the register list's index
    std::optional<int> course;    // the chosen course's number
    std::optional<QString> comb;  // the combination code; "" for "-" (the whole course); nullopt: none chosen
    QString admissionYear;        // as listed
    QString academicYear;
    QString classCode;
    bool sortByBirthDate = false;
};

// The list query of the present choices. nullopt without a course, a combination entry, the
// admission year (register view) or the academic year and class (key-list view).
std::optional<BoundQuery> KeyListQuery(const BrowserChoice& choice);
// Boys (or Girls) of the chosen admission year in both registers, or of every class of the
// chosen academic year; nullopt without that year, a course or a combination entry.
std::optional<BoundQuery> SexFilterQuery(const BrowserChoice& choice, bool boys);
// Names LIKE the pattern as typed (bound); the whole register spans every admission year, or
// every class of the academic year. nullopt without the year (and class) the search needs.
std::optional<BoundQuery> NameSearchQuery(const BrowserChoice& choice, const QString& pattern, bool wholeRegister);

// One row of the list: the student and the texts of the eight columns.
struct BrowserRow {
    qint32 sid = 0;
    QStringList cells;
};

// The rows of a list query (its eight columns: sid, admission number, name, father, birth date,
// sex, combination, languages). Throws db::Error.
QVector<BrowserRow> BrowserRows(db::Database& db, const BoundQuery& query);

// The admission years of the register, in order.
QStringList AdmissionYears(db::Database& db);

}  // namespace classlists
