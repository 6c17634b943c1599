#pragma once
// The rows of the marks and monthly attendance tables and the rules every writer of them keeps:
// iao holds a student's values of one item (an examination, or a month of attendance) in the
// subject columns s1..s6 and s13..s16; iam holds the maximum of one subject and item of a class
// in MX (theory, or the whole subject) and MXL (the practical part), as text, locked when the
// text carries an "L". Windows, imports and reports go through these functions so that the
// column names and the lock mark are read and written in one way.

#include <QString>
#include <QVariant>

#include <optional>

namespace db {
class Database;
}

namespace marks {

// iao.ma and iam.ma.
inline constexpr int kAttendance = 0;
inline constexpr int kMarks = 1;

// The examination items of the marks tables.
inline constexpr int kFinalExam = 6;
inline constexpr int kSupplementaryExam = 7;

// The subject columns of iao: 1..6, and 13..16 for the practical parts of the core subjects.
inline constexpr int kSubjectColumns[] = {1, 2, 3, 4, 5, 6, 13, 14, 15, 16};

// "s" and the number for a subject column of the table; nullopt for any other number, so that
// no other column is ever named.
std::optional<QString> SubjectColumnName(int n);

// The subject column of a student for a subject code: its position among the two-character codes
// of the student's code string (Lang for a language subject, Comb for a core subject), plus 2 for
// a core subject and 10 more for the practical part. nullopt when the code is at no position or
// the number names no column (a language subject has no practical part).
std::optional<int> StudentSubjectColumn(const QString& code, const QString& codes, bool language, bool practical);

// Which item of a class the values belong to.
struct ItemKey {
    QString year;
    QString cls;
    int ma = kMarks;
    int item = 0;
};

// The iao row of a student for the item (the first when there are several); 0 when none.
qint64 FindValueRow(db::Database& cn, const ItemKey& key, qint64 studentId);
// Adds the student's iao row for the item with its subject columns empty; returns its id.
qint64 AddValueRow(db::Database& cn, const ItemKey& key, qint64 studentId);
// Writes one subject column of an iao row. False (and nothing written) when n names no column.
bool StoreValue(db::Database& cn, qint64 rowId, int n, const QVariant& value);

// Which maximum: one subject and item of a class.
struct MaxKey {
    QString year;
    QString cls;
    int course = 0;
    QString subjectCode;
    int ma = kMarks;
    int item = 0;
};

// The stored maxima of a subject and item.
struct StoredMax {
    bool found = false;
    QVariant mx;   // null when the row has none
    QVariant mxl;
};

StoredMax ReadMax(db::Database& cn, const MaxKey& key);
// Adds the iam row with both maxima empty when there is none. True when it was added.
bool AddMaxRowWhenMissing(db::Database& cn, const MaxKey& key);

// A maximum text is locked when it carries a capital L ("45L").
bool IsLockedText(const QVariant& text);
// The number a maximum text stands for, in its shortest decimal form: "45L" -> "45", "" -> "0".
QString MaxNumberText(const QVariant& text);

// The lock state and the number shown for one part of a subject: the theory part is locked by
// MX, the practical part by MX or MXL. A part without a stored maximum shows "100".
struct PartMax {
    bool locked = false;
    QString shown;
};
inline const QString kDefaultMax = QStringLiteral("100");
PartMax MaxOfPart(const StoredMax& stored, bool practical);

// Stores the maximum of a part (MX for theory, MXL for practical) as its shortest decimal form,
// adding the iam row when there is none.
void StoreMax(db::Database& cn, const MaxKey& key, bool practical, double value);
// Writes the maximum of a part with the lock mark ("45L") or without it ("45").
void SetMaxLock(db::Database& cn, const MaxKey& key, bool practical, double value, bool locked);

}  // namespace marks
