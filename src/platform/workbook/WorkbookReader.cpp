/*
 * Reads an .xlsx workbook into in-memory sheets. Workbook opens the package and loads the shared
 * strings and a date flag for each cell format once; sheet() then streams one sheet part through
 * SheetLoader, which turns each c element into a Cell using those tables. Each Sheet keeps rows
 * sorted by number and cells by column, so cell() can binary search, and rows left with no
 * non-empty cells are dropped. SheetLoader holds references to the Workbook's tables, so it lives
 * only for the duration of one load.
 */
#include "platform/workbook/WorkbookReader.h"

#include "platform/workbook/XlsxPackage.h"

#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>

namespace workbook {

// Replaces each _xHHHH_ escape with that UTF-16 unit: "a_x000D_b" becomes a, carriage return, b. A
// sequence whose four characters are not hex is kept as it stands. Text without "_x" is returned
// at once.
QString DecodeEscapes(const QString& text) {
    if (!text.contains(QLatin1String("_x"))) return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const uint code = text.mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out.append(QChar(char16_t(code)));
                i += 6;
                continue;
            }
        }
        out.append(text[i]);
    }
    return out;
}

// Built-in number format ids treated as dates; loadStyles lets a custom format with the same id
// take precedence.
bool IsBuiltInDateFormat(int id) {
    return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

// Scans only the first section of the code, skipping quoted text, escaped characters and bracketed
// parts. An m counts as a month only when no hour or second appears, so "hh:mm" is not a date
// while "dd/mm" is.
bool IsDateFormatCode(const QString& code) {
    bool day = false, month = false, year = false, clock = false;
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i].toLower();
        if (quoted) {
            if (c == u'"') quoted = false;
            continue;
        }
        if (c == u'"') quoted = true;
        else if (c == u'\\' || c == u'_' || c == u'*') ++i;  // the next character is shown as it is
        else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i);
            if (end < 0) break;
            i = end;
        } else if (c == u';') break;  // the first section decides
        else if (c == u'd') day = true;
        else if (c == u'm') month = true;
        else if (c == u'y') year = true;
        else if (c == u'h' || c == u's') clock = true;
    }
    return day || year || (month && !clock);
}

// Reads one sheet part into a Sheet, streaming it from the zip.
class SheetLoader {
public:
    SheetLoader(const XlsxPackage& package, const std::vector<QString>& strings,
                const std::vector<bool>& dateStyles)
        : package_(package), strings_(strings), dateStyles_(dateStyles) {}

    // Streams the part and keeps only rows and cells. Out-of-order rows or cells are sorted
    // afterwards instead of being rejected.
    Sheet load(const QString& part) {
        Sheet sheet;
        auto device = package_.open(part);
        QXmlStreamReader xml(device.get());
        int rowNumber = 0;
        int column = 0;
        bool rowsSorted = true;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            const auto name = xml.name();
            if (name == u"row") {
                const auto r = xml.attributes().value(QLatin1String("r"));
                // A row without r is numbered one past the previous row.
                const int number = r.isEmpty() ? rowNumber + 1 : r.toInt();
                if (number < 1 || number > kMaxRows) package_.damaged(part + QStringLiteral(": row number"));
                // Any row not above its predecessor triggers the final sort; a stable sort keeps
                // duplicate row numbers in input order.
                if (number <= rowNumber) rowsSorted = false;
                rowNumber = number;
                column = 0;
                sheet.rows_.push_back({rowNumber, {}});
            } else if (name == u"c") {
                // A c before any row has nowhere to go and is reported as damage.
                if (sheet.rows_.empty()) package_.damaged(part + QStringLiteral(": cell outside a row"));
                const auto attrs = xml.attributes();
                const auto r = attrs.value(QLatin1String("r"));
                int cellRow = 0, cellColumn = 0;
                if (r.isEmpty()) {
                    cellColumn = column + 1;
                } else if (!ParseCellAddress(r.toString(), &cellRow, &cellColumn)) {
                    package_.damaged(part + QStringLiteral(": cell address ") + r.toString());
                }
                // Only the column of the address is used; the cell is stored in the current row
                // whatever row its address names.
                if (cellColumn > kMaxColumns) package_.damaged(part + QStringLiteral(": column number"));
                column = cellColumn;
                const QString type = attrs.value(QLatin1String("t")).toString();
                // A missing s reads as 0.
                const int style = attrs.value(QLatin1String("s")).toInt();
                Cell value = readCell(xml, type, style);
                CheckXml(xml, package_, part);
                // Empty cells are not stored, so cell() returns a default Cell for them as for
                // absent ones.
                if (!value.isEmpty()) {
                    auto& cells = sheet.rows_.back().cells;
                    const bool inOrder = cells.empty() || cells.back().column < column;
                    cells.push_back({column, std::move(value)});
                    // A column out of order re-sorts the row so cell() can still binary search it.
                    if (!inOrder) {
                        std::stable_sort(cells.begin(), cells.end(),
                                         [](const auto& a, const auto& b) { return a.column < b.column; });
                    }
                }
            }
        }
        package_.finish(*device, xml, part);
        if (!rowsSorted) {
            std::stable_sort(sheet.rows_.begin(), sheet.rows_.end(),
                             [](const auto& a, const auto& b) { return a.row < b.row; });
        }
        // Runs after sorting, so rows whose cells were all empty leave no gaps in the search.
        std::erase_if(sheet.rows_, [](const Sheet::Row& row) { return row.cells.empty(); });
        return sheet;
    }

