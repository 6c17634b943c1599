#pragma once
// The items of the admission window's lists: districts, taluks, languages, combinations, castes
// and the two name lists. Each item carries a whole number beside its text.

#include "admission/StudentSet.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace db {
class Database;
}

namespace admission {

struct ListItem {
    QString text;
    qint64 data = 0;
    bool operator==(const ListItem&) const = default;
};

// Districts by ID (an item's position plus 1 is its ID). Throws db::Error.
QStringList DistrictNames(db::Database& db);
// Taluks by English name, each with its DistrictId. Throws db::Error.
QVector<ListItem> TalukItems(db::Database& db);
// Language subjects by code: "<Code>,  <Title>" with the subject's ID. Throws db::Error.
QVector<ListItem> LanguageItems(db::Database& db);
// "None" (0), then each combination "<Code>, <Course>:- <Com>" with its course number, by
// course number and code. Throws db::Error.
QVector<ListItem> SchemeItems(db::Database& db);
// The index of the first item whose first 8 characters are the code (letter case counts); a
// code of another length matches only a shorter item equal to it. -1 when none.
int SchemeIndex(const QStringList& items, const QString& code);
// Every caste entered, letter case merged, each word capitalised, in order. Throws db::Error.
QStringList CasteNames(db::Database& db);
// Each word with a capital first letter and small letters after it.
QString CapitaliseWords(const QString& text);

// The English names of the set in its order, each with its position (from 0).
QVector<ListItem> EnglishNameItems(const QVector<StudentEntry>& entries);
// The Kannada names of the set (rows without one left out) ordered by their sort key,
// ascending or descending, each with its position (from 0) in the set.
QVector<ListItem> KannadaNameItems(const QVector<StudentEntry>& entries, bool ascending);

}  // namespace admission
