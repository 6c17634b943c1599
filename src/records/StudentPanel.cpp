/*
 * Loads the information panel of the student reports window. LoadStudentDetails reads the Students
 * row, fills defaults for empty fields, and looks for the photo and signature files in the picture
 * folder of the admission year. KeyYearItems formats one list entry per key-list year. YearMarks
 * takes one of those entries back and slices the year and class out of it, so it relies on
 * KeyYearItems' exact format. It then builds one theory row per subject code, plus a practical row
 * for lab subjects, from the iao rows with ma=1.
 */
#include "records/StudentPanel.h"

#include "common/PictureFiles.h"
#include "platform/db/Database.h"
#include "platform/db/RecordSet.h"
#include "platform/runtime/VbRuntime.h"

namespace records {

namespace {

// Examination items 1 to 7 each get a column; any other item value is ignored.
constexpr int kExamColumns = 7;

QString panelText(const db::RecordSet& rs, const char* name, const QString& fallback) {
    return db::FieldText(rs, QString::fromLatin1(name), fallback);
}

}  // namespace

std::optional<StudentDetails> LoadStudentDetails(db::Database& db, qint32 sid, const QString& photoFolder,
                                                 const QString& dataFolder, const QDate& today) {
    db::RecordSet rs;
    rs.open(db, QStringLiteral("SELECT * FROM Students WHERE sid=?"), {sid});
    if (rs.eof()) return std::nullopt;
    StudentDetails d;
    d.name = panelText(rs, "Name", QString());
    d.father = panelText(rs, "fName", QString());
    d.mother = panelText(rs, "mName", QString());
    // A date that is empty or not in ISO form falls back to today.
    const QDate dob = QDate::fromString(panelText(rs, "DOB", QString()).left(10), Qt::ISODate);
    d.dob = dob.isValid() ? dob : today;
    d.religion = panelText(rs, "Religion", QStringLiteral("?"));
    d.caste = panelText(rs, "Caste", QStringLiteral("?"));
    d.category = panelText(rs, "Category", QStringLiteral("?"));
    // The address has three lines: pAdd, then pTaluk-pPin, then pDist,pState.
    d.address = panelText(rs, "pAdd", QString()) + QStringLiteral("\r\n") + panelText(rs, "pTaluk", QString()) +
                u'-' + panelText(rs, "pPin", QString()) + QStringLiteral("\r\n") + panelText(rs, "pDist", QString()) +
                u',' + panelText(rs, "pState", QString());
    d.phone = panelText(rs, "pPhone", QString());
    d.email = panelText(rs, "pEmail", QString());
    // The leading number of feecode is used, so an empty field gives entry 0.
    d.feeCodeIndex = static_cast<int>(vb::Val(panelText(rs, "feecode", QString())));
    const QDate admitted = QDate::fromString(panelText(rs, "AdmitDate", QString()).left(10), Qt::ISODate);
    const QString folder =
        pictures::StudentPictureFolder(photoFolder, dataFolder, admitted.isValid() ? admitted.year() : 0);
    d.photoPath = pictures::FindPicture(folder, pictures::PhotoFileName(sid));
    d.signPath = pictures::FindPicture(folder, pictures::SignFileName(sid));
    return d;
}

QStringList KeyYearItems(db::Database& db, qint32 sid) {
    db::Statement st =
        db.prepare(QStringLiteral("SELECT cClass, AcYear FROM KeyList WHERE StudentID=? ORDER BY AcYear DESC"));
    st.bind(1, sid);
    QStringList items;
    while (st.step())
        items << QStringLiteral("%1 - PUC, ( %2 )").arg(static_cast<qint64>(vb::Val(st.text(0)))).arg(st.text(1));
    return items;
}

std::optional<QVector<QStringList>> YearMarks(db::Database& db, qint32 sid, const QString& keyYearItem) {
    db::Statement codes = db.prepare(QStringLiteral("SELECT Lang, Comb FROM Students WHERE sid=?"));
    codes.bind(1, sid);
    if (!codes.step()) return std::nullopt;
    const QString subjects = codes.text(0) + codes.text(1);
    QVector<QStringList> rows;

    // In "2 - PUC, ( 2013-14 )" the year starts at position 11 and is seven characters long; these
    // offsets hold for a one-digit class.
    const QString year = keyYearItem.mid(11, 7).trimmed();
    // The leading number of the entry is the class, so "2 - PUC…" matches cClass LIKE "2%".
    const qint64 studyYear = static_cast<qint64>(vb::Val(keyYearItem));
    db::RecordSet marks;
    marks.open(db,
               QStringLiteral("SELECT * FROM iao WHERE AccYear=? AND StudentID=? AND cClass LIKE ? AND ma=1 ORDER BY Item, id"),
               {year, sid, QString::number(studyYear) + u'%'});
    // No marks rows give an empty list, which is distinct from the nullopt returned when there is
    // no Students row.
    if (marks.eof()) return rows;

    // The marks of each examination item 1 to 7; a repeated item keeps its first row.
    QVector<int> rowOfItem(kExamColumns + 1, -1);
    const int itemColumn = marks.fieldIndex(QStringLiteral("Item"));
    for (int r = 0; r < marks.recordCount(); ++r) {
        const qint64 item = marks.rows()[r].value(itemColumn).toLongLong();
        if (item >= 1 && item <= kExamColumns && rowOfItem[item] < 0) rowOfItem[item] = r;
    }
    // A cell is empty when its item has no row or the table lacks the column. Reading a cell moves
    // the record set's cursor.
    auto cells = [&](const QString& column) {
        QStringList texts;
        for (int item = 1; item <= kExamColumns; ++item) {
            if (rowOfItem[item] < 0 || marks.fieldIndex(column) < 0) {
                texts << QString();
                continue;
            }
            marks.moveTo(rowOfItem[item]);
            texts << db::FieldText(marks, column, QString());
        }
        return texts;
    };

    db::Statement title = db.prepare(QStringLiteral("SELECT Title, Lab FROM Subjects WHERE Code=?"));
    // The codes are taken two characters at a time; an odd-length code string leaves a
    // one-character last code.
    for (int k = 1; 2 * (k - 1) < subjects.size(); ++k) {
        const QString code = subjects.mid(2 * (k - 1), 2);
        title.reset();
        title.bind(1, code);
        // Without a Subjects row, the code itself is shown and the subject is not a lab.
        QString name = code;
        bool lab = false;
        if (title.step()) {
            name = title.text(0);
            lab = title.value(1).toLongLong() == 1;
        }
        // The serial number counts rows already added, so a practical row gets its own number.
        // Theory reads S<k> and practical S1<k>; for example, k=3 reads S3 and S13.
        rows.push_back(QStringList{QString::number(rows.size() + 1), name} + cells(QStringLiteral("S%1").arg(k)));
        if (lab)
            rows.push_back(QStringList{QString::number(rows.size() + 1), name + QStringLiteral(" (Pr)")} +
                           cells(QStringLiteral("S1%1").arg(k)));
    }
    return rows;
}

}  // namespace records