private:
    // At the start of a <c>; returns at its end.
    Cell readCell(QXmlStreamReader& xml, const QString& type, int style) {
        // Collects the v and is children and skips every other child, such as f, whole; then the
        // type decides how they are read.
        QString v;
        bool hasValue = false;
        QString inlineText;
        bool hasInline = false;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement && xml.name() == u"c") break;
            if (token != QXmlStreamReader::StartElement) continue;
            if (xml.name() == u"v") {
                v = xml.readElementText();
                hasValue = true;
            } else if (xml.name() == u"is") {
                inlineText = ReadStringItem(xml);
                hasInline = true;
            } else {
                xml.skipCurrentElement();
            }
        }
        Cell cell;
        if (type == u"inlineStr") {
            // Inline text takes precedence over a v in an inlineStr cell.
            if (hasInline) return Cell::fromText(inlineText);
            if (hasValue) return Cell::fromText(DecodeEscapes(v));
            return cell;
        }
        if (!hasValue) return cell;
        if (type == u"s") {
            bool ok = false;
            const qulonglong index = v.trimmed().toULongLong(&ok);
            // An unparsable or out-of-range shared string index yields an empty cell.
            if (ok && index < strings_.size()) return Cell::fromText(strings_[index]);
            return cell;
        }
        if (type == u"str") return Cell::fromText(DecodeEscapes(v));
        if (type == u"e") {
            cell.kind = CellKind::Error;
            cell.text = v.trimmed();
            return cell;
        }
        if (type == u"b") {
            cell.kind = CellKind::Boolean;
            // A Boolean is kept in number as 1 or 0.
            cell.number = v.trimmed() == u"1" || v.trimmed().compare(u"true", Qt::CaseInsensitive) == 0;
            return cell;
        }
        if (type == u"d") {
            // ISO date-time first, then a date alone at midnight; a value that parses as neither
            // is kept as text.
            QDateTime dt = QDateTime::fromString(v.trimmed(), Qt::ISODate);
            if (!dt.isValid()) {
                const QDate d = QDate::fromString(v.trimmed(), Qt::ISODate);
                if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
            }
            if (!dt.isValid()) return Cell::fromText(v);
            cell.kind = CellKind::Date;
            cell.dateTime = QDateTime(dt.date(), dt.time());
            // Day serial plus the time as a fraction of a day: 12:00 adds 0.5.
            cell.number = SerialFromDate(dt.date()) + dt.time().msecsSinceStartOfDay() / 86400000.0;
            return cell;
        }
        bool ok = false;
        const double number = v.trimmed().toDouble(&ok);
        // A non-numeric value becomes text unless it is blank.
        if (!ok) return v.trimmed().isEmpty() ? cell : Cell::fromText(v);
        // A number in a date format becomes a Date only if DateFromSerial, given the workbook's
        // date system, yields a valid date; otherwise it stays a number.
        if (style >= 0 && style < int(dateStyles_.size()) && dateStyles_[style]) {
            const QDateTime dt = DateFromSerial(number, package_.date1904());
            if (dt.isValid()) {
                cell.kind = CellKind::Date;
                cell.number = number;
                cell.dateTime = dt;
                return cell;
            }
        }
        return Cell::fromNumber(number);
    }

public:
    // A shared string item or an inline string: its own text or its rich-text runs joined;
    // phonetic runs left out. The reader stands at the item's start and ends at its end.
    static QString ReadStringItem(QXmlStreamReader& xml) {
        // depth starts at 1 for the item's own element and the loop ends after that element's end
        // tag. Text of t elements is collected at any depth, so both a plain item and its
        // rich-text runs work, while rPh and phoneticPr are skipped whole.
        QString text;
        int depth = 1;
        while (!xml.atEnd() && depth > 0) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement) {
                --depth;
            } else if (token == QXmlStreamReader::StartElement) {
                if (xml.name() == u"t") text += xml.readElementText();
                else if (xml.name() == u"rPh" || xml.name() == u"phoneticPr") xml.skipCurrentElement();
                else ++depth;
            }
        }
        return DecodeEscapes(text);
    }

