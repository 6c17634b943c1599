/*
 * Builds the attendance reports and the attendance text messages from the students' figures in iao
 * and the held counts in iam. The class report fills tmprp1 with one row per student and tmprp2
 * with one heading row per class, linked by the group number RF. The subject report fills the same
 * tables with one heading and the students of one subject, and both builds first clear the tables
 * inside a transaction. QueueAttendanceTexts runs the class build without headings, keeps the
 * per-student figures it returns and queues a message for each chosen student.
 */
#include "attendance/AttendanceReport.h"

#include "common/MarkHelpers.h"
#include "messaging/ContactInfo.h"
#include "messaging/Outbox.h"
#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"

#include <QHash>

namespace attendance {

namespace {

const QString kAllClasses = QStringLiteral("All");

// One Subjects row: whether it exists, its short name and whether it has a practical part.
struct SubjectRow {
    bool found = false;
    QString ini;
    bool lab = false;
};

// The Subjects rows read so far, by code.
class SubjectRows {
public:
    // Each code is looked up once per instance. A missing code is cached too, with found false, so
    // it is not queried again.
    explicit SubjectRows(db::Database& cn) : st_(cn.prepare(QStringLiteral("SELECT Ini, Lab FROM Subjects WHERE Code=? LIMIT 1"))) {}
    SubjectRow get(const QString& code) {
        const auto found = rows_.constFind(code);
        if (found != rows_.cend()) return *found;
        SubjectRow row;
        st_.reset();
        st_.bind(1, code);
        if (st_.step()) row = {true, st_.text(0), st_.value(1).toInt() != 0};
        rows_.insert(code, row);
        return row;
    }

private:
    db::Statement st_;
    QHash<QString, SubjectRow> rows_;
};

// The held counts of one subject for a class and item: mx for theory, mxl for practical, plus the
// subject's Lab flag.
struct Maxima {
    bool found = false;
    QString mx;
    bool lab = false;
    QString mxl;
};

QString percentText(int percent) { return QString::number(percent); }

// The tmprp1 columns of subject column k: attended, percentage and (core subjects) practical.
int attendedColumn(int k) { return k <= 2 ? 2 * k - 1 : 2 + 3 * (k - 2); }

const char* const kIaoColumns[] = {"", "s1", "s2", "s3", "s4", "s5", "s6"};
const char* const kIaoPractical[] = {"", "", "", "s13", "s14", "s15", "s16"};

QString headerTitle(const ReportChoice& choice) { return AttendanceTitle(choice.threshold, choice.monthText); }

}  // namespace

std::vector<ListItem> ReportMonthItems(db::Database& cn, const QString& year, int course, const QString& classText) {
    QString sql = QStringLiteral(
        "SELECT DISTINCT iao.Item FROM (KeyList INNER JOIN Students ON KeyList.StudentID = Students.sid) "
        "INNER JOIN iao ON (iao.AccYear = KeyList.AcYear) AND (KeyList.StudentID = iao.StudentID) "
        "WHERE KeyList.AcYear=? AND iao.ma=0");
    QVariantList values{year};
    // Course 0 reads every course. A class filter is added only when a course is chosen and the
    // class is not "All".
    if (course != 0) {
        sql += QStringLiteral(" AND Students.Core=?");
        values << course;
        if (classText != kAllClasses) {
            sql += QStringLiteral(" AND KeyList.cClass=?");
            values << classText;
        }
    }
    // The CAST orders items numerically, so 10 follows 9 rather than 1.
    sql += QStringLiteral(" ORDER BY CAST(iao.Item AS INTEGER)");
    db::Statement st = cn.prepare(sql);
    st.bindAll(values);
    std::vector<ListItem> items;
    while (st.step()) {
        const int code = st.value(0).toInt();
        items.push_back({MonthItemText(code), code});
    }
    return items;
}

int AttendancePercent(double attended, double held) {
    // No lessons held gives 0 instead of a division; 17 attended of 20 held gives 85.
    if (held == 0) return 0;
    return static_cast<int>(vb::Round(attended / held * 100.0));
}

qint16 TextWholeNumber(QString& text) {
    if (text.isEmpty()) return 0;
    // Cuts at the first dot when a dot appears after the first character, which changes the
    // caller's text: "12.75" becomes "12" and gives 12.
    if (text.indexOf(u'.', 1) > 0) text.truncate(text.indexOf(u'.'));
    return vb::CInt(vb::Val(text));
}

QString AttendanceTitle(int threshold, const QString& monthText) {
    // A threshold of 75 with month text "March" gives "Attendance Shortage (Below 75%) - March".
    if (threshold < 1) return QStringLiteral("Attendance Report - ") + monthText;
    return QStringLiteral("Attendance Shortage (Below %1%) - ").arg(threshold) + monthText;
}

BuildOutcome BuildClassAttendance(db::Database& cn, const ReportChoice& choice, bool buildOnly,
                                  std::vector<StudentFigures>* students) {
    // Skipped leaves tmprp1 and tmprp2 untouched. "All" takes the classes in choice.classList,
    // each as a group of its own.
    if (choice.classText.isEmpty() || choice.month == 0 || choice.course == 0) return BuildOutcome::Skipped;
    const QStringList classes = choice.classText == kAllClasses ? choice.classList : QStringList{choice.classText};

    db::Transaction tx(cn);
    cn.exec(QStringLiteral("DELETE FROM tmprp1"));
    cn.exec(QStringLiteral("DELETE FROM tmprp2"));
    SubjectRows subjects(cn);
    db::Statement data = cn.prepare(QStringLiteral(
        "SELECT KeyList.RollNo, Students.Name, Students.Lang, Students.Comb, Students.pPhone, Students.sid, "
        "iao.s1, iao.s2, iao.s3, iao.s4, iao.s5, iao.s6, iao.s13, iao.s14, iao.s15, iao.s16 "
        "FROM (KeyList INNER JOIN Students ON KeyList.StudentID = Students.sid) INNER JOIN iao ON "
        "(iao.AccYear = KeyList.AcYear) AND (KeyList.StudentID = iao.StudentID) "
        "WHERE Students.Core=? AND KeyList.cClass=? AND KeyList.AcYear=? AND iao.Item=? AND iao.ma=0 "
        "ORDER BY KeyList.RollNo"));
    db::Statement maxima = cn.prepare(QStringLiteral(
        "SELECT iam.MX, Subjects.Lab, iam.MXL FROM iam INNER JOIN Subjects ON iam.SubCode = Subjects.Code "
        "WHERE iam.AccYear=? AND iam.cClass=? AND iam.Course=? AND iam.SubCode=? AND iam.Item=? AND iam.ma=0 "
        "LIMIT 1"));
    QStringList fCols, fMarks;
    for (int f = 1; f <= 16; ++f) {
        fCols << QStringLiteral("F%1").arg(f);
        fMarks << QStringLiteral("?");
    }
    db::Statement addStudent = cn.prepare(
        QStringLiteral("INSERT INTO tmprp1 (RF, NO, NM, TN, AN, %1) VALUES (?, ?, ?, ?, ?, %2)")
            .arg(fCols.join(u','), fMarks.join(u',')));
    db::Statement addHeader = cn.prepare(QStringLiteral(
        "INSERT INTO tmprp2 (RF, T1, T2, T3, T4, SL1, SL2, SL3, SL4, SL5, SL6, SL7, SL8, SL9, SL10, "
        "M1, M2, M3, M4, M5, M6) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));

    // RF group numbers start at 1 and rise by one per class in list order, whether or not the
    // class has students.
    int group = 1;
    for (const QString& cls : classes) {
        // Cached per class, because the maxima query is keyed on the class.
        QHash<QString, Maxima> classMaxima;
        auto maximaOf = [&](const QString& code) {
            const auto found = classMaxima.constFind(code);
            if (found != classMaxima.cend()) return *found;
            Maxima m;
            maxima.reset();
            maxima.bindAll({choice.year, cls, choice.course, code, choice.month});
            if (maxima.step()) m = {true, maxima.text(0), maxima.value(1).toInt() != 0, maxima.text(2)};
            classMaxima.insert(code, m);
            return m;
        };

        // Index 0 is unused, so indexes match SL1..SL10 and M1..M6. Headings come only from the
        // first student of a class and are set only when buildOnly is false.
        std::array<QString, 11> headings;  // SL1..SL10
        headings[1] = QStringLiteral("LNG 1");
        headings[2] = QStringLiteral("LNG 2");
        std::array<QString, 7> held;  // M1..M6
        bool first = true;
        data.reset();
        data.bindAll({choice.course, cls, choice.year, choice.month});
        while (data.step()) {
            StudentFigures s;
            s.rollNo = data.text(0);
            s.name = data.text(1);
            s.codes = data.text(2) + data.text(3);
            s.phone = data.text(4).isEmpty() ? QStringLiteral("-") : data.text(4);
            s.sid = data.value(5).toLongLong();
            if (first && !buildOnly) {
                for (int j = 1; j <= 4; ++j) {
                    // j=1 reads the code at offset 4, the third subject, so its theory heading
                    // lands in SL3 and a practical one in SL4; j=4 reaches SL9 and SL10.
                    const SubjectRow subject = subjects.get(s.codes.mid(2 * (j + 2) - 2, 2));
                    if (!subject.found) continue;
                    headings[1 + 2 * j] = QStringLiteral("T\r\n") + subject.ini;
                    if (subject.lab) headings[2 + 2 * j] = QStringLiteral("L\r\n") + subject.ini;
                }
            }
            first = false;

            std::array<QVariant, 17> f;  // F1..F16, Null where nothing is written
            for (int k = 1; k <= 6; ++k) {
                const Maxima m = maximaOf(s.codes.mid(2 * k - 2, 2));
                if (!m.found) continue;
                // attendedColumn gives F1 for k=1, F3 for k=2, then F5, F8, F11 and F14. The first
                // two subjects take two columns (attended, percent) and the rest three, with
                // practical last, ending at F16.
                const int at = attendedColumn(k);
                // An empty MX writes nothing for the theory part, so those F columns stay empty;
                // an empty attended value writes "-" in both columns.
                if (!m.mx.isEmpty()) {
                    held[k] = m.mx;
                    // Row columns 6 to 11 are s1..s6, so 5 + k picks subject k's attended count,
                    // while 9 + k picks s13..s16 for k from 3 to 6.
                    const QString value = data.text(5 + k);
                    if (value.isEmpty()) {
                        f[at] = QStringLiteral("-");
                        f[at + 1] = QStringLiteral("-");
                    } else {
                        const double heldCount = vb::Val(m.mx);
                        s.theory[k] = {true, AttendancePercent(vb::Val(value), heldCount), heldCount > 0};
                        f[at] = value;
                        f[at + 1] = percentText(s.theory[k].percent);
                    }
                }
                // Only subjects 3 to 6 have a practical part; s.lab marks it even when the figure
                // is "-".
                if (k >= 3 && m.lab) {
                    s.lab[k] = true;
                    const QString value = data.text(9 + k);
                    if (value.isEmpty() || m.mxl.isEmpty()) {
                        f[at + 2] = QStringLiteral("-");
                    } else {
                        const double heldCount = vb::Val(m.mxl);
                        s.practical[k] = {true, AttendancePercent(vb::Val(value), heldCount), heldCount > 0};
                        f[at + 2] = percentText(s.practical[k].percent);
                    }
                }
            }
            addStudent.reset();
            addStudent.bindAll({group, data.value(0), s.name, s.phone, s.sid});
            // Placeholders 1 to 5 take RF, NO, NM, TN and AN, so F1..F16 bind at 6 to 21; an unset
            // entry binds as an empty QVariant.
            for (int n = 1; n <= 16; ++n) addStudent.bind(5 + n, f[n]);
            addStudent.run();
            if (students) students->push_back(std::move(s));
        }

        if (!buildOnly) {
            QVariantList values{group, choice.collegeName + QStringLiteral(", ") + choice.collegePlace,
                                choice.collegeAddress, headerTitle(choice),
                                choice.courseText + QStringLiteral(" - ") + cls};
            for (int n = 1; n <= 10; ++n) values << (headings[n].isEmpty() ? QVariant() : QVariant(headings[n]));
            for (int k = 1; k <= 6; ++k) values << (held[k].isEmpty() ? QVariant() : QVariant(held[k]));
            addHeader.reset();
            addHeader.bindAll(values).run();
        }
        ++group;
    }
    tx.commit();
    return BuildOutcome::Built;
}

BuildOutcome BuildSubjectAttendance(db::Database& cn, const ReportChoice& choice) {
    if (choice.month == 0 || !choice.classChosen || choice.subjectItem.isEmpty()) return BuildOutcome::Skipped;
    const QString code = SubjectCodeOf(choice.subjectItem);
    // Language subjects match Lang starting or ending with the code. Combination subjects match
    // Comb with the code at the start, after two characters, two before the end or at the end.
    const QString takes =
        choice.language ? QStringLiteral("(Students.Lang LIKE ?6 OR Students.Lang LIKE ?7)")
                        : QStringLiteral("(Students.Comb LIKE ?6 OR Students.Comb LIKE ?8 OR Students.Comb LIKE ?9 "
                                         "OR Students.Comb LIKE ?7)");
    db::Statement data = cn.prepare(
        QStringLiteral("SELECT Students.sid, KeyList.RollNo, Students.Name, %1 AS SB, iao.s1, iao.s2, iao.s3, "
                       "iao.s4, iao.s5, iao.s6 FROM (Students INNER JOIN KeyList ON Students.sid = KeyList.StudentID) "
                       "INNER JOIN iao ON (KeyList.cClass = iao.cClass) AND (KeyList.StudentID = iao.StudentID) AND "
                       "(KeyList.AcYear = iao.AccYear) WHERE iao.Item=?1 AND Students.Core=?2 AND KeyList.AcYear=?3 "
                       "AND KeyList.cClass=?4 AND iao.ma=?5 AND %2 ORDER BY KeyList.RollNo")
            .arg(choice.language ? QStringLiteral("Students.Lang") : QStringLiteral("Students.Comb"), takes));
    // ?5 is ma = 0, and ?6 and ?7 are code% and %code; for combinations, ?8 and ?9 add __code% and
    // %code__.
    data.bindAll({choice.month, choice.course, choice.year, choice.classText, 0, code + u'%', u'%' + code});
    if (!choice.language) data.bind(8, QStringLiteral("__") + code + u'%').bind(9, u'%' + code + QStringLiteral("__"));
    // The first row is read before the tables are cleared, so NoData leaves the previous report in
    // place; the do loop then handles that row.
    if (!data.step()) return BuildOutcome::NoData;

    db::Transaction tx(cn);
    cn.exec(QStringLiteral("DELETE FROM tmprp1"));
    cn.exec(QStringLiteral("DELETE FROM tmprp2"));
    QVariant mx;
    db::Statement maxima = cn.prepare(QStringLiteral("SELECT MX FROM iam WHERE Course=? AND AccYear=? AND cClass=? "
                                                     "AND SubCode=? AND Item=? AND ma=0 LIMIT 1"));
    maxima.bindAll({choice.course, choice.year, choice.classText, code, choice.month});
    if (maxima.step()) mx = maxima.value(0);
    // Without a maxima row the held text is empty, so the heading shows "-" and every percent is
    // 0.
    const QString heldText = mx.toString();
    const double held = vb::Val(heldText);
    cn.exec(QStringLiteral("INSERT INTO tmprp2 (RF, T1, T2, T3, T4, T5, M1) VALUES (1, ?, ?, ?, ?, ?, ?)"),
            {choice.collegeName + QStringLiteral(", ") + choice.collegePlace, choice.collegeAddress,
             headerTitle(choice), choice.courseText + QStringLiteral(" - ") + choice.classText,
             QStringLiteral("Subject: ") + choice.subjectItem, heldText.isEmpty() ? QStringLiteral("-") : heldText});

    db::Statement add = cn.prepare(QStringLiteral("INSERT INTO tmprp1 (RF, NO, NM, AN, F1, F2) VALUES (1, ?, ?, ?, ?, ?)"));
    do {
        // CodeIndex's result, plus 2 for a combination subject, selects s1..s6 at row column 3 +
        // column; a result outside 1..6 counts as 0 attended.
        const int column = CodeIndex(code, data.text(3)) + (choice.language ? 0 : 2);
        const double attended = column >= 1 && column <= 6 ? vb::Val(data.text(3 + column)) : 0.0;
        const int percent = attended != 0 && held != 0 ? AttendancePercent(attended, held) : 0;
        // With a threshold, a student at or above it is left out. continue goes to the while test,
        // so the next row is still read.
        if (choice.threshold >= 1 && percent >= choice.threshold) continue;
        add.reset();
        add.bindAll({data.value(1), data.text(2), data.value(0), vb::CStr(attended), percent}).run();
    } while (data.step());
    tx.commit();
    return BuildOutcome::Built;
}

bool BelowThreshold(const StudentFigures& student, int threshold) {
    // A part counts only when it has a figure and more than 0 lessons held, and one such part
    // under the threshold is enough.
    for (int k = 1; k <= 6; ++k) {
        for (const PartFigure& part : {student.theory[k], student.practical[k]})
            if (part.present && part.heldAboveZero && part.percent < threshold) return true;
    }
    return false;
}

QString AttendanceText(db::Database& cn, const StudentFigures& student, int threshold, const QString& percentText,
                       const QString& monthText, const QString& collegeName, const QString& collegePlace) {
    QString text = threshold >= 1 ? QStringLiteral("Atnd Shrtg (>") + percentText + QStringLiteral(") of ")
                                  : QStringLiteral("Atnd Rep of ");
    // Lines are separated by '\r': the heading with the month, the name, one line per subject
    // found, then college and place, such as "ENG-T:80" or "PHY-T:70,L:-" when the practical has
    // no figure.
    text += monthText + u'\r' + student.name + u'\r';
    SubjectRows subjects(cn);
    auto figure = [](const PartFigure& part) { return part.present ? QString::number(part.percent) : QStringLiteral("-"); };
    for (int k = 1; k <= 6; ++k) {
        const SubjectRow subject = subjects.get(student.codes.mid(2 * k - 2, 2));
        if (!subject.found) continue;
        text += subject.ini + QStringLiteral("-T:") + figure(student.theory[k]);
        if (k >= 3 && subject.lab) text += QStringLiteral(",L:") + figure(student.practical[k]);
        text += u'\r';
    }
    return text + collegeName + u'-' + collegePlace;
}

std::optional<int> QueueAttendanceTexts(db::Database& cn, const ReportChoice& choice, const QString& percentText,
                                        const QDateTime& now) {
    std::vector<StudentFigures> students;
    // buildOnly fills tmprp1 but writes no heading rows. Any outcome other than Built gives
    // nullopt and queues nothing.
    if (BuildClassAttendance(cn, choice, true, &students) != BuildOutcome::Built) return std::nullopt;
    db::Transaction tx(cn);
    int queued = 0;
    for (const StudentFigures& s : students) {
        // Without a threshold every student is messaged; with one, only those that BelowThreshold
        // picks.
        if (choice.threshold >= 1 && !BelowThreshold(s, choice.threshold)) continue;
        const QString number = PickMobileNumber(s.phone);
        // A student whose phone text yields no mobile number is skipped and not counted.
        if (number.isEmpty()) continue;
        outbox::QueueMessage(cn, number,
                             AttendanceText(cn, s, choice.threshold, percentText, choice.monthText, choice.collegeName,
                                            choice.collegePlace),
                             now);
        ++queued;
    }
    tx.commit();
    return queued;
}

}  // namespace attendance
