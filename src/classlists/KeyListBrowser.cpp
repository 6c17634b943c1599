/*
 * Builds the browser's list, sex-filter and name-search queries from a BrowserChoice, turns a
 * query's result into display rows, and lists the admission years. In the admission-register view
 * a query reads Students alone; in the key-list view it reads Students joined to KeyList. Each
 * query function checks the choices its view needs before building anything and returns nullopt
 * when one is missing. Each chosen value is passed through BoundQuery::value rather than spliced
 * into the SQL text. BrowserRows reads columns by position, so it depends on both column lists
 * below keeping the same eight columns in the same order.
 */
#include "classlists/KeyListBrowser.h"

#include "classlists/ClassCodes.h"
#include "common/NameHelpers.h"
#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"

#include <QDate>

#include <limits>

namespace classlists {

namespace {

// Column order matters: BrowserRows reads sid, AdmitNo, Name, fName, DOB, Sex, COMB and Lang as
// positions 0 to 7, and kKeyListColumns must match it.
const QString kRegisterColumns = QStringLiteral("SELECT sid, AdmitNo, Name, fName, DOB, Sex, COMB, Lang FROM Students");
const QString kKeyListColumns = QStringLiteral(
    "SELECT Students.sid, Students.AdmitNo, Students.Name, Students.fName, Students.DOB, Students.Sex, "
    "Students.Comb, Students.Lang");
const QString kKeyListJoin = QStringLiteral(" FROM Students INNER JOIN KeyList ON Students.sid=KeyList.StudentID");

// Both must be set. An empty comb still counts as a choice, meaning the whole course.
bool courseChosen(const BrowserChoice& c) { return c.course.has_value() && c.comb.has_value(); }

// " AND Comb=?" with the combination, or " AND Core=?" with the course for "-".
void addCourseCondition(BoundQuery& q, const BrowserChoice& c, const QString& prefix) {
    // Dereferences comb and course without checking them, so every caller first passes
    // courseChosen. For example, comb "" and course 3 with prefix "Students." add " AND
    // Students.Core=" bound to 3.
    if (!c.comb->isEmpty()) q.add(QStringLiteral(" AND ") + prefix + QStringLiteral("Comb=")).value(*c.comb);
    else q.add(QStringLiteral(" AND ") + prefix + QStringLiteral("Core=")).value(*c.course);
}

// The leading number of the listed year text, as a 64-bit integer, so AddAdmissionYear receives a
// number rather than text.
QVariant yearValue(const QString& year) { return static_cast<qint64>(vb::Val(year)); }

}  // namespace

std::optional<BoundQuery> KeyListQuery(const BrowserChoice& c) {
    // The course check comes first in every view; the view's own year and class checks follow.
    if (!courseChosen(c)) return std::nullopt;
    if (c.view == BrowserView::AdmissionRegister) {
        if (c.admissionYear.isEmpty()) return std::nullopt;
        BoundQuery q(kRegisterColumns + QStringLiteral(" WHERE "));
        // The query ends in " WHERE ", so AddAdmissionYear supplies the first condition; every
        // later condition starts with " AND ".
        AddAdmissionYear(q, yearValue(c.admissionYear));
        addCourseCondition(q, c, QString());
        // ext narrows the list to the chosen register.
        q.add(QStringLiteral(" AND ext=")).value(c.ext);
        // With birth-date sorting, students born on the same day stay in name order.
        q.add(c.sortByBirthDate ? QStringLiteral(" ORDER BY DOB, Name, fName") : QStringLiteral(" ORDER BY Name, fName"));
        return q;
    }
    // The key-list view needs both the academic year and the class; the admission year is ignored
    // here.
    if (c.academicYear.isEmpty() || c.classCode.isEmpty()) return std::nullopt;
    BoundQuery q(kKeyListColumns + kKeyListJoin + QStringLiteral(" WHERE KeyList.cClass="));
    q.value(c.classCode).add(QStringLiteral(" AND KeyList.AcYear=")).value(c.academicYear);
    addCourseCondition(q, c, QStringLiteral("Students."));
    q.add(QStringLiteral(" AND Students.ext=")).value(c.ext);
    // Key-list rows follow roll numbers; birth-date sorting puts DOB first and uses roll number to
    // break ties.
    q.add(c.sortByBirthDate ? QStringLiteral(" ORDER BY Students.DOB, KeyList.RollNo")
                            : QStringLiteral(" ORDER BY KeyList.RollNo"));
    return q;
}

std::optional<BoundQuery> SexFilterQuery(const BrowserChoice& c, bool boys) {
    if (!courseChosen(c)) return std::nullopt;
    // Sex 1 means a boy, matching the "Boy" test in BrowserRows; 0 selects girls.
    const int sex = boys ? 1 : 0;
    if (c.view == BrowserView::AdmissionRegister) {
        if (c.admissionYear.isEmpty()) return std::nullopt;
        BoundQuery q(kRegisterColumns + QStringLiteral(" WHERE "));
        // No ext condition is added, so students of that year in every register are listed.
        AddAdmissionYear(q, yearValue(c.admissionYear)).add(QStringLiteral(" AND Sex=")).value(sex);
        addCourseCondition(q, c, QString());
        q.add(QStringLiteral(" ORDER BY Name, fName"));
        return q;
    }
    // The class is not required: the filter spans every class of the year, ordered by class and
    // then roll number.
    if (c.academicYear.isEmpty()) return std::nullopt;
    BoundQuery q(kKeyListColumns + kKeyListJoin + QStringLiteral(" WHERE KeyList.AcYear="));
    q.value(c.academicYear).add(QStringLiteral(" AND Students.Sex=")).value(sex);
    addCourseCondition(q, c, QStringLiteral("Students."));
    q.add(QStringLiteral(" ORDER BY KeyList.cClass, KeyList.RollNo"));
    return q;
}

std::optional<BoundQuery> NameSearchQuery(const BrowserChoice& c, const QString& pattern, bool wholeRegister) {
    if (!courseChosen(c)) return std::nullopt;
    if (c.view == BrowserView::AdmissionRegister) {
        BoundQuery q(kRegisterColumns);
        // A whole-register search drops the admission-year condition and needs no year at all;
        // otherwise the year is required.
        if (wholeRegister) {
            q.add(QStringLiteral(" WHERE Name LIKE ")).value(pattern);
        } else {
            if (c.admissionYear.isEmpty()) return std::nullopt;
            AddAdmissionYear(q.add(QStringLiteral(" WHERE ")), yearValue(c.admissionYear));
            q.add(QStringLiteral(" AND Name LIKE ")).value(pattern);
        }
        addCourseCondition(q, c, QString());
        q.add(QStringLiteral(" ORDER BY Name, fName"));
        return q;
    }
    // In the key-list view the academic year is always needed; only the class is dropped for a
    // whole-register search.
    if (c.academicYear.isEmpty() || (!wholeRegister && c.classCode.isEmpty())) return std::nullopt;
    BoundQuery q(kKeyListColumns + kKeyListJoin + QStringLiteral(" WHERE KeyList.AcYear="));
    q.value(c.academicYear);
    if (!wholeRegister) q.add(QStringLiteral(" AND KeyList.cClass=")).value(c.classCode);
    q.add(QStringLiteral(" AND Students.Name LIKE ")).value(pattern);
    addCourseCondition(q, c, QStringLiteral("Students."));
    q.add(QStringLiteral(" ORDER BY KeyList.RollNo, Students.Name, Students.fName"));
    return q;
}

QVector<BrowserRow> BrowserRows(db::Database& db, const BoundQuery& query) {
    db::Statement s = query.prepare(db);
    QVector<BrowserRow> rows;
    while (s.step()) {
        BrowserRow row;
        const qint64 sid = s.value(0).toLongLong();
        // An sid below 0 or beyond the 32-bit range is stored as 0 rather than truncated.
        row.sid = sid >= 0 && sid <= std::numeric_limits<qint32>::max() ? static_cast<qint32>(sid) : 0;
        const QString admitNo = s.text(1);
        const QString name = s.text(2);
        QString dob;
        if (!s.isNull(4)) {
            // Only the first ten characters are parsed, so a stored value like "2001-05-14
            // 00:00:00" still gives a date, shown as "14-May-01". Text that does not parse leaves
            // the cell blank.
            const QDate d = QDate::fromString(s.text(4).left(10), Qt::ISODate);
            if (d.isValid()) dob = vb::FormatDate(d, u"dd-MMM-yy");
        }
        // Cells in order: the 1-based row position padded to three digits (the seventh row gives
        // "007"), admission number or "-", name or "-", father, birth date, "Boy" only for a
        // non-NULL 1 (otherwise "Girl"), languages and combination joined by a comma, and an empty
        // eighth cell.
        row.cells = {ZeroPadded(rows.size() + 1, 3),
                     admitNo.isEmpty() ? QStringLiteral("-") : admitNo,
                     ProperCase(name.isEmpty() ? QStringLiteral("-") : name),
                     s.isNull(3) ? QString() : ProperCase(s.text(3)),
                     dob,
                     s.value(5).toLongLong() == 1 && !s.isNull(5) ? QStringLiteral("Boy") : QStringLiteral("Girl"),
                     s.text(7) + u',' + s.text(6),
                     QString()};
        rows.push_back(std::move(row));
    }
    return rows;
}

// Distinct years in ascending order; students with no admission date add no entry.
QStringList AdmissionYears(db::Database& db) {
    QStringList years;
    db::Statement s = db.prepare(QStringLiteral(
        "SELECT DISTINCT Year(AdmitDate) FROM Students WHERE Year(AdmitDate) IS NOT NULL ORDER BY Year(AdmitDate)"));
    while (s.step()) years << s.text(0);
    return years;
}

}  // namespace classlists
