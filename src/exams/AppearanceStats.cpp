/*
 * Builds the appearance statistics of a course. It first builds the result sheet in statistics
 * mode, then counts students by sex and category for five rows and writes them to tmprp3, with one
 * heading row in tmprp2. The enrolment row is counted from the key list; the other four rows come
 * from tmprp1. All counts and writes share one transaction. AppearanceStatsMarksMode wraps the
 * build as a marks mode that always reports success.
 */
#include "exams/AppearanceStats.h"

#include "common/AppState.h"
#include "exams/ProgressReport.h"
#include "exams/ResultSheet.h"
#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"

#include <array>

namespace exams {

namespace {

// Kannada texts in the Nudi font's encoding, one byte per character: the row labels and the
// title of the statistics.
const char* const kAppearanceLabelsKn[] = {
    "\x7A\xC1\x52\xAF\xC1\x7A\xC0\xAA\xC0\x67\xC0\xC4",                                          // enrolled
    "\xA5\xC0\x6A\xC3\x50\xC9\xEB\x55\xC9\x20\xBA\xC1\x64\x67\xC1\x7A\xC0\xAA\xC0\x67\xC0\xC4",  // appeared
    "\x55\xC9\xCA\x67\xC0\xC4\xBA\xC1\x64\x67\xC1\x7A\xC0\xAA\xC0\x67\xC0\xC4",                  // absent
    "\x47\x77\xDB\xC3\x74\xF0\x67\xC1\x7A\xC0\xAA\xC0\x67\xC0\xC4",                              // passed
    "\x43\xA3\xC0\xC4\x77\xDB\xC3\x74\xF0\x67\xC1\x7A\xC0\xAA\xC0\x67\xC0\xC4",                  // failed
};
const char* const kAppearanceTitleKn =
    "\xA5\xC0\xE6\x78\xC0\xAA\xC0\xC4\x20\xA6\x41\x69\xC0\xC4\xC4\xB9\x20\xAA\xC1\xB6\xF0\x50\xC0\x20\xA5\xC0\x6A\xC3"
    "\x50\xC9\xEB\x20\xAA\xC0\x69\xC1\x5A\xEF\xF0\x20\x32\x30\x31\x34\x67\xC0\x20\xB1\xC9\xC3\x50\xC0\x71\xC1\xAA\xC1"
    "\x67\xC0\xC4\x20\xA5\x73\xC0\xB0\x76\xC1\x41\xB1\xC0";

constexpr int kAppearanceRows = 5;
constexpr int kAppearanceCategoryCount = 8;

// The condition of each row over the result sheet's rows (row 1, the enrolment, is counted
// from the key list). Written as comparisons so that a Null column compares as neither.
const char* const kNoAbsence =
    "F1<>'Ab' AND F2<>'Ab' AND F3<>'Ab' AND F4<>'Ab' AND F5<>'Ab' AND F6<>'Ab'";
const char* const kAnyAbsence = "(F1='Ab' OR F2='Ab' OR F3='Ab' OR F4='Ab' OR F5='Ab' OR F6='Ab')";

QString appearanceNumber(qint64 n) { return QString::number(n); }

}  // namespace

const QStringList& AppearanceCategories() {
    static const QStringList categories = {QStringLiteral("SC"),  QStringLiteral("ST"),   QStringLiteral("I"),
                                           QStringLiteral("IIA"), QStringLiteral("IIB"),  QStringLiteral("IIIA"),
                                           QStringLiteral("IIIB"), QStringLiteral("General")};
    return categories;
}

QString AppearancePassPercentage(int passed, int appeared) {
    // No one appeared: a dash rather than a division by zero.
    if (appeared == 0) return QStringLiteral("-");
    return vb::CStr(PercentHalfEven(passed, appeared, 2)) + QStringLiteral("%");
}

void BuildAppearanceStats(AppState& app, const MarksChoice& choice, MarksBuildState& state, const MarksProgress& progress) {
    // Runs first; rows 2 to 5 below read tmprp1.
    BuildResultSheet(app, choice, ResultSheetMode::Statistics, state, progress);
    db::Database& db = app.db();

    // One grouped count per row: by sex letter and category, grouped with the columns' own
    // comparison (case does not count), then placed under the eight categories.
    const QString grouped = QStringLiteral(" GROUP BY NM, AN");
    // Row 1 maps Sex 1 to 'B' and 0 to 'G'. Any other value gives Null and is dropped later. Only
    // this query takes the year and course parameters.
    const QString rowSql[kAppearanceRows] = {
        QStringLiteral("SELECT CASE Students.Sex WHEN 1 THEN 'B' WHEN 0 THEN 'G' END AS NM, Students.Category AS AN, "
                       "COUNT(KeyList.StudentID) FROM KeyList INNER JOIN Students ON KeyList.StudentID = Students.sid"
                       " WHERE KeyList.AcYear=? AND Students.Core=? GROUP BY 1, Students.Category"),
        QStringLiteral("SELECT NM, AN, COUNT(NO) FROM tmprp1 WHERE ") + QString::fromLatin1(kNoAbsence) + grouped,
        QStringLiteral("SELECT NM, AN, COUNT(NO) FROM tmprp1 WHERE ") + QString::fromLatin1(kAnyAbsence) + grouped,
        QStringLiteral("SELECT NM, AN, COUNT(*) FROM tmprp1 WHERE DO='Pass'") + grouped,
        QStringLiteral("SELECT NM, AN, COUNT(*) FROM tmprp1 WHERE DO='Fail' AND ") + QString::fromLatin1(kNoAbsence) + grouped,
    };

    // 3 + 16 F columns + 11 M columns = 30, matching the 30 placeholders built below.
    QString columns = QStringLiteral("RF, T1, T2");
    for (int n = 1; n <= 2 * kAppearanceCategoryCount; ++n) columns += QStringLiteral(", F%1").arg(n);
    for (int n = 1; n <= kAppearanceCategoryCount + 3; ++n) columns += QStringLiteral(", M%1").arg(n);
    QStringList marks;
    for (int n = 0; n < 3 + 2 * kAppearanceCategoryCount + kAppearanceCategoryCount + 3; ++n) marks << QStringLiteral("?");

    const QStringList& categories = AppearanceCategories();
    std::array<qint64, kAppearanceRows> totals{};
    QVector<QVariantList> rows;
    // The counts are read and the rows written in one transaction: one lock for the whole.
    db::Transaction tx(db);
    for (int r = 0; r < kAppearanceRows; ++r) {
        db::Statement count = db.prepare(rowSql[r]);
        // Records the statement about to run in the shared state.
        app.gSQL = rowSql[r];
        if (r == 0) count.bindAll({app.gAcademicYear, choice.course});
        // [category][0 boys, 1 girls]
        std::array<std::array<qint64, 2>, kAppearanceCategoryCount> cells{};
        while (count.step()) {
            const QString sex = count.text(0);
            // Letters other than B or G (in any case) give -1, and their counts are skipped.
            const int s = sex.compare(QStringLiteral("B"), Qt::CaseInsensitive) == 0   ? 0
                          : sex.compare(QStringLiteral("G"), Qt::CaseInsensitive) == 0 ? 1
                                                                                        : -1;
            int p = -1;
            // A Null or unlisted category leaves p at -1, so those students are left out of every
            // total.
            for (int c = 0; c < kAppearanceCategoryCount && !count.isNull(1); ++c)
                if (count.text(1).compare(categories.at(c), Qt::CaseInsensitive) == 0) p = c;
            if (s >= 0 && p >= 0) cells[p][s] += count.value(2).toLongLong();
        }
        QVariantList f, m;
        qint64 boys = 0, girls = 0;
        for (int p = 0; p < kAppearanceCategoryCount; ++p) {
            // F gets boys and girls for each category in turn. M gets each category's total, then
            // all boys, all girls and everyone.
            f << appearanceNumber(cells[p][0]) << appearanceNumber(cells[p][1]);
            m << appearanceNumber(cells[p][0] + cells[p][1]);
            boys += cells[p][0];
            girls += cells[p][1];
        }
        m << appearanceNumber(boys) << appearanceNumber(girls) << appearanceNumber(boys + girls);
        totals[r] = boys + girls;
        // RF is 1 and T1 is the row number as text, "1" to "5".
        rows << (QVariantList{1, appearanceNumber(r + 1), QString::fromLatin1(kAppearanceLabelsKn[r])} + f + m);
    }

    // Appeared and passed come from rows 2 and 4. The summary's failed figure is their difference,
    // not row 5.
    const qint64 appeared = totals[1], passed = totals[3];
    db.exec(QStringLiteral("DELETE FROM tmprp2"));
    db.exec(QStringLiteral("DELETE FROM tmprp3"));
    db::Statement insert =
        db.prepare(QStringLiteral("INSERT INTO tmprp3 (%1) VALUES (%2)").arg(columns, marks.join(u',')));
    for (const QVariantList& row : rows) {
        // Each row reuses the one prepared statement, so it is reset before binding.
        insert.reset();
        insert.bindAll(row);
        insert.run();
    }
    db.exec(QStringLiteral("INSERT INTO tmprp2 (RF, T1, T2, T3, T4, SL1, SL2, SL3, SL4) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {app.gCollegeName + QStringLiteral(" - (") + app.gCollegeCode + QStringLiteral(")"), app.gCollegePlace,
             QString::fromLatin1(kAppearanceTitleKn), choice.courseName, appearanceNumber(appeared),
             appearanceNumber(passed), appearanceNumber(appeared - passed),
             AppearancePassPercentage(static_cast<int>(passed), static_cast<int>(appeared))});
    tx.commit();
}

MarksMode AppearanceStatsMarksMode() {
    MarksMode mode;
    mode.build = [](AppState& app, const MarksChoice& choice, MarksBuildState& state, const MarksProgress& progress) {
        BuildAppearanceStats(app, choice, state, progress);
        return true;
    };
    // OpenAnyway is chosen when the build yields nothing; the build itself always returns true.
    mode.onNothingBuilt = OnNothingBuilt::OpenAnyway;
    mode.failureTitle = kAppearanceStatsCaption;
    return mode;
}

}  // namespace exams
