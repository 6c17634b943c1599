/*
 * Parses and evaluates record-selection formulas. Lexer turns the text into tokens with 1-based
 * positions. Parser builds a FormulaNode tree by recursive descent, and both throw FormulaError on
 * the first fault. Formula::bind then fills in each field node's column index and each parameter
 * node's value. After that, eval walks the tree once per row using three-valued logic, where Null
 * marks a missing or incomparable value. Copying a Formula deep-clones the tree, so binding one
 * copy leaves the other untouched.
 */
#include "platform/report/Formula.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <vector>

namespace report {

// The message is kept both as the QString returned by message() and as the std::string behind
// what().
FormulaError::FormulaError(const QString& message, int position)
    : std::runtime_error(message.toStdString()), message_(message), position_(position) {}

// ---------------------------------------------------------------------------------------------
// Values

namespace {

// Positions 4 and 7 must be dashes, and the three number parts must parse. Anything after position
// 10, such as a time, is ignored. QDate turns an out-of-range month or day into an invalid date.
QDate isoDate(const QString& t) {
    // "yyyy-mm-dd" with an optional time after it.
    if (t.size() < 10 || t.at(4) != u'-' || t.at(7) != u'-') return {};
    bool okY = false, okM = false, okD = false;
    const int y = QStringView(t).mid(0, 4).toInt(&okY);
    const int m = QStringView(t).mid(5, 2).toInt(&okM);
    const int d = QStringView(t).mid(8, 2).toInt(&okD);
    if (!okY || !okM || !okD) return {};
    return QDate(y, m, d);
}

// Accepts the three-letter English abbreviation or the full English month name, in any case. For
// example "JUN" and "june" both give 6, and "ju" gives 0.
int monthFromName(const QString& name) {
    static const char* const names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
    const QString n = name.toLower();
    if (n.size() < 3) return 0;
    for (int i = 0; i < 12; ++i) {
        const QString full = QLocale(QLocale::English).monthName(i + 1).toLower();
        if (n == QLatin1String(names[i]) || n == full) return i + 1;
    }
    return 0;
}

// Whole numbers below 1e15 print without a decimal point, so 2012.0 becomes "2012". Other numbers
// use up to 15 significant digits.
QString numberText(double v) {
    if (std::floor(v) == v && std::fabs(v) < 1e15) return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'g', 15);
}

}  // namespace

