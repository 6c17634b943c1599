#pragma once
// The data work of the receipt book: its rows by student and date filter, the range of receipt
// dates for its pickers, and the selection formulas of the collection statements.

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

namespace db {
class Database;
}

namespace fees {

// The entries of the book's filter list, in list order.
enum class BookFilter { All = 0, OfDate = 1, Between = 2 };

// One row of the book, as its columns show it, with the receipt's id.
struct BookRow {
    qint32 id = 0;
    QString sl;
    QString number;
    QString date;
    QString to;
    QString amount;
    QString remarks;
    QString status;
};

// The receipts of every year in id order: of one student (studentId above 0) or of all, on the
// day from (OfDate) or from..to (Between, both days included), whatever the time of day.
std::vector<BookRow> LoadBook(db::Database& cn, qint32 studentId, BookFilter filter, const QDate& from,
                              const QDate& to);

// The first and the last receipt date; nullopt when there are no receipts.
std::optional<std::pair<QDate, QDate>> ReceiptDateRange(db::Database& cn);

// The selection of a collection statement of the academic year: status 1 to 3 for the statements
// by status, 0 for the cumulative one; the filter adds the day or the range of days.
QString StatementFormula(const QString& academicYear, int status, BookFilter filter, const QDate& from,
                         const QDate& to);

}  // namespace fees
