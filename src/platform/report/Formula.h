#pragma once
// Record-selection formulas and section conditions, in the syntax the windows compose:
//
//   Year({Students.AdmitDate})=2012 AND {Students.AdmitClass}='1' AND {Students.ext}=0
//   ({Students.Comb} Like '01*' OR {Students.Comb} Like '??01????') AND NOT {KeyList.Status}='DROPED'
//   CDate({feereciept.recieptdate})>=#01/Jun/2012#
//
// A formula is parsed into a tree once and evaluated per record; no part of it ever reaches SQL
// text. A formula that does not parse throws FormulaError naming the character where it failed.
// Names (fields, functions, keywords) compare without regard to case; so do texts, as the
// database does.

#include "platform/report/RecordTable.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace report {

class FormulaError : public std::runtime_error {
public:
    FormulaError(const QString& message, int position);
    const QString& message() const { return message_; }
    // 1-based character position in the formula; 0 when the fault is not at one place.
    int position() const { return position_; }

private:
    QString message_;
    int position_;
};

// A value during evaluation. Null stands for a missing value; a comparison with Null is Null and a
// record is selected only when its formula gives True.
struct FormulaValue {
    enum class Type { Null, Number, Text, Date, Bool };
    Type type = Type::Null;
    double number = 0;
    QString text;
    QDate date;
    bool boolean = false;

    static FormulaValue null() { return {}; }
    static FormulaValue fromNumber(double v) { FormulaValue r; r.type = Type::Number; r.number = v; return r; }
    static FormulaValue fromText(const QString& v) { FormulaValue r; r.type = Type::Text; r.text = v; return r; }
    static FormulaValue fromDate(const QDate& v) { FormulaValue r; r.type = v.isValid() ? Type::Date : Type::Null; r.date = v; return r; }
    static FormulaValue fromBool(bool v) { FormulaValue r; r.type = Type::Bool; r.boolean = v; return r; }
    // A stored value: numbers, texts, dates for date columns; NULL and empty dates give Null.
    static FormulaValue fromVariant(const QVariant& v, bool isDate);
};

// Reads a date the way formulas and the database write them: "yyyy-mm-dd" (with an optional
// time), "mm/dd/yyyy", "dd/MMM/yyyy", "dd-MMM-yyyy" (English month names). Invalid when none fits.
QDate parseFormulaDate(const QString& text);

struct FormulaNode;

class Formula {
public:
    // Throws FormulaError. An empty or blank text gives an empty formula (selects every record).
    static Formula parse(const QString& text);

    Formula();
    ~Formula();
    Formula(const Formula&);
    Formula& operator=(const Formula&);
    Formula(Formula&&) noexcept;
    Formula& operator=(Formula&&) noexcept;

    bool isEmpty() const { return !root_; }
    const QString& text() const { return text_; }

    // Resolves the field names against the columns of the data and the parameters by name.
    // Throws FormulaError naming the first field or parameter that does not exist.
    using ParameterLookup = std::function<std::optional<QVariant>(const QString& name)>;
    void bind(const RecordTable& table, const ParameterLookup& parameters);

    // The formula's value for one row of the bound table.
    FormulaValue evaluate(const QVariantList& row) const;
    // True only when the formula gives True; an empty formula selects every row.
    bool selects(const QVariantList& row) const;

private:
    QString text_;
    std::shared_ptr<FormulaNode> root_;
    QVector<bool> dateColumns_;
};

}  // namespace report
