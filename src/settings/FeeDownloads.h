#pragma once
// The fee structure and the sample fee codes published on the maker's server, per type of college.
// An answer is outside data: it is read and checked completely before anything is written, and
// then written in one transaction, so a bad file never leaves the heads or the codes half loaded.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include <vector>

namespace db {
class Database;
}
namespace net {
struct Result;
}

namespace schoolinfo {

// The message title of the downloads.
inline const QString kFeeStructureTitle = QStringLiteral("Fee Structure");

// The paths on the server, after its base address.
QString FeeStructurePath();                // "man/pucfee.csv"
QString FeeCodesPath(int collegeType);     // "man/pucfee0.csv" .. "man/pucfee2.csv"

// What a transfer brought.
enum class AnswerKind {
    Found,      // a success status, the whole body, not empty and not a not-found page
    NotFound,   // an empty body, one holding "404 Not Found", or a status that is not success
    Failed,     // no answer, or the transfer broke off
    Cancelled,  // stopped by the window
};
AnswerKind ClassifyAnswer(const net::Result& result, const QByteArray& body);

// The records of an answer: split at ";", each trimmed of blanks and line breaks.
QStringList SplitRecords(const QString& answer);

// ---- the fee structure ----

struct FeeStructureLine {
    qint64 id = 0;     // the head's id: the field's position in its record
    QString head;      // the head's name
    QString field;     // the field as the file gives it
    double fee = 0;    // its leading number
};

struct FeeStructure {
    QString year;      // characters 5 to 11 of the header record
    std::vector<FeeStructureLine> lines;
};

// Reads the fee structure for the college type (0, 1 or 2) from the answer. Throws SettingsError
// (title "Fee Structure") when the file has fewer than five records, the type's record holds no
// fees, or a position names no head.
FeeStructure ReadFeeStructure(db::Database& cn, const QString& answer, int collegeType);
// The question asked when the structure is of another year than the current one.
QString OtherYearQuestion(const FeeStructure& structure);
// The preview: every head with its fee, then the question.
QString FeeStructurePreview(const FeeStructure& structure);
// "Fee Structure for Govt. PU College -2016-17"
QString FeeStructurePreviewTitle(const QString& collegeTypeText, const QString& year);
// Sets the fees of the heads, all or nothing.
void ApplyFeeStructure(db::Database& cn, const FeeStructure& structure);

// ---- the sample fee codes ----

struct FeeCodeRecord {
    qint64 code = 0;
    QString descr;
    QVariant boys;
    QVariant girls;
    QString bfd;
    QString gfd;
};

struct FeeCodeFile {
    QString year;      // the header record
    std::vector<FeeCodeRecord> codes;
};

// Reads the fee codes from the answer. Throws SettingsError (title "Fee Structure") when the file
// has fewer than seven records, a record has fewer than six "~" fields, a code is not a code of
// feecode, a total is not a number, or a distribution is not one.
FeeCodeFile ReadFeeCodeFile(db::Database& cn, const QString& answer);
QString OtherYearQuestion(const FeeCodeFile& file);
// Clears every fee code and stores the file's codes, all or nothing.
void ApplyFeeCodeFile(db::Database& cn, const FeeCodeFile& file);

}  // namespace schoolinfo
