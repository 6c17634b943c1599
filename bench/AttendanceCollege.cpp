/*
 * Builds the shared attendance college once and hands out copies of it. AttendanceCollegePath
 * checks the cached file's stamp through isCurrent. When the stamp is missing or stale, it copies
 * the template to a side file, upgrades it, fills it with generate and renames it into place.
 * generate places students with GeneratedClass, dates with SchoolDay and subjects with
 * SubjectOfPeriod, and writes the stamp last inside its transaction. AttendanceCollegeCopy then
 * takes an upgraded, write-ahead-logged copy of the cache into its own temporary folder.
 */
#include "AttendanceCollege.h"

#include "BenchDatabase.h"

#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <memory>

namespace benchcollege {

namespace {

// Bumped whenever the generated data change, so an older cache is made anew.
const QString kGeneratorStamp = QStringLiteral("attendance-college-1");

// A file counts as current only if it opens under the bench key and its misc row 'benchgen' holds
// kGeneratorStamp. Any db::Error while opening or querying marks it stale, so the caller rebuilds
// it.
bool isCurrent(const QString& path) {
    if (!QFile::exists(path)) return false;
    try {
        auto cn = db::Database::open(path, TARNEVA_BENCH_DB_KEY);
        return cn->scalar(QStringLiteral("SELECT descr FROM misc WHERE keyitem='benchgen'")).toString() == kGeneratorStamp;
    } catch (const db::Error&) {
        return false;
    }
}

// The Info and Schemes rows run before the transaction begins, and the rest commit together. The
// order matters: each attdet row needs its attreg row's id, and each roll number needs the members
// its class already has.
void generate(db::Database& cn) {
    cn.execScript(QStringLiteral(
        "INSERT INTO Info (D1, D2, D3, D4, AC) VALUES ('2016-06-01', '2016-10-01', '2016-10-20', '2017-03-31', '2016-17');"
        "INSERT INTO Schemes (Course, SCH, Code, Com) VALUES ('Arts', 1, '05101112', 'HELP');"
        "INSERT INTO Schemes (Course, SCH, Code, Com) VALUES ('Commerce', 2, '21220623', 'BAES');"
        "INSERT INTO Schemes (Course, SCH, Code, Com) VALUES ('Science', 3, '28293032', 'PCMB');"));
    const QString year = QString::fromLatin1(kYear);
    db::Transaction tx(cn);
    db::Statement student = cn.prepare(QStringLiteral(
        "INSERT INTO Students (ID, sid, Name, fName, Core, Lang, Comb, pPhone) VALUES (?, ?, ?, ?, ?, '0102', ?, ?)"));
    db::Statement key = cn.prepare(
        QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo, Status) VALUES (?, ?, ?, ?, 'Admitted')"));
    // Indexed by course number, so each student's Comb is the Schemes code of its course. Index 0
    // is never read, because GeneratedClass returns only courses 1 to 3.
    const QString combs[] = {QString(), QStringLiteral("05101112"), QStringLiteral("21220623"), QStringLiteral("28293032")};
    std::vector<std::vector<int>> members(kClasses);
    for (int sid = 1; sid <= kStudents; ++sid) {
        // Students are dealt to classes in turn: sid 1 goes to class 0, sid 13 to class 12, and
        // sid 14 back to class 0. With 2000 students over 13 classes, classes 0 to 10 get 154
        // members and classes 11 and 12 get 153.
        const int c = (sid - 1) % kClasses;
        const ClassOf cls = GeneratedClass(c);
        student.reset();
        // The phone is 98450 followed by sid padded to five digits, so sid 7 gives 9845000007.
        student.bindAll({sid, sid, QStringLiteral("STUDENT %1 O'NEIL").arg(sid), QStringLiteral("FATHER %1").arg(sid),
                         cls.course, combs[cls.course], QStringLiteral("98450%1").arg(sid, 5, 10, QLatin1Char('0'))});
        student.run();
        members[static_cast<size_t>(c)].push_back(sid);
        key.reset();
        // The roll number is the member's position in its class after the push, so sid 14 becomes
        // roll 2 of class 0.
        key.bindAll({year, sid, cls.cls, static_cast<int>(members[static_cast<size_t>(c)].size())});
        key.run();
    }
    db::Statement lesson = cn.prepare(QStringLiteral(
        "INSERT INTO attreg (accyear, core, cclass, cdate, cperiod, subcode, topic, sms) VALUES (?, ?, ?, ?, ?, ?, ?, 0)"));
    db::Statement mark = cn.prepare(QStringLiteral("INSERT INTO attdet (daid, studentid, att) VALUES (?, ?, ?)"));
    qint64 rows = 0;
    for (int day = 0; day < kSchoolDays; ++day) {
        const QString date = SchoolDay(day).toString(Qt::ISODate);
        for (int c = 0; c < kClasses; ++c) {
            const ClassOf cls = GeneratedClass(c);
            for (int period = 1; period <= kPeriods; ++period) {
                lesson.reset();
                lesson.bindAll({year, cls.course, cls.cls, date, period, SubjectOfPeriod(c, day, period),
                                QStringLiteral("Lesson %1").arg(day)});
                lesson.run();
                // Each lesson's attdet rows point at the attreg row just inserted, so lastInsertId
                // must be read before the next lesson statement runs.
                const qint64 id = cn.lastInsertId();
                for (int sid : members[static_cast<size_t>(c)]) {
                    mark.reset();
                    // A mark is 0 (absent) when sid + day + period is a multiple of 20, as for sid
                    // 18 on day 0 in period 2. Otherwise it is 1, which gives about one absence in
                    // twenty.
                    mark.bindAll({id, sid, (sid + day + period) % 20 == 0 ? 0 : 1});
                    mark.run();
                    ++rows;
                }
            }
        }
        // Progress is printed after every twentieth day: day index 19 prints 20 of 220.
        if (day % 20 == 19) std::printf("  %d of %d days, %lld rows\n", day + 1, kSchoolDays, static_cast<long long>(rows));
    }
    // The stamp is written inside the same transaction, so a generation cut short leaves no stamp
    // and isCurrent rebuilds the file.
    cn.exec(QStringLiteral("INSERT INTO misc (keyitem, descr) VALUES ('benchgen', ?)"), {kGeneratorStamp});
    tx.commit();
}

}  // namespace

ClassOf GeneratedClass(int i) {
    static const char* science[] = {"1-A", "1-B", "1-C", "1-D", "2-A", "2-B", "2-C", "2-D"};
    static const char* commerce[] = {"1-A", "1-B", "2-A", "2-B"};
    // Indexes 0 to 7 are science classes (course 3) and 8 to 11 are commerce (course 2). Index 12,
    // like any larger index, is the single arts class (course 1).
    if (i < 8) return {3, QString::fromLatin1(science[i])};
    if (i < 12) return {2, QString::fromLatin1(commerce[i - 8])};
    return {1, QStringLiteral("1")};
}

QString SubjectOfPeriod(int classIndex, int day, int period) {
    // Row 0 stays empty because course 0 never occurs. Each other row holds the two language codes
    // and the four pairs of the course's Schemes code.
    static const char* subjects[4][6] = {{},
                                         {"01", "02", "05", "10", "11", "12"},
                                         {"01", "02", "21", "22", "06", "23"},
                                         {"01", "02", "28", "29", "30", "32"}};
    // The subject cycles with day + period over six entries. Class 0 on day 0 gets index 1 ("02")
    // in period 1 and index 5 ("32") in period 5.
    return QString::fromLatin1(subjects[GeneratedClass(classIndex).course][(day + period) % 6]);
}

// Counts forward one day at a time, and n advances only on days other than Sunday. So day 0 is the
// first non-Sunday from the start date, and day 6 is the seventh.
QDate SchoolDay(int day) {
    QDate date(2016, 6, 1);
    for (int n = 0;; date = date.addDays(1)) {
        if (date.dayOfWeek() == Qt::Sunday) continue;
        if (n++ == day) return date;
    }
}

QString AttendanceCollegePath() {
    QString folder = qEnvironmentVariable("TARNEVA_BENCH_CACHE");
    if (folder.isEmpty()) folder = QCoreApplication::applicationDirPath() + QStringLiteral("/cache");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/attendance_college.pua");
    if (isCurrent(path)) return path;

    std::printf("Generating the attendance college into %s (once; later runs reuse it)...\n", qPrintable(path));
    // The file is built under another name and renamed at the end, so an interrupted run never
    // leaves a half-made file at path.
    const QString building = path + QStringLiteral(".building");
    benchdb::ReplaceWithCopy(benchdb::TemplatePath(), building);
    // The connection OpenUpgraded returns is a temporary, so it is closed at the end of this
    // statement, before the file is moved.
    generate(*benchdb::OpenUpgraded(building));
    // The old file is removed first because QFile::rename does not overwrite an existing target.
    QFile::remove(path);
    if (!QFile::rename(building, path)) throw std::runtime_error("cannot move the generated college into the cache");
    return path;
}

// dir is declared before db, so the temporary folder exists when db's initializer asks it for a
// file path. Reordering the two members would break this.
AttendanceCollegeCopy::AttendanceCollegeCopy(const char* aims)
    // Brought up to the schema of this build (its indexes too), whatever build made the cache.
    : db(benchdb::OpenUpgradedCopy(AttendanceCollegePath(), dir.filePath(QStringLiteral("pua")))) {
    std::printf("%lld attdet rows. Aims: %s\n", db->scalar(QStringLiteral("SELECT COUNT(*) FROM attdet")).toLongLong(), aims);
}

}  // namespace benchcollege