// ISO is tried first, then the numeric form, then the named-month form. Blanks around the input
// are trimmed.
QDate parseFormulaDate(const QString& input) {
    const QString t = input.trimmed();
    if (const QDate d = isoDate(t); d.isValid()) return d;
    static const QRegularExpression numeric(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    static const QRegularExpression named(
        QStringLiteral("^(\\d{1,2})[-/ ]([A-Za-z]+)[-/ ](\\d{4})$"));
    // The numeric form is month first, so "06/01/2012" gives 1 June 2012.
    if (const auto m = numeric.match(t); m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    // The named form is day first, so "01/Jun/2012" and "01-Jun-2012" both give 1 June 2012. An
    // unknown month name gives an invalid date.
    if (const auto m = named.match(t); m.hasMatch()) {
        const int month = monthFromName(m.captured(2));
        if (month == 0) return {};
        return QDate(m.captured(3).toInt(), month, m.captured(1).toInt());
    }
    return {};
}

// An invalid or null variant gives Null. For date columns, fromDate turns an unparseable text into
// Null as well.
FormulaValue FormulaValue::fromVariant(const QVariant& v, bool isDate) {
    if (!v.isValid() || v.isNull()) return null();
    if (isDate) {
        if (v.typeId() == QMetaType::QDate) return fromDate(v.toDate());
        if (v.typeId() == QMetaType::QDateTime) return fromDate(v.toDateTime().date());
        const QString t = v.toString();
        if (t.trimmed().isEmpty()) return null();
        return fromDate(parseFormulaDate(t));
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return fromNumber(v.toDouble());
    case QMetaType::Bool:
        return fromBool(v.toBool());
    case QMetaType::QDate:
        return fromDate(v.toDate());
    case QMetaType::QDateTime:
        return fromDate(v.toDateTime().date());
    case QMetaType::QByteArray:
        // Byte arrays are read as Latin-1 text.
        return fromText(QString::fromLatin1(v.toByteArray()));
    default:
        return fromText(v.toString());
    }
}

// ---------------------------------------------------------------------------------------------
// The tree

struct FormulaNode {
    // Not uses only left; And, Or, Compare and Like use both children; Year and CDate use left as
    // their argument.
    enum class Kind { Literal, Field, Parameter, Not, And, Or, Compare, Like, Year, CDate };
    enum class Op { Eq, Ne, Lt, Le, Gt, Ge };

    Kind kind;
    Op op = Op::Eq;
    FormulaValue literal;
    QString name;      // field or parameter name as written
    int position = 0;  // where the node starts, for messages
    // Set by bindNode from the table's columns.
    int column = -1;   // bound field
    std::shared_ptr<FormulaNode> left, right;

    // Recursively copies the children as well, because bindNode writes column and literal into
    // each node.
    std::shared_ptr<FormulaNode> clone() const {
        auto n = std::make_shared<FormulaNode>(*this);
        if (left) n->left = left->clone();
        if (right) n->right = right->clone();
        return n;
    }
};

namespace {

using NodePtr = std::shared_ptr<FormulaNode>;
using Kind = FormulaNode::Kind;
using Op = FormulaNode::Op;

// ---------------------------------------------------------------------------------------------
// Lexer

struct Token {
    enum class Type { End, Field, Parameter, Text, Number, Date, Word, Op, LParen, RParen, Comma };
    Type type = Type::End;
    QString text;
    double number = 0;
    QDate date;
    int position = 0;  // 1-based
};

// Reads s_ from left to right and emits one token per lexeme, ending with an End token. Its
// position is one past the last character.
class Lexer {
public:
    explicit Lexer(const QString& s) : s_(s) {}

    std::vector<Token> run() {
        std::vector<Token> out;
        for (;;) {
            while (i_ < s_.size() && s_.at(i_).isSpace()) ++i_;
            Token t;
            // Taken after leading blanks are skipped, so a message points at the token itself and
            // not at the space before it.
            t.position = i_ + 1;
            if (i_ >= s_.size()) {
                out.push_back(t);
                return out;
            }
            const QChar c = s_.at(i_);
            // {name} is a field and {?name} a parameter. The name is trimmed, and the ? may be
            // followed by blanks.
            if (c == u'{') {
                const int close = s_.indexOf(u'}', i_ + 1);
                if (close < 0) fail(QStringLiteral("a field name is not closed with }"), i_);
                QString inner = s_.mid(i_ + 1, close - i_ - 1).trimmed();
                if (inner.startsWith(u'?')) {
                    t.type = Token::Type::Parameter;
                    inner = inner.mid(1).trimmed();
                } else {
                    t.type = Token::Type::Field;
                }
                if (inner.isEmpty()) fail(QStringLiteral("a field name is empty"), i_);
                t.text = inner;
                i_ = close + 1;
            } else if (c == u'\'' || c == u'"') {
                t.type = Token::Type::Text;
                t.text = quoted(c);
            } else if (c == u'#') {
                const int close = s_.indexOf(u'#', i_ + 1);
                if (close < 0) fail(QStringLiteral("a date is not closed with #"), i_);
                const QString body = s_.mid(i_ + 1, close - i_ - 1);
                t.type = Token::Type::Date;
                t.date = parseFormulaDate(body);
                if (!t.date.isValid())
                    fail(QStringLiteral("#%1# is not a date").arg(body), i_);
                i_ = close + 1;
            } else if (c.isDigit() || (c == u'.' && i_ + 1 < s_.size() && s_.at(i_ + 1).isDigit())) {
                int j = i_;
                while (j < s_.size() && (s_.at(j).isDigit() || s_.at(j) == u'.')) ++j;
                bool ok = false;
                t.type = Token::Type::Number;
                t.number = s_.mid(i_, j - i_).toDouble(&ok);
                if (!ok) fail(QStringLiteral("%1 is not a number").arg(s_.mid(i_, j - i_)), i_);
                i_ = j;
            } else if (c.isLetter() || c == u'_') {
                int j = i_;
                while (j < s_.size() && (s_.at(j).isLetterOrNumber() || s_.at(j) == u'_')) ++j;
                t.type = Token::Type::Word;
                t.text = s_.mid(i_, j - i_);
                i_ = j;
            } else if (c == u'(') {
                t.type = Token::Type::LParen;
                ++i_;
            } else if (c == u')') {
                t.type = Token::Type::RParen;
                ++i_;
            } else if (c == u',') {
                t.type = Token::Type::Comma;
                ++i_;
            } else if (c == u'=' || c == u'<' || c == u'>') {
                t.type = Token::Type::Op;
                t.text = c;
                ++i_;
                if (i_ < s_.size()) {
                    const QChar n = s_.at(i_);
                    if ((c == u'<' && (n == u'>' || n == u'=')) || (c == u'>' && n == u'=')) {
                        t.text += n;
                        ++i_;
                    }
                }
            } else if (c == u'-') {
                // A minus belongs to the number that follows it.
                int j = i_ + 1;
                while (j < s_.size() && s_.at(j).isSpace()) ++j;
                // Blanks may come between the minus and the digits, so "- 5" is read as -5 at the
                // minus's position. Only a digit may follow, so "-.5" fails.
                if (j >= s_.size() || !s_.at(j).isDigit()) fail(QStringLiteral("a number is expected after -"), i_);
                i_ = j;
                Token n = run1Number();
                n.number = -n.number;
                n.position = t.position;
                out.push_back(n);
                continue;
            } else {
                fail(QStringLiteral("the character %1 is not expected").arg(c), i_);
            }
            out.push_back(t);
        }
    }

private:
    // Reads a number the same way the main loop does, for use after a minus.
    Token run1Number() {
        Token t;
        int j = i_;
        while (j < s_.size() && (s_.at(j).isDigit() || s_.at(j) == u'.')) ++j;
        bool ok = false;
        t.type = Token::Type::Number;
        t.number = s_.mid(i_, j - i_).toDouble(&ok);
        if (!ok) fail(QStringLiteral("%1 is not a number").arg(s_.mid(i_, j - i_)), i_);
        i_ = j;
        return t;
    }

    // Returns the text without its quotes and leaves i_ past the closing quote. The error points
    // at the opening quote.
    QString quoted(QChar q) {
        const int start = i_;
        QString out;
        ++i_;
        for (;;) {
            if (i_ >= s_.size()) fail(QStringLiteral("a text is not closed with %1").arg(q), start);
            const QChar c = s_.at(i_);
            if (c == q) {
                // A doubled quote stands for one quote, so 'it''s' gives it's.
                if (i_ + 1 < s_.size() && s_.at(i_ + 1) == q) {  // doubled quote inside the text
                    out += q;
                    i_ += 2;
                    continue;
                }
                ++i_;
                return out;
            }
            out += c;
            ++i_;
        }
    }

    // index is 0-based, and both the message and position() report it 1-based.
    [[noreturn]] void fail(const QString& what, int index) {
        throw FormulaError(QStringLiteral("The formula is not valid at character %1: %2.")
                               .arg(index + 1)
                               .arg(what),
                           index + 1);
    }

    // A reference only, so the string must outlive the lexer. parse keeps it alive for the whole
    // run.
    const QString& s_;
    int i_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Parser: or := and (OR and)* ; and := not (AND not)* ; not := NOT not | cmp ;
// cmp := operand [(=|<>|<|<=|>|>=|LIKE) operand] ; operand := literal | field | call | ( or )

class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

    // The whole token list must be used up. Any leftover token, such as the second = in a=b=c, is
    // reported at its own position.
    NodePtr run() {
        NodePtr n = parseOr();
        if (peek().type != Token::Type::End) fail(QStringLiteral("%1 is not expected here").arg(describe(peek())), peek());
        return n;
    }

private:
    const Token& peek() const { return t_[p_]; }
    const Token& next() { return t_[p_++]; }
    bool isWord(const Token& t, const char* w) const {
        return t.type == Token::Type::Word && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }

    static QString describe(const Token& t) {
        switch (t.type) {
        case Token::Type::End: return QStringLiteral("the end of the formula");
        case Token::Type::Field: return QStringLiteral("{%1}").arg(t.text);
        case Token::Type::Parameter: return QStringLiteral("{?%1}").arg(t.text);
        case Token::Type::Text: return QStringLiteral("'%1'").arg(t.text);
        case Token::Type::Number: return numberText(t.number);
        case Token::Type::Date: return QStringLiteral("a date");
        case Token::Type::Word: return t.text;
        case Token::Type::Op: return t.text;
        case Token::Type::LParen: return QStringLiteral("(");
        case Token::Type::RParen: return QStringLiteral(")");
        case Token::Type::Comma: return QStringLiteral(",");
        }
        return {};
    }

    [[noreturn]] void fail(const QString& what, const Token& at) {
        throw FormulaError(
            QStringLiteral("The formula is not valid at character %1: %2.").arg(at.position).arg(what),
            at.position);
    }

    // Not builds its node here too, with no right child. The position is the operator's, not the
    // left operand's.
    NodePtr binary(Kind k, NodePtr l, NodePtr r, int pos) {
        auto n = std::make_shared<FormulaNode>();
        n->kind = k;
        n->left = std::move(l);
        n->right = std::move(r);
        n->position = pos;
        return n;
    }

    NodePtr parseOr() {
        NodePtr l = parseAnd();
        while (isWord(peek(), "or")) {
            const int pos = next().position;
            l = binary(Kind::Or, l, parseAnd(), pos);
        }
        return l;
    }

    NodePtr parseAnd() {
        NodePtr l = parseNot();
        while (isWord(peek(), "and")) {
            const int pos = next().position;
            l = binary(Kind::And, l, parseNot(), pos);
        }
        return l;
    }

    // NOT binds looser than a comparison, so NOT {x}='a' negates the whole comparison. NOT NOT
    // recurses.
    NodePtr parseNot() {
        if (isWord(peek(), "not")) {
            const int pos = next().position;
            return binary(Kind::Not, parseNot(), nullptr, pos);
        }
        return parseCompare();
    }

    // At most one comparison or LIKE is taken; chaining them is left for run to reject.
    NodePtr parseCompare() {
        NodePtr l = parseOperand();
        const Token& t = peek();
        if (t.type == Token::Type::Op) {
            next();
            auto n = binary(Kind::Compare, l, parseOperand(), t.position);
            if (t.text == u"=") n->op = Op::Eq;
            else if (t.text == u"<>") n->op = Op::Ne;
            else if (t.text == u"<") n->op = Op::Lt;
            else if (t.text == u"<=") n->op = Op::Le;
            else if (t.text == u">") n->op = Op::Gt;
            else n->op = Op::Ge;
            return n;
        }
        if (isWord(t, "like")) {
            next();
            return binary(Kind::Like, l, parseOperand(), t.position);
        }
        return l;
    }

    // Each call uses up exactly one token before the switch.
    NodePtr parseOperand() {
        const Token t = next();
        auto n = std::make_shared<FormulaNode>();
        n->position = t.position;
        switch (t.type) {
        case Token::Type::Field:
            n->kind = Kind::Field;
            n->name = t.text;
            return n;
        case Token::Type::Parameter:
            n->kind = Kind::Parameter;
            n->name = t.text;
            return n;
        case Token::Type::Text:
            n->kind = Kind::Literal;
            n->literal = FormulaValue::fromText(t.text);
            return n;
        case Token::Type::Number:
            n->kind = Kind::Literal;
            n->literal = FormulaValue::fromNumber(t.number);
            return n;
        case Token::Type::Date:
            n->kind = Kind::Literal;
            n->literal = FormulaValue::fromDate(t.date);
            return n;
        // Parentheses add no node of their own; the inner tree is returned as is.
        case Token::Type::LParen: {
            NodePtr inner = parseOr();
            if (peek().type != Token::Type::RParen)
                fail(QStringLiteral("a closing parenthesis is expected before %1").arg(describe(peek())), peek());
            next();
            return inner;
        }
        case Token::Type::Word: {
            if (isWord(t, "true") || isWord(t, "false")) {
                n->kind = Kind::Literal;
                n->literal = FormulaValue::fromBool(isWord(t, "true"));
                return n;
            }
            // Year and Cdate are the only function names. Each takes exactly one argument, a full
            // or-expression in parentheses.
            if (isWord(t, "year")) n->kind = Kind::Year;
            else if (isWord(t, "cdate")) n->kind = Kind::CDate;
            else fail(QStringLiteral("%1 is not a known name").arg(t.text), t);
            if (peek().type != Token::Type::LParen)
                fail(QStringLiteral("( is expected after %1").arg(t.text), peek());
            next();
            n->left = parseOr();
            if (peek().type != Token::Type::RParen)
                fail(QStringLiteral("a closing parenthesis is expected before %1").arg(describe(peek())), peek());
            next();
            return n;
        }
        default:
            fail(QStringLiteral("a value is expected, not %1").arg(describe(t)), t);
        }
    }

    std::vector<Token> t_;
    size_t p_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Evaluation

bool wildcardMatch(const QString& text, const QString& pattern) {
    // '*' any run of characters, '?' one character; without regard to case.
    int t = 0, p = 0, starP = -1, starT = 0;
    // On a mismatch after a *, the star is tried on one more character. For example, with "a*c"
    // against "abc", the * first matches nothing, 'b' fails against 'c', the star takes 'b', and
    // then 'c' matches.
    while (t < text.size()) {
        if (p < pattern.size() && pattern.at(p) == u'*') {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() &&
                   (pattern.at(p) == u'?' || pattern.at(p).toCaseFolded() == text.at(t).toCaseFolded())) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern.at(p) == u'*') ++p;
    // Trailing stars can match nothing, so "ab*" matches "ab".
    return p == pattern.size();
}

// Null gives an empty text, though Like returns before asking for it.
QString asText(const FormulaValue& v) {
    switch (v.type) {
    case FormulaValue::Type::Number: return numberText(v.number);
    case FormulaValue::Type::Text: return v.text;
    case FormulaValue::Type::Date: return v.date.toString(Qt::ISODate);
    case FormulaValue::Type::Bool: return v.boolean ? QStringLiteral("True") : QStringLiteral("False");
    case FormulaValue::Type::Null: break;
    }
    return {};
}

// <0, 0, >0, or nullopt when the two cannot be compared.
std::optional<int> compareValues(const FormulaValue& a, const FormulaValue& b) {
    using T = FormulaValue::Type;
    // cmp gives only -1, 0 or 1, while the text comparisons return QString::compare's signed
    // result. Callers look only at the sign.
    auto cmp = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    auto asNumber = [](const FormulaValue& v, double& out) {
        if (v.type == T::Number) { out = v.number; return true; }
        if (v.type == T::Bool) { out = v.boolean ? 1 : 0; return true; }
        if (v.type == T::Text) {
            bool ok = false;
            out = v.text.trimmed().toDouble(&ok);
            return ok;
        }
        return false;
    };
    // A date against text parses the text. A date against a number or bool gives an invalid date,
    // so the result is nullopt.
    if (a.type == T::Null || b.type == T::Null) return std::nullopt;
    if (a.type == T::Date || b.type == T::Date) {
        QDate x = a.type == T::Date ? a.date : (a.type == T::Text ? parseFormulaDate(a.text) : QDate());
        QDate y = b.type == T::Date ? b.date : (b.type == T::Text ? parseFormulaDate(b.text) : QDate());
        if (!x.isValid() || !y.isValid()) return std::nullopt;
        return cmp(x, y);
    }
    // Two texts compare as text even when both look like numbers, so "10" < "9".
    if (a.type == T::Text && b.type == T::Text) return a.text.compare(b.text, Qt::CaseInsensitive);
    double x = 0, y = 0;
    // A number or bool against numeric text compares by number, so 10 > "9". Bools count as 1 and
    // 0.
    if (asNumber(a, x) && asNumber(b, y)) return cmp(x, y);
    // A number against a text that is not a number: compare the texts.
    return asText(a).compare(asText(b), Qt::CaseInsensitive);
}

// Null stays Null; a number is true when not 0; anything else is not a truth value.
std::optional<bool> truth(const FormulaValue& v) {
    // Text and dates give nullopt, so a formula that yields text selects no record.
    if (v.type == FormulaValue::Type::Bool) return v.boolean;
    if (v.type == FormulaValue::Type::Number) return v.number != 0;
    return std::nullopt;
}

// dates says for each column whether its values are read as dates. dates.value gives false for a
// column past its end.
FormulaValue eval(const FormulaNode& n, const QVariantList& row, const QVector<bool>& dates) {
    switch (n.kind) {
    case Kind::Literal:
    case Kind::Parameter:
        return n.literal;
    // A row shorter than the bound column gives Null.
    case Kind::Field:
        return n.column < row.size() ? FormulaValue::fromVariant(row.at(n.column), dates.value(n.column))
                                     : FormulaValue::null();
    case Kind::Not: {
        const auto v = truth(eval(*n.left, row, dates));
        return v ? FormulaValue::fromBool(!*v) : FormulaValue::null();
    }
    // False wins over Null, so Null AND False is False while Null AND True is Null. The right side
    // is skipped when the left is already False.
    case Kind::And: {
        const auto l = truth(eval(*n.left, row, dates));
        if (l && !*l) return FormulaValue::fromBool(false);
        const auto r = truth(eval(*n.right, row, dates));
        if (r && !*r) return FormulaValue::fromBool(false);
        if (!l || !r) return FormulaValue::null();
        return FormulaValue::fromBool(true);
    }
    // True wins over Null. The right side is skipped when the left is already True.
    case Kind::Or: {
        const auto l = truth(eval(*n.left, row, dates));
        if (l && *l) return FormulaValue::fromBool(true);
        const auto r = truth(eval(*n.right, row, dates));
        if (r && *r) return FormulaValue::fromBool(true);
        if (!l || !r) return FormulaValue::null();
        return FormulaValue::fromBool(false);
    }
    case Kind::Compare: {
        const auto c = compareValues(eval(*n.left, row, dates), eval(*n.right, row, dates));
        if (!c) return FormulaValue::null();
        switch (n.op) {
        case Op::Eq: return FormulaValue::fromBool(*c == 0);
        case Op::Ne: return FormulaValue::fromBool(*c != 0);
        case Op::Lt: return FormulaValue::fromBool(*c < 0);
        case Op::Le: return FormulaValue::fromBool(*c <= 0);
        case Op::Gt: return FormulaValue::fromBool(*c > 0);
        case Op::Ge: return FormulaValue::fromBool(*c >= 0);
        }
        return FormulaValue::null();
    }
    // Both sides turn into text, so a number can be matched too. For example 2012 against '20*' is
    // True.
    case Kind::Like: {
        const FormulaValue v = eval(*n.left, row, dates);
        const FormulaValue p = eval(*n.right, row, dates);
        if (v.type == FormulaValue::Type::Null || p.type == FormulaValue::Type::Null) return FormulaValue::null();
        return FormulaValue::fromBool(wildcardMatch(asText(v), asText(p)));
    }
    // Only a date or a text that parses as a date gives a year; anything else gives Null.
    case Kind::Year: {
        const FormulaValue v = eval(*n.left, row, dates);
        QDate d = v.type == FormulaValue::Type::Date ? v.date
                  : v.type == FormulaValue::Type::Text ? parseFormulaDate(v.text) : QDate();
        return d.isValid() ? FormulaValue::fromNumber(d.year()) : FormulaValue::null();
    }
    // A text that does not parse becomes Null through fromDate.
    case Kind::CDate: {
        const FormulaValue v = eval(*n.left, row, dates);
        if (v.type == FormulaValue::Type::Date) return v;
        if (v.type == FormulaValue::Type::Text) return FormulaValue::fromDate(parseFormulaDate(v.text));
        return FormulaValue::null();
    }
    }
    return FormulaValue::null();
}

// Walks the tree node first, then left, then right, and throws at the first field or parameter
// that does not resolve. A missing lookup function counts as every parameter being missing.
void bindNode(FormulaNode& n, const RecordTable& table, const Formula::ParameterLookup& params) {
    if (n.kind == Kind::Field) {
        n.column = table.indexOfFormulaName(n.name);
        if (n.column < 0)
            throw FormulaError(QStringLiteral("The formula is not valid at character %1: "
                                              "the field {%2} is not in this report.")
                                   .arg(n.position)
                                   .arg(n.name),
                               n.position);
    } else if (n.kind == Kind::Parameter) {
        const auto v = params ? params(n.name) : std::nullopt;
        if (!v)
            throw FormulaError(QStringLiteral("The formula is not valid at character %1: "
                                              "the parameter {?%2} is not in this report.")
                                   .arg(n.position)
                                   .arg(n.name),
                               n.position);
        // The parameter's value is converted once here and is not marked as a date. A QDate value
        // still becomes a date through fromVariant's type switch, and a text value stays text,
        // which compareValues parses when it meets a date.
        n.literal = FormulaValue::fromVariant(*v, false);
    }
    if (n.left) bindNode(*n.left, table, params);
    if (n.right) bindNode(*n.right, table, params);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

Formula::Formula() = default;
Formula::~Formula() = default;
// A deep clone, so the copy can be bound to another table without changing this one. A move just
// takes the tree.
Formula::Formula(const Formula& o) : text_(o.text_), root_(o.root_ ? o.root_->clone() : nullptr), dateColumns_(o.dateColumns_) {}
Formula& Formula::operator=(const Formula& o) {
    if (this != &o) {
        text_ = o.text_;
        root_ = o.root_ ? o.root_->clone() : nullptr;
        dateColumns_ = o.dateColumns_;
    }
    return *this;
}
Formula::Formula(Formula&&) noexcept = default;
Formula& Formula::operator=(Formula&&) noexcept = default;

// The text is kept even when it is blank, and a blank text leaves root_ empty.
Formula Formula::parse(const QString& text) {
    Formula f;
    f.text_ = text;
    if (text.trimmed().isEmpty()) return f;
    f.root_ = Parser(Lexer(text).run()).run();
    return f;
}

// Has to run before evaluate so that field nodes carry their columns and parameter nodes their
// values. Calling it again rebinds every node and rebuilds dateColumns_.
void Formula::bind(const RecordTable& table, const ParameterLookup& parameters) {
    dateColumns_.clear();
    for (const Column& c : table.columns) dateColumns_.append(c.isDate);
    if (root_) bindNode(*root_, table, parameters);
}

// An empty formula gives True, so every row passes.
FormulaValue Formula::evaluate(const QVariantList& row) const {
    if (!root_) return FormulaValue::fromBool(true);
    return eval(*root_, row, dateColumns_);
}

// Null, a false value or a non-truth value such as text all leave the row out; a non-zero number
// selects it.
bool Formula::selects(const QVariantList& row) const {
    const auto v = truth(evaluate(row));
    return v && *v;
}

}  // namespace report
