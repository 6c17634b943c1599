#include "shell/DatabaseUpgrade.h"

#include "platform/db/Database.h"
#include "platform/ui/Prompts.h"
#include "shell/Version.h"

#include <QLocale>
#include <QRegularExpression>

#include <optional>

namespace {

// Runs one statement inside its own savepoint. On failure the savepoint is rolled back and the
// failure's description is returned.
std::optional<QString> tryRun(db::Database& cn, const QString& sql, const QVariantList& values = {}) {
    try {
        db::Savepoint sp(cn, QStringLiteral("upgrade_step"));
        cn.exec(sql, values);
        sp.release();
        return std::nullopt;
    } catch (const db::Error& e) {
        return e.message();
    }
}

// A probe: a query that selects no row on the table or column in question fails when it is missing.
bool probe(db::Database& cn, const QString& sql) {
    try {
        db::Statement st = cn.prepare(sql);
        st.step();
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

// A message of the upgrade, shown once its transaction has ended.
struct Note {
    QString text;
    ui::Icon icon = ui::Icon::None;
    QString title = ui::kAppTitle;
};
using Notes = QVector<Note>;

void runReporting(db::Database& cn, const QString& sql, Notes& notes) {
    if (auto failure = tryRun(cn, sql)) notes.push_back({*failure});
}

void createWhenMissing(db::Database& cn, const QString& probeSql, const QString& createSql, Notes& notes) {
    if (!probe(cn, probeSql)) runReporting(cn, createSql, notes);
}

// The look-ups done once per row, student or class: a student by key, admission number or serial
// number in a register, a year's admissions by their dates (beside the year condition), a class
// of an academic year, a student's certificate and a certificate by number, a student's fee
// receipts and the fee heads of a receipt. A new college has them from the template, but for the
// serial number and the fee tables, which the upgrade adds. A class's rows come through its index
// in the order of their students, as they came when the register was read student by student:
// rows a list's order leaves equal keep their order.
const char* const kLookupIndexes[][2] = {
    {"students_sid", "CREATE INDEX IF NOT EXISTS students_sid ON Students (sid)"},
    {"students_admitno", "CREATE INDEX IF NOT EXISTS students_admitno ON Students (AdmitNo)"},
    {"students_serial", "CREATE INDEX IF NOT EXISTS students_serial ON Students (slno, ext)"},
    {"students_admitdate", "CREATE INDEX IF NOT EXISTS students_admitdate ON Students (AdmitDate, ext)"},
    {"keylist_class", "CREATE INDEX IF NOT EXISTS keylist_class ON KeyList (AcYear, cClass, StudentID)"},
    {"regtc_student", "CREATE INDEX IF NOT EXISTS regtc_student ON regTC (StudentID)"},
    {"regtc_number", "CREATE INDEX IF NOT EXISTS regtc_number ON regTC (TCNo)"},
    {"feereciept_student", "CREATE INDEX IF NOT EXISTS feereciept_student ON feereciept (studentid)"},
    {"feecollection_receipt", "CREATE INDEX IF NOT EXISTS feecollection_receipt ON feecollection (recieptid)"},
};

std::optional<QString> storedVersion(db::Database& cn) {
    db::Statement st = cn.prepare(QStringLiteral("select descr from misc where keyitem='version'"));
    if (!st.step()) return QString();
    return st.text(0);
}

}  // namespace

bool IsOlderVersion(const QString& stored, double threshold) {
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    if (!number.match(stored).hasMatch()) return true;
    bool ok = false;
    const double value = QLocale::c().toDouble(stored.trimmed(), &ok);
    return !ok || value < threshold;
}

void UpgradeDatabase(db::Database& cn) {
    // Messages wait until the transaction has ended: a modal box must not keep the database locked.
    Notes notes;
    db::Transaction tx(cn);

    // 1. The version stamp lives in misc; a database without it gets the table and a first row.
    if (!probe(cn, QStringLiteral("select * from misc where keyitem='version'"))) {
        std::optional<QString> failure = tryRun(
            cn, QStringLiteral("CREATE TABLE misc (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                               "keyitem VARCHAR(255) COLLATE NOCASE, descr VARCHAR(255) COLLATE NOCASE)"));
        if (auto insert = tryRun(cn, QStringLiteral("insert into misc (keyitem,descr) values('version',?)"),
                                 {version::dotted()}))
            failure = insert;
        if (failure) notes.push_back({*failure});
    }

    // 2. The stored version; no row (or no table) gives the empty text.
    QString stored;
    try {
        stored = storedVersion(cn).value_or(QString());
    } catch (const db::Error&) {
        stored.clear();
    }

    // 3.–4. Daily attendance: lessons and one row per student and lesson.
    createWhenMissing(cn, QStringLiteral("select * from attreg where id=0"),
                      QStringLiteral("CREATE TABLE attreg (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                     "accyear VARCHAR(7) COLLATE NOCASE, core TINYINT, "
                                     "cclass VARCHAR(5) COLLATE NOCASE, cdate DATE, cperiod TINYINT, "
                                     "subcode VARCHAR(2) COLLATE NOCASE, topic VARCHAR(255) COLLATE NOCASE, "
                                     "sms TINYINT)"), notes);
    createWhenMissing(cn, QStringLiteral("select * from attdet where id=0"),
                      QStringLiteral("CREATE TABLE attdet (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                     "daid INTEGER, studentid INTEGER, att TINYINT)"), notes);
    // Their indexes, on the tables that are there: a class's lessons of a day and period, a
    // subject's lessons by date, a lesson's rows and a student's rows. Databases made before the
    // indexes get them here too.
    if (probe(cn, QStringLiteral("select * from attreg where id=0"))) {
        for (const char* sql :
             {"CREATE INDEX IF NOT EXISTS attreg_period ON attreg (accyear, cclass, core, cdate, cperiod)",
              "CREATE INDEX IF NOT EXISTS attreg_subject ON attreg (accyear, cclass, core, subcode, cdate)"})
            runReporting(cn, QString::fromLatin1(sql), notes);
    }
    // A lesson's rows carry the tick in the index, so that counting a student's lessons attended
    // reads the index alone; it takes the place of the earlier index on (daid, studentid).
    if (probe(cn, QStringLiteral("select * from attdet where id=0"))) {
        for (const char* sql : {"CREATE INDEX IF NOT EXISTS attdet_lesson_att ON attdet (daid, studentid, att)",
                                "DROP INDEX IF EXISTS attdet_lesson",
                                "CREATE INDEX IF NOT EXISTS attdet_student ON attdet (studentid)"})
            runReporting(cn, QString::fromLatin1(sql), notes);
    }

    // 5. The students' serial number.
    createWhenMissing(cn, QStringLiteral("select slno from students where id=0"),
                      QStringLiteral("ALTER TABLE students ADD COLUMN slno INTEGER"), notes);

    // 6. Links of the SMS log: all three are tried; one message with the last failure.
    if (!probe(cn, QStringLiteral("select sid from smscenter where id=0"))) {
        std::optional<QString> last;
        for (const char* sql : {"ALTER TABLE smscenter ADD COLUMN sid INTEGER",
                                "ALTER TABLE smscenter ADD COLUMN lnkid INTEGER",
                                "ALTER TABLE smscenter ADD COLUMN reasn TINYINT"}) {
            if (auto failure = tryRun(cn, QString::fromLatin1(sql))) last = failure;
        }
        if (last) notes.push_back({*last});
    }

    // 7. The examination time table.
    createWhenMissing(cn, QStringLiteral("select * from timetable where id=0"),
                      QStringLiteral("CREATE TABLE timetable (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                     "code VARCHAR(50) COLLATE NOCASE, puc INTEGER, edate DATETIME, "
                                     "etime1 DATETIME, etime2 DATETIME)"), notes);

    // 8. Before 6.6.2 the fee-head lists of the fee codes were narrower than 100 characters. The
    //    database engine does not limit text widths, so there is nothing to widen.

    // 9.–10. Fee receipts and their amounts per fee head.
    createWhenMissing(cn, QStringLiteral("select * from feereciept where id=0"),
                      QStringLiteral("CREATE TABLE feereciept (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                     "studentid INTEGER, feecode INTEGER, recieptno INTEGER, "
                                     "recieptdate DATETIME, recieptlabel VARCHAR(255) COLLATE NOCASE, "
                                     "amount CURRENCY, remarks VARCHAR(255) COLLATE NOCASE, "
                                     "accyear VARCHAR(7) COLLATE NOCASE, status TINYINT DEFAULT 0)"), notes);
    createWhenMissing(cn, QStringLiteral("select * from feecollection where id=0"),
                      QStringLiteral("CREATE TABLE feecollection (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                     "recieptid INTEGER, feehead INTEGER, amount CURRENCY)"), notes);

    // The receipt numbers of a year are looked up by year and number.
    runReporting(cn, QStringLiteral("CREATE INDEX IF NOT EXISTS feereciept_year_number ON feereciept (accyear, recieptno)"),
                 notes);

    // 11. Before 6.6.4 a student's key could stay 0 after the first save.
    if (IsOlderVersion(stored, 66.4)) tryRun(cn, QStringLiteral("update students set sid=id where sid=0"));

    // 12. From 6.7.0 every student carries the course number of the combination.
    if (IsOlderVersion(stored, 67.0)) {
        try {
            db::Statement rows = cn.prepare(QStringLiteral(
                "select students.id, schemes.sch from students inner join schemes "
                "on students.comb = schemes.code"));
            db::Statement update = cn.prepare(QStringLiteral("update students set core=? where id=?"));
            while (rows.step()) {
                // A scheme without a course number leaves the student's course as it was.
                if (rows.isNull(1)) continue;
                try {
                    update.reset();
                    update.bind(1, rows.value(1)).bind(2, rows.value(0)).run();
                } catch (const db::Error&) {
                    // A failed update leaves that student as it was; the others go on.
                }
            }
        } catch (const db::Error&) {
            // No students or schemes to read: nothing to bring up to date.
        }
        notes.push_back({QStringLiteral("Database Updated for New version ") + version::dotted(), ui::Icon::Information,
                         QStringLiteral("Tarneva PU")});
    }

    // The marks and maxima lookups of the marks windows and the result sheet: a student's marks
    // of an examination, a subject's maximum in a class, and the classes of a student's year.
    // Only on the tables that are there.
    const char* const lookupIndexes[][2] = {
        {"select * from iao where id=0", "CREATE INDEX IF NOT EXISTS iao_student ON iao (accyear, ma, item, cclass, studentid)"},
        {"select * from iam where id=0",
         "CREATE INDEX IF NOT EXISTS iam_subject ON iam (AccYear, cClass, Course, SubCode, Item, ma)"},
        {"select * from keylist where id=0", "CREATE INDEX IF NOT EXISTS keylist_student ON KeyList (StudentID, AcYear)"}};
    for (const auto& index : lookupIndexes)
        if (probe(cn, QString::fromLatin1(index[0]))) runReporting(cn, QString::fromLatin1(index[1]), notes);

    // 13. The current stamp, written only when it differs.
    if (stored != version::stamp())
        tryRun(cn, QStringLiteral("update misc set descr=? where keyitem='version'"), {version::stamp()});

    tx.commit();

    // The look-up indexes, each on its own after the upgrade's work is committed: one that cannot
    // be made now (a full disk, a read-only copy) leaves the college as it was and the start goes
    // on as before, without a message; a later start makes it.
    for (const auto& index : kLookupIndexes) {
        try {
            cn.exec(QString::fromLatin1(index[1]));
        } catch (const db::Error&) {
        }
    }

    for (const Note& note : notes) ui::msgBox(note.text, ui::Buttons::Ok, note.icon, note.title);
}

QStringList LookupIndexNames() {
    QStringList names;
    for (const auto& index : kLookupIndexes) names << QString::fromLatin1(index[0]);
    return names;
}
