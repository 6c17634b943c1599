/*
 * Builds the server paths, classifies a transfer's answer, and turns the answer text into a fee
 * structure or a set of fee codes. Each reader splits the answer into ";" records and checks every
 * record against heads or feecode. On the first problem it throws through reject, before any
 * write. The matching Apply function then writes the checked result in one transaction. So the
 * order is ClassifyAnswer, then a Read function, then any questions or previews, then the Apply
 * function.
 */
#include "settings/FeeDownloads.h"

#include "platform/db/Database.h"
#include "platform/net/Download.h"
#include "platform/runtime/VbRuntime.h"
#include "settings/FeeCodes.h"
#include "settings/SettingsError.h"

#include <cmath>

namespace schoolinfo {

namespace {

// Record counts include empty records, such as the one left after a trailing ";".
constexpr int kFeeStructureMinRecords = 5;
constexpr int kFeeCodeMinRecords = 7;
constexpr int kFeeCodeFields = 6;

// Every rejection gets the same title and the closing note. [[noreturn]] lets callers continue as
// if the check had passed.
[[noreturn]] void reject(const QString& why) {
    throw SettingsError(why + QStringLiteral("\r\nNothing was changed."), kFeeStructureTitle);
}

// A number as the column takes it: a whole number where it is one.
QVariant numberValue(double value) {
    // Whole values below 9e15 are exact as integers: 1500.0 is bound as 1500, while 1500.5 stays a
    // double.
    if (value == std::floor(value) && std::fabs(value) < 9.0e15) return static_cast<qint64>(value);
    return value;
}

bool isSuccess(long status) { return status >= 200 && status <= 299; }

}  // namespace

QString FeeStructurePath() { return QStringLiteral("man/pucfee.csv"); }

QString FeeCodesPath(int collegeType) { return QStringLiteral("man/pucfee%1.csv").arg(collegeType); }

AnswerKind ClassifyAnswer(const net::Result& result, const QByteArray& body) {
    // The order decides overlapping cases. A cancelled transfer is Cancelled whatever its status.
    // A status such as 500 is NotFound even if the transfer broke off. Only a status of 0 or 2xx
    // reaches the ok check.
    if (result.cancelled) return AnswerKind::Cancelled;
    if (result.status != 0 && !isSuccess(result.status)) return AnswerKind::NotFound;
    if (!result.ok) return AnswerKind::Failed;
    // Even a successful transfer is NotFound when its body is empty or contains a not-found page.
    if (body.isEmpty() || body.contains("404 Not Found")) return AnswerKind::NotFound;
    return AnswerKind::Found;
}

QStringList SplitRecords(const QString& answer) {
    // Empty records are kept, so positions stay those of the file.
    QStringList records = answer.split(u';');
    for (QString& r : records) r = r.trimmed();
    return records;
}

FeeStructure ReadFeeStructure(db::Database& cn, const QString& answer, int collegeType) {
    const QStringList records = SplitRecords(answer);
    // The record count is checked before the college type, so a short file is reported first.
    if (records.size() < kFeeStructureMinRecords)
        reject(QStringLiteral("The fee structure on the server has %1 records; it must have at least %2.")
                   .arg(records.size())
                   .arg(kFeeStructureMinRecords));
    // Types 0 to 2 select records 1 to 3; record 0 is the header.
    if (collegeType < 0 || collegeType > 2) reject(QStringLiteral("Choose the type of college first."));
    FeeStructure structure;
    // Characters 5 to 11 of the header; a shorter header gives a shorter or empty year.
    structure.year = records.at(0).mid(4, 7);
    const QStringList fields = records.at(collegeType + 1).split(u',');
    if (fields.size() < 2) reject(QStringLiteral("The fee structure on the server holds no fees for this type of college."));
    db::Statement st = cn.prepare(QStringLiteral("SELECT Head FROM heads WHERE id=?"));
    // Field 0 is skipped, and field i is the fee of head i. For "x,1500,200", head 1 gets 1500 and
    // head 2 gets 200. Any position without a head rejects the whole file before anything is
    // written.
    for (qsizetype i = 1; i < fields.size(); ++i) {
        st.reset();
        st.bind(1, static_cast<qint64>(i));
        if (!st.step())
            reject(QStringLiteral("The fee structure on the server has a fee for head %1, which this college does "
                                  "not have.")
                       .arg(i));
        // The field is kept as text for the preview; the stored fee is its leading number.
        structure.lines.push_back(
            {static_cast<qint64>(i), st.text(0), fields.at(i), vb::Val(fields.at(i))});
    }
    return structure;
}

QString OtherYearQuestion(const FeeStructure& structure) {
    return QStringLiteral("The fee structure on central server is of ") + structure.year +
           QStringLiteral("\r\nApply these settings");
}

QString FeeStructurePreview(const FeeStructure& structure) {
    QString preview;
    for (const FeeStructureLine& line : structure.lines)
        preview += line.head + QStringLiteral("\t = ") + line.field + QStringLiteral("\r\n");
    return preview + QStringLiteral("\r\nApply these settings ?");
}

QString FeeStructurePreviewTitle(const QString& collegeTypeText, const QString& year) {
    return QStringLiteral("Fee Structure for ") + collegeTypeText + QStringLiteral(" -") + year;
}

void ApplyFeeStructure(db::Database& cn, const FeeStructure& structure) {
    // The fees are written inside one transaction; a throw before commit leaves the heads as they
    // were, as the header promises.
    db::Transaction tx(cn);
    {
        // The statement's scope ends before commit.
        db::Statement st = cn.prepare(QStringLiteral("UPDATE heads SET fee=? WHERE id=?"));
        for (const FeeStructureLine& line : structure.lines) {
            st.reset();
            st.bindAll({numberValue(line.fee), line.id});
            st.run();
        }
    }
    tx.commit();
}

FeeCodeFile ReadFeeCodeFile(db::Database& cn, const QString& answer) {
    const QStringList records = SplitRecords(answer);
    if (records.size() < kFeeCodeMinRecords)
        reject(QStringLiteral("The fee codes on the server have %1 records; there must be at least %2.")
                   .arg(records.size())
                   .arg(kFeeCodeMinRecords));
    FeeCodeFile file;
    // The whole first record is taken as the year, untrimmed only of its outer blanks.
    file.year = records.at(0);
    db::Statement known = cn.prepare(QStringLiteral("SELECT 1 FROM feecode WHERE code=?"));
    for (qsizetype r = 1; r < records.size(); ++r) {
        const QString& record = records.at(r);
        // Empty records are passed over here but still count toward the minimum checked above.
        if (record.isEmpty()) continue;
        const QStringList f = record.split(u'~');
        const QString where = QStringLiteral("Record %1 of the fee codes on the server").arg(r);
        if (f.size() < kFeeCodeFields)
            reject(where + QStringLiteral(" has %1 fields; it must have %2.").arg(f.size()).arg(kFeeCodeFields));
        FeeCodeRecord c;
        bool ok = false;
        // The code must be a whole number that feecode already has; one unknown code rejects the
        // whole file.
        c.code = f.at(0).trimmed().toLongLong(&ok);
        if (!ok) reject(where + QStringLiteral(" has no fee code: ") + f.at(0));
        known.reset();
        known.bind(1, c.code);
        if (!known.step()) reject(where + QStringLiteral(" names fee code %1, which this college does not have.").arg(c.code));
        c.descr = f.at(1);
        for (auto [cell, value] : {std::pair{f.at(2), &c.boys}, std::pair{f.at(3), &c.girls}}) {
            // Unlike the grid, an empty total fails here because it does not parse; no NULL is
            // stored.
            const double total = cell.trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(total)) reject(where + QStringLiteral(" has a total that is not a number: ") + cell);
            *value = numberValue(total);
        }
        c.bfd = f.at(4);
        c.gfd = f.at(5);
        for (const QString& d : {c.bfd, c.gfd})
            if (!IsDistribution(d))
                reject(where + QStringLiteral(" has a distribution that is not a list of fee heads of at most %1 "
                                              "characters: ")
                                   .arg(kMaxDistributionLength) +
                       d);
        file.codes.push_back(c);
    }
    return file;
}

QString OtherYearQuestion(const FeeCodeFile& file) {
    return QStringLiteral("The fee Code on central server is of ") + file.year + QStringLiteral("\r\nApply these settings");
}

void ApplyFeeCodeFile(db::Database& cn, const FeeCodeFile& file) {
    db::Transaction tx(cn);
    // Every code is cleared first, so codes the file does not list end with empty texts and totals
    // of 0.
    cn.exec(QStringLiteral("UPDATE feecode SET descr='', boys=0, girls=0, bfd='', gfd=''"));
    {
        db::Statement st = cn.prepare(QStringLiteral("UPDATE feecode SET descr=?, boys=?, girls=?, bfd=?, gfd=? WHERE code=?"));
        for (const FeeCodeRecord& c : file.codes) {
            st.reset();
            st.bindAll({c.descr, c.boys, c.girls, c.bfd, c.gfd, c.code});
            st.run();
        }
    }
    tx.commit();
}

}  // namespace schoolinfo
