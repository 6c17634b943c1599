/*
 * Loads the monthly grid of one class, subject and item. subjectStudents selects the class's
 * students taking the subject, and LoadGrid turns each into a GridRow with its subject column and
 * iao column. Inside one transaction, LoadGrid then makes sure an iam maximum row exists for every
 * subject of the class, reads the item's iao rows through itemValues, adds a row for each student
 * who has none, and takes each student's value through columnValue. The part's maximum is read
 * after the commit.
 */
#include "attendance/MonthlyGrid.h"

#include "attendance/DailyRoll.h"
#include "platform/db/Database.h"
#include "platform/db/RecordSet.h"

#include <QHash>

namespace attendance {

namespace {

// The students of the class taking the subject: a language code as the first or the last code
// of Lang, a core code as the first, second, third or fourth code of Comb, as the patterns read.
db::Statement subjectStudents(db::Database& cn, const GridChoice& c) {
    // %1 picks the code column, Lang or Comb, returned as SB.
    QString sql = QStringLiteral("SELECT KeyList.StudentID, KeyList.RollNo, Students.Name, Students.%1 AS SB "
                                 "FROM Students INNER JOIN KeyList ON Students.sid = KeyList.StudentID "
                                 "WHERE Students.Core=? AND KeyList.AcYear=? AND KeyList.cClass=?")
                      .arg(c.language ? QStringLiteral("Lang") : QStringLiteral("Comb"));
    QVariantList values{c.course, c.year, c.cls};
    // For the supplementary examination only students whose key-list status is "S" and the year
    // are listed.
    if (c.ma == marks::kMarks && c.item == marks::kSupplementaryExam) {
        sql += QStringLiteral(" AND KeyList.Status=?");
        values << QStringLiteral("S") + c.year;
    }
    if (c.language) {
        sql += QStringLiteral(" AND (Students.Lang LIKE ? OR Students.Lang LIKE ?)");
        // For code "05" the patterns are "05%" and "%05": the code first or last in Lang.
        values << c.subjectCode + QStringLiteral("%") << QStringLiteral("%") + c.subjectCode;
    } else {
        sql += QStringLiteral(" AND (Students.Comb LIKE ? OR Students.Comb LIKE ? OR Students.Comb LIKE ? "
                              "OR Students.Comb LIKE ?)");
        // The patterns anchor the code at the start, after two characters, before the last two
        // characters, and at the end of Comb.
        values << c.subjectCode + QStringLiteral("%") << QStringLiteral("__") + c.subjectCode + QStringLiteral("%")
               << QStringLiteral("%") + c.subjectCode + QStringLiteral("__") << QStringLiteral("%") + c.subjectCode;
    }
    sql += QStringLiteral(" ORDER BY KeyList.RollNo");
    db::Statement st = cn.prepare(sql);
    st.bindAll(values);
    return st;
}

// The item's iao rows of the class: per student the first row's id and its subject columns.
struct StoredValues {
    qint64 id = 0;
    QVariantList columns;  // in the order of marks::kSubjectColumns
};

QHash<qint64, StoredValues> itemValues(db::Database& cn, const marks::ItemKey& key) {
    QStringList columns;
    // Names follow marks::kSubjectColumns, so value 2 + i of a row belongs to columns[i].
    for (int n : marks::kSubjectColumns) columns << *marks::SubjectColumnName(n);
    db::Statement st = cn.prepare(QStringLiteral("SELECT id, StudentID, %1 FROM iao WHERE accyear=? AND ma=? AND item=? "
                                                 "AND cclass=? ORDER BY id")
                                      .arg(columns.join(QStringLiteral(", "))));
    st.bindAll({key.year, key.ma, key.item, key.cls});
    QHash<qint64, StoredValues> found;
    while (st.step()) {
        const qint64 sid = st.value(1).toLongLong();
        // Rows come in id order, so a student's oldest iao row is the one kept.
        if (found.contains(sid)) continue;
        StoredValues v;
        v.id = st.value(0).toLongLong();
        for (int i = 0; i < columns.size(); ++i) v.columns << st.value(2 + i);
        found.insert(sid, v);
    }
    return found;
}

QString columnValue(const StoredValues& stored, int n) {
    // i tracks n's position in kSubjectColumns, which is also its index in columns; a number not
    // in the list gives an empty value.
    int i = 0;
    for (int column : marks::kSubjectColumns) {
        if (column == n) return db::FieldText(stored.columns.value(i), QStringLiteral("TEXT"), QString());
        ++i;
    }
    return QString();
}

}  // namespace

LoadedGrid LoadGrid(db::Database& cn, const GridChoice& choice) {
    LoadedGrid grid;
    {
        db::Statement st = subjectStudents(cn, choice);
        while (st.step()) {
            GridRow row;
            row.sid = st.value(0).toLongLong();
            row.rollNo = st.value(1);
            row.name = st.text(2);
            const QString codes = st.text(3);
            row.subNo = QString::number(SubjectColumn(choice.subjectCode, codes, choice.language)) + QStringLiteral("-") + codes;
            row.column = marks::StudentSubjectColumn(choice.subjectCode, codes, choice.language, choice.practical);
            grid.rows.push_back(row);
        }
    }
    // Without students nothing is added, no transaction is opened and max keeps its default.
    if (grid.rows.empty()) return grid;

    db::Transaction tx(cn);
    marks::MaxKey subjectMax = choice.maxKey();
    for (const QString& code : choice.classSubjectCodes) {
        // One key is reused, with only the subject code changed, for each subject of the class
        // list.
        subjectMax.subjectCode = code;
        marks::AddMaxRowWhenMissing(cn, subjectMax);
    }
    const marks::ItemKey key = choice.itemKey();
    QHash<qint64, StoredValues> stored = itemValues(cn, key);
    for (GridRow& row : grid.rows) {
        const auto found = stored.constFind(row.sid);
        if (found == stored.cend()) {
            // A student listed twice shares the row added for the first listing.
            row.iaoId = marks::AddValueRow(cn, key, row.sid);
            // The new row is stored with no columns, so the student's value stays empty.
            stored.insert(row.sid, StoredValues{row.iaoId, {}});
            continue;
        }
        row.iaoId = found->id;
        // A student without a column keeps an empty value.
        if (row.column) row.value = columnValue(*found, *row.column);
    }
    tx.commit();

    // Read for the chosen subject only; practical selects the part's maximum.
    grid.max = marks::MaxOfPart(marks::ReadMax(cn, choice.maxKey()), choice.practical);
    return grid;
}

}  // namespace attendance
