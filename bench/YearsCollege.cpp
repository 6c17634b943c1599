/*
 * Builds a college spanning several admission years in a template copy, all in one transaction. It
 * replaces the schemes and adds each year's admissions, then the class lists of every academic
 * year. Next come the current year's annual marks, monthly attendance and maxima, and finally
 * transfer certificates. The order matters: the current-year records are selected from KeyList
 * joined with Students, so they find rows only after addStudents and addClassLists have run. Every
 * step computes student ids the same way from the year and serial, so those formulas must agree.
 */
#include "YearsCollege.h"

#include "BenchDatabase.h"

#include "admission/AdmissionNumber.h"
#include "common/AcademicYear.h"
#include "platform/db/Database.h"

namespace benchdb {

namespace {

const char* const kCategories[] = {"SC", "ST", "I", "IIA", "IIB", "IIIA", "IIIB", "General", "GM"};
// Picked by i modulo the array length, so three of every six students are Hindu.
const char* const kReligions[] = {"Hindu", "Hindu", "Hindu", "Muslim", "Christian", "Jain"};
const char* const kCastes[] = {"Vokkaliga", "Korag", "Lingayat", "Brahmin"};
const char* const kSections = "ABCD";
// The months of the current year's attendance, June to March.
const int kMonths[] = {2506, 2507, 2508, 2509, 2510, 2511, 2512, 2601, 2602, 2603};

// The subject codes of a course: the two languages and the four core subjects.
QStringList subjectCodes(int course) {
    // The first two characters of kLanguages and the next two are the language codes. The
    // combination adds four two-character codes, so course 3 adds 28, 29, 30 and 32.
    QStringList codes{kLanguages.left(2), kLanguages.mid(2, 2)};
    const QString comb = CourseCombination(course);
    for (int p = 0; p < 8; p += 2) codes << comb.mid(p, 2);
    return codes;
}

void addStudents(db::Database& db, int firstYear, int lastYear) {
    db::Statement student = db.prepare(QStringLiteral(
        "INSERT INTO Students (ID, sid, AdmitNo, slno, AdmitDate, AdmitClass, RegNo, ext, Name, Hesaru, Sex, DOB, "
        "Category, Religion, Caste, Core, Comb, Lang, fName, mName, pAdd, pDist, pTaluk, pPhone, MO, MM, feecode) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'MOTHER', 'MAIN ROAD', 'CHIKMAGALUR', "
        "'TARIKERE', ?, ?, 600, 1)"));
    const QString hesaru = QString::fromLatin1("\xAB\xC9\xB8\xC0g\xC0\xC4");
    for (int year = firstYear; year <= lastYear; ++year) {
        for (int i = 1; i <= kAdmissionsPerYear; ++i) {
            // Ids run on across years: the i-th admission of the second year gets
            // kAdmissionsPerYear + i.
            const int id = (year - firstYear) * kAdmissionsPerYear + i;
            // Admissions past kRegularPerYear are marked ext and numbered again from 1.
            const int ext = i > kRegularPerYear ? 1 : 0;
            const int serial = ext ? i - kRegularPerYear : i;
            // The course cycles 2, 3, 1 for i = 1, 2, 3.
            const int course = 1 + i % 3;
            // The bound values follow the column list. The name number (i * 7919) mod 1500 stays
            // below 1500; i = 1 gives STUDENT 419. The birth year is sixteen before admission, and
            // the last value lies between 200 and 599.
            student.reset();
            // Names repeat within a year, as they do in a register.
            student.bindAll({id, id, admission::AdmissionNumberText(serial, year), serial,
                             QStringLiteral("%1-06-%2").arg(year).arg(1 + i % 28, 2, 10, QChar(u'0')),
                             i % 9 == 0 ? QStringLiteral("2") : QStringLiteral("1"),
                             QStringLiteral("PU77%1%2").arg(year).arg(serial, 4, 10, QChar(u'0')), ext,
                             QStringLiteral("STUDENT %1").arg((i * 7919) % 1500), hesaru, i % 2,
                             QStringLiteral("%1-%2-%3").arg(year - 16).arg(1 + i % 12, 2, 10, QChar(u'0')).arg(1 + i % 28, 2, 10, QChar(u'0')),
                             QString::fromLatin1(kCategories[i % 9]), QString::fromLatin1(kReligions[i % 6]),
                             QString::fromLatin1(kCastes[i % 4]), course, CourseCombination(course), kLanguages,
                             QStringLiteral("FATHER %1").arg(i % 97), QStringLiteral("94480%1").arg(i, 5, 10, QChar(u'0')),
                             200 + (i * 37) % 400});
            student.run();
        }
    }
}

// The class lists of every academic year: the regular admissions of the year in the first-year
// classes, those of the year before in the second-year classes, roll numbers in register order.
void addClassLists(db::Database& db, int firstYear, int lastYear) {
    db::Statement key = db.prepare(QStringLiteral(
        "INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo, Status) VALUES (?, ?, ?, ?, 'Admitted')"));
    for (int year = firstYear; year <= lastYear; ++year) {
        for (int studyYear = 1; studyYear <= 2; ++studyYear) {
            // This is the admission year of the students in the list: second-year classes in year
            // Y hold the admissions of Y - 1. Years before firstYear are skipped, so the first
            // year has only first-year classes.
            const int admitted = year - studyYear + 1;
            if (admitted < firstYear) continue;
            // Only regular admissions are placed in classes.
            for (int i = 1; i <= kRegularPerYear; ++i) {
                const int id = (admitted - firstYear) * kAdmissionsPerYear + i;
                // The section comes from i mod 4 and the roll from (i - 1) / 4 + 1. So i = 1 is
                // 1-B roll 1, i = 4 is 1-A roll 1 and i = 5 is 1-B roll 2, which keeps rolls in
                // register order within a section.
                key.reset();
                key.bindAll({DefaultAcademicYear(year), id,
                             QStringLiteral("%1-%2").arg(studyYear).arg(QChar::fromLatin1(kSections[i % 4])), (i - 1) / 4 + 1});
                key.run();
            }
        }
    }
}

// The current year's marks of the annual examination and its months of attendance, with the
// maxima of every class and course.
void addCurrentYearRecords(db::Database& db) {
    const QVariantList year{kCurrentAcademicYear};
    // Writes one annual row per current-year KeyList entry, with marks derived from StudentID;
    // StudentID 100 gets s1 = 50. s14 to s16 are set only for science students, because a CASE
    // without ELSE leaves them NULL otherwise. s13 is always NULL.
    db.exec(QStringLiteral(
                "INSERT INTO iao (AccYear, cClass, StudentID, ma, Item, s1, s2, s3, s4, s5, s6, s13, s14, s15, s16) "
                "SELECT k.AcYear, k.cClass, k.StudentID, 1, 6, 20 + k.StudentID % 70, 25 + k.StudentID % 60, "
                "30 + k.StudentID % 50, 15 + k.StudentID % 55, 35 + k.StudentID % 35, 40 + k.StudentID % 30, "
                "CASE WHEN s.Core = 3 THEN NULL END, CASE WHEN s.Core = 3 THEN 10 + k.StudentID % 20 END, "
                "CASE WHEN s.Core = 3 THEN 12 + k.StudentID % 18 END, CASE WHEN s.Core = 3 THEN 14 + k.StudentID % 16 END "
                "FROM KeyList k INNER JOIN Students s ON s.ID = k.StudentID WHERE k.AcYear = ?"),
            year);
    // Writes one row per month per student, with ma 0 and the month value as Item.
    for (int month : kMonths)
        db.exec(QStringLiteral(
                    "INSERT INTO iao (AccYear, cClass, StudentID, ma, Item, s1, s2, s3, s4, s5, s6, s13, s14, s15, s16) "
                    "SELECT AcYear, cClass, StudentID, 0, ?, StudentID % 40, 31, 30, StudentID % 37, 29, 28, 15, 14, 13, 12 "
                    "FROM KeyList WHERE AcYear = ?"),
                {month, kCurrentAcademicYear});
    db::Statement maximum = db.prepare(QStringLiteral(
        "INSERT INTO iam (AccYear, cClass, Course, SubCode, Item, ma, MX, MXL) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    db::Statement classes = db.prepare(QStringLiteral("SELECT DISTINCT cClass FROM KeyList WHERE AcYear = ? ORDER BY cClass"));
    classes.bind(1, kCurrentAcademicYear);
    // Writes maxima for each class on the current key list, for all three courses and each of
    // their six subject codes.
    while (classes.step()) {
        const QString cls = classes.text(0);
        for (int course = 1; course <= 3; ++course) {
            for (const QString& code : subjectCodes(course)) {
                // Science subjects other than 28 and the language codes are lab subjects. They get
                // an annual maximum of 70 with 30 practical, and other subjects get 100 with no
                // practical. Monthly maxima are 40, with 20 practical for lab subjects.
                const bool lab = course == 3 && code != u"28" && !kLanguages.contains(code);
                maximum.reset();
                maximum.bindAll({kCurrentAcademicYear, cls, course, code, 6, 1, lab ? QStringLiteral("70") : QStringLiteral("100"),
                                 lab ? QVariant(QStringLiteral("30")) : QVariant()});
                maximum.run();
                for (int month : kMonths) {
                    maximum.reset();
                    maximum.bindAll({kCurrentAcademicYear, cls, course, code, month, 0, QStringLiteral("40"),
                                     lab ? QVariant(QStringLiteral("20")) : QVariant()});
                    maximum.run();
                }
            }
        }
    }
}

// Transfer certificates of current-year regular admissions from serial kFirstCertified on.
void addCertificates(db::Database& db, int firstYear) {
    db::Statement tc = db.prepare(QStringLiteral(
        "INSERT INTO regTC (TCNo, StudentID, slno, fld1, fld2, fld4, fld7, fld12, fld13, fld14, fld15, fld16, fld17, ext) "
        "VALUES (?, ?, ?, 'CR', 'First PUC', 'Yes', ?, '2026-03-31', '2026-04-02', '2026-04-02', 'Good', 'Paid', "
        "'- No -', 0)"));
    // Certificates go to the current admission year's regular serials from kFirstCertified to
    // kRegularPerYear. TCNo is the serial padded to four digits and then the academic year, so
    // serial 7 gives 0007/ followed by the year.
    for (int i = kFirstCertified; i <= kRegularPerYear; ++i) {
        const int id = (kCurrentAdmissionYear - firstYear) * kAdmissionsPerYear + i;
        tc.reset();
        tc.bindAll({QStringLiteral("%1/%2").arg(i, 4, 10, QChar(u'0')).arg(kCurrentAcademicYear), id, i,
                    QStringLiteral("%1-06-01").arg(kCurrentAdmissionYear)});
        tc.run();
    }
}

}  // namespace

QString CourseCombination(int course) {
    // Any course other than 1 or 2, including 0, gets the science combination.
    switch (course) {
    case 1:
        return QStringLiteral("05061112");
    case 2:
        return QStringLiteral("06212223");
    default:
        return QStringLiteral("28293032");
    }
}

void MakeYearsCollege(const QString& path, int years) {
    // years = 1 makes only the current admission year; years = 3 adds the two years before it.
    const int firstYear = kCurrentAdmissionYear - years + 1;
    auto db = OpenTemplateCopy(path);
    db::Transaction tx(*db);
    // The template's schemes are replaced so that each course's code is the one CourseCombination
    // gives and addStudents writes.
    db->execScript(QStringLiteral(
        "DELETE FROM Schemes;"
        "INSERT INTO Schemes (Course, SCH, Code, Com, Intake) VALUES ('Arts', 1, '05061112', 'HEPS', 700),"
        " ('Commerce', 2, '06212223', 'EBAS', 700), ('Science', 3, '28293032', 'PCMB', 700);"));
    addStudents(*db, firstYear, kCurrentAdmissionYear);
    addClassLists(*db, firstYear, kCurrentAdmissionYear);
    addCurrentYearRecords(*db);
    addCertificates(*db, firstYear);
    tx.commit();
}

}  // namespace benchdb
