#pragma once
// The data work of the fee receipt window: the fee-code list, the payer block, the heads of a fee
// code, the numbering of new receipts, and storing, marking paid, cancelling and deleting a
// receipt with its lines. Every value is bound; the window only shows what these return.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <stdexcept>
#include <vector>

namespace db {
class Database;
}

namespace fees {

// A receipt the window refuses to store, with the message that says why.
class FeeError : public std::runtime_error {
public:
    explicit FeeError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Receipt statuses as stored in feereciept.status.
enum ReceiptStatus : int { kInvalid = 0, kSaved = 1, kPaid = 2, kCanceled = 3 };
// The text the book shows for a status.
QString StatusText(int status);

// The entries of the fee-code list: "None", then "code,  descr(boys / girls)" for every code with
// a description, in code order. An entry's position is what a receipt stores as its fee code.
QStringList FeeCodeItems(db::Database& cn);

// The student a receipt is made out to.
struct FeeStudent {
    int sex = 0;
    QString payer;    // the payer block
    int feeCode = 0;  // Students.feecode: the position to select in the fee-code list
};
// The payer block: title and name, parent line, and the year and course of the newest key-list row.
QString PayerBlock(int sex, const QString& name, const QString& fatherName, int core,
                   const std::optional<QString>& newestClass);
// The student by sid with the payer block built; nullopt when there is no such student.
std::optional<FeeStudent> LoadFeeStudent(db::Database& cn, qint32 sid);

// One row of the heads grid, as its four cells show it.
struct HeadLine {
    QString sl;
    QString head;
    QString amount;
    QString id;
};

// The heads of a fee code for the grid.
struct HeadsOfCode {
    bool cleared = false;     // the grid was cleared (the code has a row of feecode)
    std::vector<HeadLine> rows;  // empty when the list names nothing
    std::optional<double> total;  // set when rows were listed
};
// The heads of the fee code (the girls' list when girls): with applicableOnly only the heads the
// list names, otherwise every head, those not named showing "0.00" and not counted. A code below
// 1 clears nothing; a code without a row clears the grid and lists nothing.
HeadsOfCode HeadsForFeeCode(db::Database& cn, int code, bool girls, bool applicableOnly);

// A fee as the grid shows it: 500 -> "500.00", 0 -> ".00".
QString FeeText(double value);

// The number a new receipt of the year gets: the year's highest stored number plus one, "0001"
// for the first, as four digits.
QString NextReceiptNumber(db::Database& cn, const QString& academicYear);

// A stored receipt as the window loads it.
struct StoredReceipt {
    qint32 id = 0;
    qint32 studentId = 0;
    int feeCode = -1;
    int number = 0;
    QDateTime date;
    QString label;
    QString remarks;
    int status = 0;
    QString academicYear;
    std::vector<HeadLine> lines;
    double total = 0;
};
std::optional<StoredReceipt> LoadReceipt(db::Database& cn, qint32 id);
// The id of the receipt of that number in the year, 0 when none.
qint32 ReceiptIdByNumber(db::Database& cn, int number, const QString& academicYear);

// What Save writes.
struct ReceiptDraft {
    qint32 id = 0;  // the stored receipt, 0 for a new one (looked up by number and year)
    qint32 studentId = 0;
    QString number;
    QDateTime date;
    QString label;
    QString remarks;
    QString total;
    QString academicYear;
    int feeCode = -1;
    std::vector<HeadLine> rows;
};
// Stores the receipt and its lines in one transaction and returns its id; nullopt when the total
// is empty or 0 (nothing is stored). Throws FeeError for a line or total that cannot be stored,
// db::Error for a failed write; either way nothing is changed.
std::optional<qint32> SaveReceipt(db::Database& cn, const ReceiptDraft& draft);
// Marks the receipt paid unless it is cancelled.
void MarkReceiptPaid(db::Database& cn, qint32 id);
void CancelReceipt(db::Database& cn, qint32 id);
// Removes the receipt and its lines in one transaction.
void DeleteReceipt(db::Database& cn, qint32 id);

// The date and time as stored: "yyyy-MM-dd HH:mm:ss".
QString StoredDateTime(const QDateTime& when);
QDateTime ReadStoredDateTime(const QString& text);

}  // namespace fees
