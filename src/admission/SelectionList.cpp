// The student selection list: seats, quotas, open seats and candidates per course and category.

#include "admission/SelectionList.h"

#include "common/AdmissionYear.h"
#include "common/AppState.h"
#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"

#include <QSet>
#include <QVector>

#include <algorithm>

namespace admission {

namespace {

// A Yes/No column that nothing writes may be empty: empty reads as False, any non-zero value as True.
QString selectionYesNoFalse(const char* column) {
    // For "AdmType" this gives "coalesce(nullif(AdmType, ''), 0) = 0"; a NOT in front of it gives
    // the True test.
    return QStringLiteral("coalesce(nullif(%1, ''), 0) = 0").arg(QString::fromLatin1(column));
}

// One applicant as selectionApplicants reads it and the writer records it in tmprp3.
struct SelectionApplicant {
    qint64 id = 0;
    QString name;
    QString category;
    QVariant admitNumber;  // the leading number of AdmitNo
    double ratio = 0;      // MO / MM, 0 when MM is 0 or empty
};

// Names compare as the database compares them: ASCII letters without regard to case.
QString selectionNameKey(const QString& name) {
    // Only code points below 128 are lowered, so a non-ASCII letter keeps its case in the key.
    QString key = name;
    for (QChar& c : key)
        if (c.unicode() < 128) c = c.toLower();
    return key;
}

double selectionNumber(const QVariant& value) {
    if (value.isNull()) return 0;
    if (value.typeId() == QMetaType::QString) return vb::Val(value.toString());
    return value.toDouble();
}

// Every applicant of the year, best first: by ratio, then by name.
QVector<SelectionApplicant> selectionApplicants(db::Database& db, int year) {
    const db::Narrowing admitted = AdmittedIn(year);
    auto st = db.prepare(QStringLiteral("SELECT ID, Name, Category, AdmitNo, MO, MM FROM Students WHERE Year(AdmitDate)=?") +
                         admitted.sql + QStringLiteral(" AND ") + selectionYesNoFalse("AdmType") + QStringLiteral(" AND ") +
                         selectionYesNoFalse("Special"));
    st.bindAll(QVariantList{year} + admitted.values);
    QVector<SelectionApplicant> applicants;
    QVector<QString> keys;
    while (st.step()) {
        SelectionApplicant a;
        a.id = st.value(0).toLongLong();
        a.name = st.text(1);
        a.category = st.text(2);
        // A whole admission number is kept as an integer so it is bound without a fraction: "12/A"
        // reads as 12 and is stored as qint64 12.
        const double admitNo = vb::Val(st.text(3));
        a.admitNumber = admitNo == static_cast<double>(static_cast<qint64>(admitNo)) ? QVariant(static_cast<qint64>(admitNo))
                                                                                     : QVariant(admitNo);
        const double maximum = selectionNumber(st.value(5));
        // MO 450 with MM 600 gives 0.75.
        a.ratio = maximum == 0 ? 0 : selectionNumber(st.value(4)) / maximum;
        applicants.append(a);
    }
    // Ties on ratio fall to the name key and then to the id, so the order is fully fixed and equal
    // candidates always come out the same way.
    std::stable_sort(applicants.begin(), applicants.end(), [](const SelectionApplicant& x, const SelectionApplicant& y) {
        if (x.ratio != y.ratio) return x.ratio > y.ratio;
        const int byName = selectionNameKey(x.name).compare(selectionNameKey(y.name));
        if (byName != 0) return byName < 0;
        return x.id < y.id;
    });
    return applicants;
}

struct SelectionCategory {
    QString name;
    qint64 quota = 0;
};

class SelectionWriter {
public:
    // Both inserts are prepared once and reused, reset before each row.
    SelectionWriter(db::Database& db, QString college)
        : header_(db.prepare(QStringLiteral("INSERT INTO tmprp2 (RF,T1,T2,T3,T4,T5) VALUES (?,?,?,?,?,?)"))),
          detail_(db.prepare(QStringLiteral("INSERT INTO tmprp3 (RF,NO,NM,TN,AN) VALUES (?,?,?,?,?)"))),
          college_(std::move(college)) {}

