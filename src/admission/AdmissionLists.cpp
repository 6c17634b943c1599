/*
 * Builds the items of the admission window's lists, some from the database and some from a student
 * set already loaded. Each database helper prepares one query, steps through every row and returns
 * the items in the query's order. The text comes from the row's text columns and the data from one
 * numeric column. The two name lists instead pair each name with its position in the set, so a
 * chosen item leads back to its entry. The Kannada list is ordered by a key made with
 * NudiText2Hex, not by the name as typed.
 */
#include "admission/AdmissionLists.h"

#include "platform/db/Database.h"
#include "platform/kannada/KannadaTyping.h"

#include <algorithm>

namespace admission {

QStringList DistrictNames(db::Database& db) {
    QStringList names;
    auto st = db.prepare(QStringLiteral("SELECT District FROM native_district ORDER BY ID"));
    while (st.step()) names << st.text(0);
    return names;
}

QVector<ListItem> TalukItems(db::Database& db) {
    QVector<ListItem> items;
    // The DistrictId rides along as data, so a caller can keep only the taluks of one district.
    auto st = db.prepare(QStringLiteral("SELECT eTaluk, DistrictId FROM native_taluk ORDER BY eTaluk"));
    while (st.step()) items.append({st.text(0), st.value(1).toLongLong()});
    return items;
}

QVector<ListItem> LanguageItems(db::Database& db) {
    QVector<ListItem> items;
    auto st = db.prepare(QStringLiteral("SELECT Code,Title,ID FROM Subjects WHERE Lang=0 ORDER BY Code"));
    while (st.step()) items.append({st.text(0) + QStringLiteral(",  ") + st.text(1), st.value(2).toLongLong()});
    return items;
}

QVector<ListItem> SchemeItems(db::Database& db) {
    // "None" with 0 always comes first, so even an empty Schemes table yields one item.
    QVector<ListItem> items{{QStringLiteral("None"), 0}};
    auto st = db.prepare(QStringLiteral("SELECT Code, Course, Com, SCH FROM Schemes ORDER BY SCH, Code"));
    while (st.step())
        items.append({st.text(0) + QStringLiteral(", ") + st.text(1) + QStringLiteral(":- ") + st.text(2),
                      st.value(3).toLongLong()});
    return items;
}

// The length of the code decides the match: "ABCD1234" matches an item starting "ABCD1234, …" by
// its first 8 characters, while "AB" matches only an item that is exactly "AB". An item shorter
// than 8 characters can never match an 8-character code.
int SchemeIndex(const QStringList& items, const QString& code) {
    for (int i = 0; i < items.size(); ++i) {
        const QString& item = items[i];
        if (code.size() == 8) {
            if (item.left(8) == code) return i;
        } else if (item.size() < 8 && item == code) {
            return i;
        }
    }
    return -1;
}

QString CapitaliseWords(const QString& text) {
    // The whole text is lowered first and then each first letter after whitespace is raised, so
    // "rAm kUMAR" becomes "Ram Kumar". Runs of spaces do no harm, because start simply stays true.
    QString out = text.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (c.isSpace()) {
            start = true;
        } else {
            if (start) c = c.toUpper();
            start = false;
        }
    }
    return out;
}

QStringList CasteNames(db::Database& db) {
    QStringList names;
    auto st = db.prepare(QStringLiteral("SELECT DISTINCT Caste FROM Students WHERE Caste<>'' ORDER BY Caste"));
    while (st.step()) names << CapitaliseWords(st.text(0));
    return names;
}

QVector<ListItem> EnglishNameItems(const QVector<StudentEntry>& entries) {
    QVector<ListItem> items;
    items.reserve(entries.size());
    // The data is the entry's index in the set, from 0.
    for (int i = 0; i < entries.size(); ++i) items.append({entries[i].name, i});
    return items;
}

QVector<ListItem> KannadaNameItems(const QVector<StudentEntry>& entries, bool ascending) {
    struct Keyed {
        QString key;
        ListItem item;
    };
    QVector<Keyed> keyed;
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].hesaru) keyed.append({kannada::NudiText2Hex(*entries[i].hesaru), {*entries[i].hesaru, i}});
    // The sort is stable, so entries with equal keys (compared ignoring case) keep their set order
    // in both directions.
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const Keyed& a, const Keyed& b) {
        const int c = a.key.compare(b.key, Qt::CaseInsensitive);
        return ascending ? c < 0 : c > 0;
    });
    QVector<ListItem> items;
    items.reserve(keyed.size());
    for (const Keyed& k : keyed) items.append(k.item);
    return items;
}

}  // namespace admission