private:
    const XlsxPackage& package_;
    const std::vector<QString>& strings_;
    const std::vector<bool>& dateStyles_;
};

// Binary searches rows, then cells; both stay sorted from load(). A missing row or column gives a
// default Cell.
Cell Sheet::cell(int row, int column) const {
    const auto r = std::lower_bound(rows_.begin(), rows_.end(), row,
                                    [](const Row& a, int value) { return a.row < value; });
    if (r == rows_.end() || r->row != row) return Cell();
    const auto c = std::lower_bound(r->cells.begin(), r->cells.end(), column,
                                    [](const StoredCell& a, int value) { return a.column < value; });
    if (c == r->cells.end() || c->column != column) return Cell();
    return c->value;
}

Cell Sheet::cell(QStringView address) const {
    int row = 0, column = 0;
    // An address that does not parse gives an empty cell.
    if (!ParseCellAddress(address, &row, &column)) return Cell();
    return cell(row, column);
}

// Shared strings and styles are loaded once here, before any sheet can be read.
Workbook::Workbook(const QString& path) : package_(std::make_unique<XlsxPackage>(path)) {
    loadSharedStrings();
    loadStyles();
}

Workbook::~Workbook() = default;
Workbook::Workbook(Workbook&&) noexcept = default;

const QString& Workbook::path() const { return package_->path(); }

QStringList Workbook::sheetNames() const {
    QStringList names;
    for (const auto& s : package_->sheets()) names << s.name;
    return names;
}

int Workbook::sheetCount() const { return int(package_->sheets().size()); }
int Workbook::activeSheet() const { return package_->activeSheet(); }
bool Workbook::date1904() const { return package_->date1904(); }

int Workbook::sheetIndex(const QString& name) const {
    const auto& sheets = package_->sheets();
    for (size_t i = 0; i < sheets.size(); ++i)
        if (sheets[i].name == name) return int(i);
    return -1;
}

Sheet Workbook::sheet(int index) const {
    const auto& sheets = package_->sheets();
    if (index < 0 || index >= int(sheets.size()))
        throw WorkbookError(WorkbookError::Kind::Damaged, QStringLiteral("no sheet %1").arg(index + 1));
    // Each call re-reads and re-parses the sheet part.
    return SheetLoader(*package_, sharedStrings_, dateStyles_).load(sheets[index].part);
}

// Items are stored in document order, so an s-type cell's value indexes sharedStrings_ directly.
void Workbook::loadSharedStrings() {
    const QString part = package_->workbookRelated(QStringLiteral("sharedStrings"));
    if (part.isEmpty()) return;
    auto device = package_->open(part);
    QXmlStreamReader xml(device.get());
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
            sharedStrings_.push_back(SheetLoader::ReadStringItem(xml));
    }
    package_->finish(*device, xml, part);
}

void Workbook::loadStyles() {
    const QString part = package_->workbookRelated(QStringLiteral("styles"));
    if (part.isEmpty()) return;
    QHash<int, QString> customFormats;
    std::vector<int> formatIds;
    QXmlStreamReader xml(package_->read(part));
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        // The flag drops at </cellXfs>, so xf elements outside that list add no entries.
        if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs") inCellXfs = false;
        if (token != QXmlStreamReader::StartElement) continue;
        const auto attrs = xml.attributes();
        if (xml.name() == u"numFmt") {
            // Custom formats by id; a later numFmt with the same id replaces an earlier one.
            customFormats.insert(attrs.value(QLatin1String("numFmtId")).toInt(), attrs.value(QLatin1String("formatCode")).toString());
        } else if (xml.name() == u"cellXfs") {
            inCellXfs = true;
        } else if (xml.name() == u"xf" && inCellXfs) {
            // One entry per cell format, in order, so dateStyles_ is indexed by a cell's s
            // attribute.
            formatIds.push_back(attrs.value(QLatin1String("numFmtId")).toInt());
        }
    }
    CheckXml(xml, *package_, part);
    dateStyles_.reserve(formatIds.size());
    for (int id : formatIds) {
        const auto custom = customFormats.constFind(id);
        // A custom code for an id decides over the built-in table.
        dateStyles_.push_back(custom != customFormats.constEnd() ? IsDateFormatCode(*custom) : IsBuiltInDateFormat(id));
    }
}

}  // namespace workbook