    // row_ counts header rows from 1; every detail row carries the row_ of the latest header, so
    // details must follow the header they belong to.
    int header(const QString& course, const QString& category, qint64 seats, const QVariant& title) {
        ++row_;
        header_.reset();
        header_.bindAll({row_, college_, course, category, QString::number(seats), title});
        header_.run();
        return row_;
    }
    void detail(const SelectionApplicant& a) {
        detail_.reset();
        // A ratio of 0.756789 is written as 75.68.
        const double percentage = vb::Round(a.ratio * 100, 2);
        detail_.bindAll({row_, a.id, a.name, db::FieldText(QVariant(percentage), QString(), QString()), a.admitNumber});
        detail_.run();
    }

private:
    db::Statement header_;
    db::Statement detail_;
    QString college_;
    int row_ = 0;
};

}  // namespace

// The NOT makes the AdmType test true only for a non-empty, non-zero AdmType.
int CountAdmitted(db::Database& db, int admissionYear, int course, const QString& category) {
    const db::Narrowing admitted = AdmittedIn(admissionYear);
    return db
        .scalar(QStringLiteral("SELECT COUNT(ID) FROM Students WHERE Year(AdmitDate)=?") + admitted.sql +
                    QStringLiteral(" AND Core=? AND Category=? AND NOT ") + selectionYesNoFalse("AdmType") +
                    QStringLiteral(" AND ") + selectionYesNoFalse("Special"),
                QVariantList{admissionYear} + admitted.values + QVariantList{course, category})
        .toInt();
}

int SeatShare(const QVariant& collegeType) {
    // Empty or blank text is checked before any number is read, so it gives 50 and not the 100 of
    // type 0.
    if (collegeType.isNull() || collegeType.toString().trimmed().isEmpty()) return 50;
    const double type = selectionNumber(collegeType);
    if (type == 0) return 100;
    if (type == 1) return 80;
    return 50;
}

// Reads the courses, the seat share, the reservations and the ranked applicants first, then
// empties and refills the two work tables inside one transaction.
void BuildSelectionList(AppState& app) {
    db::Database& db = app.db();
    // The year is the leading four characters of gAcademicYear; text that is not a number there
    // gives 0.
    const int year = app.gAcademicYear.left(4).toInt();

    struct Course {
        int number = 0;
        qint64 intake = 0;
        QString name;
    };
    QVector<Course> courses;
    {
        const db::Narrowing admitted = AdmittedIn(year);
        // Only courses with students admitted in the year appear, once for each distinct intake
        // their Schemes rows hold.
        auto st = db.prepare(QStringLiteral(
                                 "SELECT DISTINCT Students.Core, Schemes.Intake, Schemes.Course FROM Students INNER JOIN "
                                 "Schemes ON Students.Core = Schemes.SCH WHERE Year(AdmitDate)=?") +
                             admitted.sql + QStringLiteral(" ORDER BY Core, Intake"));
        st.bindAll(QVariantList{year} + admitted.values);
        while (st.step()) courses.append({st.value(0).toInt(), st.value(1).toLongLong(), st.text(2)});
    }
    const int share = SeatShare(db.scalar(QStringLiteral("SELECT F24 FROM MSSysInfo WHERE ID=1")));
    QVector<std::pair<QString, double>> reservations;
    {
        // Categories come in descending Category_Code order; the first of them later takes
        // whatever part of the intake the others leave.
        auto st = db.prepare(QStringLiteral("SELECT Category_Name, Reservation FROM Category ORDER BY Category_Code DESC"));
        while (st.step()) reservations.append({st.text(0), selectionNumber(st.value(1))});
    }
    // The applicants are read once, before the transaction, and every course chooses from this
    // same ranked list.
    const QVector<SelectionApplicant> applicants = selectionApplicants(db, year);

    db::Transaction transaction(db);
    db.exec(QStringLiteral("DELETE FROM tmprp2"));
    db.exec(QStringLiteral("DELETE FROM tmprp3"));
    SelectionWriter writer(db, app.gCollegeName);
    // The set persists across courses, so a student listed under one course is passed over by the
    // non-General and balance selections of later courses.
    QSet<qint64> listed;  // the ids in tmprp3 so far, of every course
    // Walks the ranked list from the best applicant and stops after wanted takes; it returns how
    // many it took, which is fewer when the list runs out.
    const auto select = [&](qint64 wanted, const std::function<bool(const SelectionApplicant&)>& takes) {
        qint64 taken = 0;
        for (const SelectionApplicant& a : applicants) {
            if (taken >= wanted) break;
            if (!takes(a)) continue;
            writer.detail(a);
            listed.insert(a.id);
            ++taken;
        }
        return taken;
    };

    for (const Course& course : courses) {
        // An intake of 60 with a share of 80 gives 48 seats.
        const qint64 seats = static_cast<qint64>(vb::Round(course.intake * share / 100.0));
        QVector<SelectionCategory> categories;
        qint64 othersQuota = 0;
        for (int i = 0; i < reservations.size(); ++i) {
            // A reservation of 10 with 48 seats gives 4.8, rounded to 5.
            const qint64 quota = static_cast<qint64>(vb::Round(reservations[i].second / 100 * seats));
            categories.append({reservations[i].first, quota});
            if (i > 0) othersQuota += quota;
        }
        // The first category takes the intake less the quotas of all the others: intake 60 with 12
        // reserved elsewhere gives 48.
        if (!categories.isEmpty()) categories.first().quota = course.intake - othersQuota;

        qint64 listedCount = 0;
        for (const SelectionCategory& category : categories) {
            const qint64 open = category.quota - CountAdmitted(db, year, course.number, category.name);
            // The header is written even when no seat is open, carrying the open count, which may
            // be 0 or negative.
            writer.header(course.name, category.name, open, QStringLiteral("Student Selection List"));
            if (open <= 0) continue;
            // General takes any applicant, whether or not already listed; the other categories
            // skip listed ids and compare categories by the ASCII case-blind key.
            if (category.name == QLatin1String("General")) {
                listedCount += select(open, [](const SelectionApplicant&) { return true; });
            } else {
                const QString key = selectionNameKey(category.name);
                listedCount += select(open, [&](const SelectionApplicant& a) {
                    return !listed.contains(a.id) && selectionNameKey(a.category) == key;
                });
            }
        }
        // A balance row is added only when something was listed and the total differs from the
        // intake; a negative balance writes the header alone.
        if (listedCount > 0 && listedCount != course.intake) {
            const qint64 balance = course.intake - listedCount;
            writer.header(course.name, QStringLiteral("General (Balance Seats)"), balance, QVariant());
            if (balance > 0) select(balance, [&](const SelectionApplicant& a) { return !listed.contains(a.id); });
        }
    }
    // Nothing reaches the tables unless this commit runs; a throw before it leaves the transaction
    // uncommitted.
    transaction.commit();
}

}  // namespace admission
