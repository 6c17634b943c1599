/*
 * Applies queued cell patches to one sheet of an .xlsx package by splicing the sheet's XML as
 * bytes instead of parsing and re-serialising it. XmlTagScanner gives each tag's byte offsets;
 * SheetRewriter copies the input up to each point it edits, writes new or replaced rows and cells
 * there, and copies the rest. StyleAdditions exists only when some patch sets a font: the rewriter
 * asks it for a cell-format index, and it appends fonts and xf entries that are spliced into the
 * styles part if anything was added. save() checks that the file is writable and the cells are in
 * bounds, builds replacement bytes for each changed part, then copies every zip entry into a
 * replacement file, substituting or dropping entries, and renames it over the workbook.
 */
#include "platform/workbook/WorkbookPatcher.h"

#include "platform/workbook/Cell.h"
#include "platform/workbook/XlsxPackage.h"
#include "platform/workbook/XmlTags.h"
#include "platform/runtime/ReplacementFile.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <list>
#include <vector>

namespace workbook {

namespace {

using RowPatches = std::map<int, WorkbookPatcher::Patch>;

QByteArray number(int value) { return QByteArray::number(value); }

// The fonts and cell formats that patched cells need, added to styles.xml once each.
class StyleAdditions {
public:
    // One pass with a depth counter records where the fonts and cellXfs start tags are and where
    // their end tags begin. It also counts the direct font children and keeps each direct xf
    // element's bytes in order, so an index into xfs_ is the same number a cell's s attribute
    // uses. For `<fonts count="2"><font>…</font><font/></fonts>`, the first font counts as a Start
    // at depth fonts+1 and the second as an Empty at depth fonts, so fontCount_ is 2.
    StyleAdditions(const XlsxPackage& package, const QString& part) : package_(package), part_(part) {
        // An empty part name is passed to damaged() before any read is tried.
        if (part.isEmpty()) package.damaged(QStringLiteral("no styles part for a font"));
        styles_ = package.read(part);
        XmlTagScanner scan(styles_);
        XmlTag tag;
        int depth = 0;
        // Depth of the open fonts or cellXfs element, or -1 outside it, so only direct children
        // are counted; font elements elsewhere in the part, such as inside dxfs, never match.
        int inFonts = -1, inXfs = -1;
        while (scan.next(&tag)) {
            const auto text = QByteArrayView(styles_).sliced(tag.begin, tag.end - tag.begin);
            if (tag.type == XmlTag::Start) {
                ++depth;
                // The prefix of the fonts element is reused for every new font, so that added
                // elements are in the same namespace as their siblings.
                if (tag.localName == "fonts") inFonts = depth, fontsTag_ = tag, prefix_ = tag.prefix.toByteArray();
                else if (tag.localName == "cellXfs") inXfs = depth, xfsTag_ = tag;
                else if (tag.localName == "font" && depth == inFonts + 1) ++fontCount_;
                else if (tag.localName == "xf" && depth == inXfs + 1) xfStart_ = tag.begin;
            } else if (tag.type == XmlTag::End) {
                // End positions are the begin offsets of the closing tags, so new entries are
                // inserted just before </fonts> and </cellXfs>.
                if (tag.localName == "fonts" && depth == inFonts) fontsEnd_ = tag.begin, inFonts = -1;
                else if (tag.localName == "cellXfs" && depth == inXfs) xfsEnd_ = tag.begin, inXfs = -1;
                else if (tag.localName == "xf" && depth == inXfs + 1) xfs_.push_back(styles_.mid(xfStart_, tag.end - xfStart_));
                // Depth drops only after the checks, so an end tag is compared at the same depth
                // its start tag had.
                --depth;
            } else if (tag.type == XmlTag::Empty) {
                // An Empty tag does not raise depth, so an empty direct child sits at depth ==
                // inFonts and not inFonts + 1.
                if (tag.localName == "font" && depth == inFonts) ++fontCount_;
                else if (tag.localName == "xf" && depth == inXfs) xfs_.push_back(text.toByteArray());
            }
        }
        // Both lists must be closed and at least one xf must exist, because format() falls back to
        // format 0.
        if (scan.error() || fontsEnd_ < 0 || xfsEnd_ < 0 || xfs_.empty())
            package.damaged(part + QStringLiteral(": fonts or cell formats"));
        // Everything from this index onward is appended by format(); rewritten() writes only those
        // entries.
        originalXfs_ = int(xfs_.size());
    }

    // The cell format like the cell's own with the font of that name and size.
    int format(int ownFormat, const QString& fontName, double size) {
        // An s value outside the original cell formats is treated as format 0, which the
        // constructor guarantees exists.
        if (ownFormat < 0 || ownFormat >= originalXfs_) ownFormat = 0;
        // Memoised per (own format, font, size), so many cells patched alike share one new xf.
        // Fonts are shared separately through fonts_, so two formats with the same font add only
        // one font.
        const auto key = std::make_tuple(ownFormat, fontName, size);
        if (const auto found = formats_.find(key); found != formats_.end()) return found->second;
        int fontId;
        const auto fontKey = std::make_pair(fontName, size);
        if (const auto f = fonts_.find(fontKey); f != fonts_.end()) {
            fontId = f->second;
        } else {
            // New font ids continue after the existing ones: with 3 fonts already in the part and
            // one added, the next id is 4.
            fontId = fontCount_ + int(newFonts_.size());
            const QByteArray p = prefix_.isEmpty() ? QByteArray() : prefix_ + ':';
            // The new font carries only a size and a name.
            newFonts_.push_back('<' + p + "font><" + p + "sz val=\"" + QByteArray::number(size) + "\"/><" + p +
                                "name val=\"" + XmlEscaped(fontName) + "\"/></" + p + "font>");
            fonts_.emplace(fontKey, fontId);
        }
        // The copy keeps the cell's own format and edits only its start tag: fontId is set and
        // applyFont="1" added. Child elements such as alignment stay. For an empty `<xf .../>` the
        // first '>' ends the whole element, so mid() is empty.
        QByteArray xf = xfs_[ownFormat];
        const qsizetype startEnd = xf.indexOf('>') + 1;
        QByteArray start = WithXmlAttribute(QByteArrayView(xf).first(startEnd), "fontId", number(fontId));
        start = WithXmlAttribute(start, "applyFont", "1");
        xf = start + xf.mid(startEnd);
        // The new format's index is the old size: with 5 cell formats in the part, the first added
        // one is 5.
        const int index = int(xfs_.size());
        xfs_.push_back(xf);
        formats_.emplace(key, index);
        return index;
    }

    // Every font added by format() is followed by an xf added in the same call, so comparing xf
    // counts is enough to tell whether anything changed.
    bool changed() const { return int(xfs_.size()) > originalXfs_; }

    // Rebuilds the part from slices of the original around the four recorded points. The count
    // attributes of fonts and cellXfs are rewritten, and new fonts and formats are inserted before
    // the closing tags. The slices assume fonts ends before cellXfs begins.
    QByteArray rewritten() const {
        QByteArray out;
        // Only a size hint: about 200 bytes per added font or format.
        out.reserve(styles_.size() + 200 * (newFonts_.size() + xfs_.size() - originalXfs_));
        const auto view = QByteArrayView(styles_);
        out.append(view.first(fontsTag_.begin));
        out.append(WithXmlAttribute(view.sliced(fontsTag_.begin, fontsTag_.end - fontsTag_.begin), "count",
                                    number(fontCount_ + int(newFonts_.size()))));
        out.append(view.sliced(fontsTag_.end, fontsEnd_ - fontsTag_.end));
        for (const auto& f : newFonts_) out.append(f);
        out.append(view.sliced(fontsEnd_, xfsTag_.begin - fontsEnd_));
        out.append(WithXmlAttribute(view.sliced(xfsTag_.begin, xfsTag_.end - xfsTag_.begin), "count",
                                    number(int(xfs_.size()))));
        out.append(view.sliced(xfsTag_.end, xfsEnd_ - xfsTag_.end));
        for (size_t i = size_t(originalXfs_); i < xfs_.size(); ++i) out.append(xfs_[i]);
        out.append(view.sliced(xfsEnd_));
        return out;
    }

    const QString& part() const { return part_; }

private:
    const XlsxPackage& package_;
    QString part_;
    QByteArray styles_;
    QByteArray prefix_;
    XmlTag fontsTag_, xfsTag_;
    qsizetype fontsEnd_ = -1, xfsEnd_ = -1, xfStart_ = 0;
    int fontCount_ = 0;
    int originalXfs_ = 0;
    std::vector<QByteArray> xfs_;
    std::vector<QByteArray> newFonts_;
    std::map<std::pair<QString, double>, int> fonts_;
    std::map<std::tuple<int, QString, double>, int> formats_;
};

// Rewrites one sheet part with the patches applied.
class SheetRewriter {
public:
    // Holds references to the input bytes, the patches and the styles; all must outlive run().
    SheetRewriter(const QByteArray& in, const std::map<int, RowPatches>& patches, StyleAdditions* styles)
        : in_(in), patches_(patches), styles_(styles) {}

    bool formulaDropped() const { return formulaDropped_; }

    // from_ is the input position copied so far. Each edit copies the input up to a tag, appends
    // its replacement and moves from_ past what it replaced. nextRow walks the patch rows in
    // ascending order alongside the sheet's rows, so a patched row missing from the sheet is
    // written just before the first larger row, or before </sheetData>.
    QByteArray run(const XlsxPackage& package, const QString& part) {
        out_.reserve(in_.size() + qsizetype(patches_.size()) * 120);
        XmlTagScanner scan(in_);
        XmlTag tag;
        int rowNumber = 0, column = 0;
        bool inSheetData = false, sawSheetData = false;
        const RowPatches* rowPatches = nullptr;
        RowPatches::const_iterator cellIt;
        auto nextRow = patches_.begin();
        while (scan.next(&tag)) {
            const QByteArrayView text = view(tag.begin, tag.end);
            // A dimension element before sheetData gets its ref widened to cover the patched
            // cells.
            if (tag.localName == "dimension" && tag.type != XmlTag::End && !inSheetData) {
                copyTo(tag.begin);
                out_.append(WithXmlAttribute(text, "ref", dimension(XmlAttribute(text, "ref"))));
                from_ = tag.end;
            } else if (tag.localName == "sheetData" && !inSheetData && tag.type != XmlTag::End) {
                sawSheetData = true;
                prefix_ = tag.prefix.isEmpty() ? QByteArray() : tag.prefix.toByteArray() + ':';
                if (tag.type == XmlTag::Empty) {
                    copyTo(tag.begin);
                    // Drops the "/>" and closes the tag with '>', turning an empty sheetData into
                    // an open one that the new rows can go in.
                    out_.append(text.first(text.size() - 2)).append('>');
                    while (nextRow != patches_.end()) writeNewRow(nextRow++);
                    out_.append("</" + prefix_ + "sheetData>");
                    from_ = tag.end;
                } else {
                    inSheetData = true;
                }
            } else if (!inSheetData) {
                // Tags outside sheetData are left in place; the next copyTo copies them unchanged.
                continue;
            } else if (tag.localName == "sheetData" && tag.type == XmlTag::End) {
                copyTo(tag.begin);
                while (nextRow != patches_.end()) writeNewRow(nextRow++);
                inSheetData = false;
            } else if (tag.localName == "row" && tag.type != XmlTag::End) {
                const auto r = XmlAttribute(text, "r");
                // A row without r is numbered one past the previous row.
                rowNumber = r.isNull() ? rowNumber + 1 : QByteArray(r.toByteArray()).toInt();
                column = 0;
                copyTo(tag.begin);
                while (nextRow != patches_.end() && nextRow->first < rowNumber) writeNewRow(nextRow++);
                rowPatches = nullptr;
                if (nextRow != patches_.end() && nextRow->first == rowNumber) {
                    rowPatches = &nextRow->second;
                    ++nextRow;
                    cellIt = rowPatches->begin();
                    // spans is dropped because patched cells may fall outside the span the row
                    // states.
                    QByteArray start = WithoutXmlAttribute(text, "spans");
                    if (tag.type == XmlTag::Empty) {
                        // Removes "/>" so the empty row can be reopened for its new cells.
                        start.chop(2);
                        out_.append(start).append('>');
                        while (cellIt != rowPatches->end()) writeNewCell(rowNumber, cellIt++);
                        out_.append("</" + tag.qualifiedName.toByteArray() + '>');
                        rowPatches = nullptr;
                    } else {
                        out_.append(start);
                    }
                    from_ = tag.end;
                }
            } else if (tag.localName == "row" && tag.type == XmlTag::End) {
                // At the end of a patched row, any patched cells past the row's last existing cell
                // are added before </row>.
                if (rowPatches) {
                    copyTo(tag.begin);
                    while (cellIt != rowPatches->end()) writeNewCell(rowNumber, cellIt++);
                    rowPatches = nullptr;
                }
            } else if (tag.localName == "c" && tag.type != XmlTag::End && rowPatches) {
                const auto r = XmlAttribute(text, "r");
                // A cell without r takes the column after the previous cell in this row.
                int cellRow = 0, cellColumn = column + 1;
                if (!r.isNull() && !ParseCellAddress(QString::fromLatin1(r), &cellRow, &cellColumn))
                    package.damaged(part + QStringLiteral(": cell address"));
                column = cellColumn;
                copyTo(tag.begin);
                while (cellIt != rowPatches->end() && cellIt->first < column) writeNewCell(rowNumber, cellIt++);
                if (cellIt != rowPatches->end() && cellIt->first == column) {
                    // The whole cell: its own tag and, unless empty, everything up to its end tag.
                    qsizetype cellEnd = tag.end;
                    qsizetype contentEnd = tag.end;
                    bool hasFormula = false;
                    if (tag.type == XmlTag::Start) {
                        XmlTag inner;
                        bool closed = false;
                        while (scan.next(&inner)) {
                            if (inner.localName == "f" && inner.type != XmlTag::End) hasFormula = true;
                            if (inner.localName == "c" && inner.type == XmlTag::End) {
                                contentEnd = inner.begin;
                                cellEnd = inner.end;
                                closed = true;
                                break;
                            }
                        }
                        if (!closed) package.damaged(part + QStringLiteral(": unclosed cell"));
                    }
                    // The content passed on is everything between the cell's start tag and its
                    // </c>, or nothing for an empty tag.
                    writeCell(rowNumber, cellIt->first, cellIt->second, text, view(tag.end, contentEnd),
                              tag.type == XmlTag::Empty, hasFormula);
                    ++cellIt;
                    from_ = cellEnd;
                }
            }
        }
        // A scanner error or a sheet without sheetData is reported as damage only after the whole
        // pass.
        if (scan.error() || !sawSheetData) package.damaged(part + QStringLiteral(": no sheet data"));
        // Copies the tail of the input after the last edit.
        copyTo(in_.size());
        return out_;
    }

private:
    QByteArrayView view(qsizetype begin, qsizetype end) const { return QByteArrayView(in_).sliced(begin, end - begin); }

    // Never moves backwards: a position before from_ copies nothing.
    void copyTo(qsizetype pos) {
        if (pos > from_) out_.append(view(from_, pos));
        from_ = std::max(from_, pos);
    }

    // The bounding box of the patched cells joined with the existing ref. With ref "B2:D5" and one
    // patch at row 7, column 1, the result is top 2, left 1, bottom 7, right 4, so "A2:D7". Every
    // setter creates both map levels and run() is only reached with patches, so begin() and
    // rbegin() are valid. An unparsable ref yields the patch range alone.
    QByteArray dimension(QByteArrayView ref) const {
        int top = patches_.begin()->first, bottom = patches_.rbegin()->first;
        int left = kMaxColumns, right = 1;
        for (const auto& [row, cells] : patches_) {
            left = std::min(left, cells.begin()->first);
            right = std::max(right, cells.rbegin()->first);
        }
        const QString text = QString::fromLatin1(ref);
        const QStringList corners = text.split(u':');
        int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
        // A one-cell ref such as "C3" parses as both corners.
        if (!corners.isEmpty() && ParseCellAddress(corners.first(), &r1, &c1) &&
            ParseCellAddress(corners.last(), &r2, &c2)) {
            // A sheet with no cells at all says "A1"; its range is only where the patches are.
            const bool emptySheet = corners.size() == 1 && r1 == 1 && c1 == 1;
            if (!emptySheet) {
                top = std::min(top, r1), left = std::min(left, c1);
                bottom = std::max(bottom, r2), right = std::max(right, c2);
            }
        }
        const QString first = CellAddress(top, left), last = CellAddress(bottom, right);
        // A range of one cell is written as a single address.
        return (first == last ? first : first + u':' + last).toLatin1();
    }

    // A font patch yields a derived format, since styles_ is set whenever any patch has a font.
    // Otherwise an existing s is kept, and a new cell gets none.
    QByteArray styleFor(const WorkbookPatcher::Patch& patch, int ownFormat, bool hasOwn) {
        if (patch.font && styles_) return number(styles_->format(ownFormat, patch.font->first, patch.font->second));
        return hasOwn ? number(ownFormat) : QByteArray();
    }

    void writeNewRow(std::map<int, RowPatches>::const_iterator row) {
        out_.append('<' + prefix_ + "row r=\"" + number(row->first) + "\">");
        for (auto it = row->second.begin(); it != row->second.end(); ++it) writeNewCell(row->first, it);
        out_.append("</" + prefix_ + "row>");
    }

    // New cells have no format of their own, so a font patch is based on format 0.
    void writeNewCell(int row, RowPatches::const_iterator cell) {
        const QByteArray s = styleFor(cell->second, 0, false);
        writeValue(row, cell->first, cell->second, s, QByteArrayView());
    }

    // Replaces an existing cell; with a font change alone its contents stay.
    void writeCell(int row, int column, const WorkbookPatcher::Patch& patch, QByteArrayView startTag,
                   QByteArrayView content, bool empty, bool hasFormula) {
        // A missing s counts as format 0 and is not written back unless a font patch sets it.
        const auto ownS = XmlAttribute(startTag, "s");
        const int own = ownS.isNull() ? 0 : QByteArray(ownS.toByteArray()).toInt();
        const QByteArray s = styleFor(patch, own, !ownS.isNull());
        // Font only: the original start tag, with s replaced when set, and the original content
        // are written back, since the whole cell was already consumed.
        if (!patch.value) {
            QByteArray start = s.isEmpty() ? startTag.toByteArray() : WithXmlAttribute(startTag, "s", s);
            out_.append(start);
            if (!empty) out_.append(content).append("</" + prefix_ + "c>");
            return;
        }
        // Recorded so that save() can remove the calculation chain.
        if (hasFormula) formulaDropped_ = true;
        writeValue(row, column, patch, s, startTag);
    }

    void writeValue(int row, int column, const WorkbookPatcher::Patch& patch, const QByteArray& s, QByteArrayView) {
        // A fresh element: only r, s and the value's type are written, so other attributes of the
        // replaced cell, such as t, are not carried over.
        out_.append('<' + prefix_ + "c r=\"" + CellAddress(row, column).toLatin1() + '"');
        if (!s.isEmpty()) out_.append(" s=\"" + s + '"');
        if (!patch.value) {
            out_.append("/>");
            return;
        }
        // Text becomes an inline string with xml:space="preserve" so that leading and trailing
        // spaces survive. A number becomes a v element formatted by NumberText.
        if (const auto* text = std::get_if<QString>(&*patch.value)) {
            out_.append(" t=\"inlineStr\"><" + prefix_ + "is><" + prefix_ + "t xml:space=\"preserve\">");
            out_.append(XmlEscaped(*text));
            out_.append("</" + prefix_ + "t></" + prefix_ + "is></" + prefix_ + "c>");
        } else {
            out_.append("><" + prefix_ + "v>" + NumberText(std::get<double>(*patch.value)).toLatin1() + "</" +
                        prefix_ + "v></" + prefix_ + "c>");
        }
    }

    const QByteArray& in_;
    const std::map<int, RowPatches>& patches_;
    StyleAdditions* styles_;
    QByteArray out_;
    QByteArray prefix_;
    qsizetype from_ = 0;
    bool formulaDropped_ = false;
};

// Removes the element of the given local name whose attribute has that value.
QByteArray withoutElement(const QByteArray& xml, QByteArrayView localName, QByteArrayView attribute,
                          QByteArrayView value) {
    // Only self-closing elements are matched, and only the first match is removed. The input is
    // returned unchanged when nothing matches; save() compares against the original to detect
    // that.
    XmlTagScanner scan(xml);
    XmlTag tag;
    while (scan.next(&tag)) {
        if (tag.localName != localName || tag.type != XmlTag::Empty) continue;
        const auto text = QByteArrayView(xml).sliced(tag.begin, tag.end - tag.begin);
        if (XmlAttribute(text, attribute) == value) return xml.left(tag.begin) + xml.mid(tag.end);
    }
    return xml;
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". With no slash, lastIndexOf returns -1 and
// the result is "_rels/<name>.rels".
QString relsPartOf(const QString& part) {
    const int slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

}  // namespace

WorkbookPatcher::WorkbookPatcher(const QString& path, const QString& sheetName) : path_(path), sheetName_(sheetName) {}

// Setting the same cell twice keeps the last value, and setText or setNumber combined with setFont
// on one cell merge into a single Patch.
void WorkbookPatcher::setText(int row, int column, const QString& text) { patches_[row][column].value = text; }
void WorkbookPatcher::setNumber(int row, int column, double value) { patches_[row][column].value = value; }
void WorkbookPatcher::setFont(int row, int column, const QString& fontName, double size) {
    patches_[row][column].font = std::make_pair(fontName, size);
}

void WorkbookPatcher::save() {
    const QString shown = QDir::toNativeSeparators(path_);
    {
        // A rename would replace even a read-only file: ask first whether it may be written.
        // A file marked read-only stays unwritten even for a user whom the system would let write.
        QFile probe(path_);
        // Both checks are needed: the permission bit covers files marked read-only, and opening
        // for read and write covers files the system itself refuses.
        if (!(QFile::permissions(path_) & QFileDevice::WriteOwner) || !probe.open(QIODevice::ReadWrite))
            throw WorkbookError(WorkbookError::Kind::CannotOpen, QStringLiteral("%1: the file cannot be written").arg(shown));
    }
    // Bounds are checked before the package is opened, so a bad cell costs no reading.
    for (const auto& [row, cells] : patches_)
        for (const auto& [column, patch] : cells)
            if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns)
                throw WorkbookError(WorkbookError::Kind::CannotWrite, QStringLiteral("%1: no cell at row %2, column %3")
                                                                          .arg(shown).arg(row).arg(column));
    XlsxPackage package(path_);
    QString sheetPart;
    // When several sheets share the name, the last match is used.
    for (const auto& s : package.sheets())
        if (s.name == sheetName_) sheetPart = s.part;
    if (sheetPart.isEmpty()) package.damaged(QStringLiteral("no sheet ") + sheetName_);
    // A part that fails its checksum would be copied with a fresh one, and its damage hidden. A
    // sheet that is patched is checked as it is read whole below, and only then.
    package.verifyParts(patches_.empty() ? QString() : sheetPart);

    std::map<QString, QByteArray> replaced;
    QString removed;
    if (!patches_.empty()) {
        const QByteArray sheetXml = package.read(sheetPart);
        {
            // The byte splicing does no validation, so the sheet is first parsed to its end and
            // the reader is handed to CheckXml with the part's name.
            QXmlStreamReader check(sheetXml);
            while (!check.atEnd()) check.readNext();
            CheckXml(check, package, sheetPart);
        }
        bool fonts = false;
        for (const auto& [row, cells] : patches_)
            for (const auto& [column, patch] : cells) fonts = fonts || patch.font.has_value();
        std::optional<StyleAdditions> styles;
        // Built only when needed, since its constructor rejects an empty styles part; value-only
        // patches still work in a workbook without styles.
        if (fonts) styles.emplace(package, package.workbookRelated(QStringLiteral("styles")));
        SheetRewriter rewriter(sheetXml, patches_, styles ? &*styles : nullptr);
        // The sheet is rewritten first because run() calls format(), which fills the styles that
        // changed() and rewritten() read.
        replaced[sheetPart] = rewriter.run(package, sheetPart);
        if (styles && styles->changed()) replaced[styles->part()] = styles->rewritten();
        const QString calcChain = package.workbookRelated(QStringLiteral("calcChain"));
        if (rewriter.formulaDropped() && !calcChain.isEmpty()) {
            // Excel reports a calculation chain that names a cell without a formula as damage.
            removed = calcChain;
            const QString rels = relsPartOf(package.workbookPart());
            // The target relative to the workbook's folder: with "xl/workbook.xml" and
            // "xl/calcChain.xml" this gives "calcChain.xml".
            const QString target = calcChain.mid(package.workbookPart().lastIndexOf(u'/') + 1);
            replaced[rels] = withoutElement(package.read(rels), "Relationship", "Target", target.toUtf8());
            // If no relationship had the relative target, the absolute form "/xl/calcChain.xml" is
            // tried instead.
            if (replaced[rels] == package.read(rels))
                replaced[rels] = withoutElement(package.read(rels), "Relationship", "Target", ('/' + calcChain).toUtf8());
            const QString types = QStringLiteral("[Content_Types].xml");
            // The content type override is matched by the part's absolute name.
            replaced[types] = withoutElement(package.read(types), "Override", "PartName", ('/' + calcChain).toUtf8());
        }
    }

    // Written beside the workbook under a name of the program's own (what a killed save of it
    // left goes first), renamed over it only when whole.
    paths::ReplacementFile work(path_);
    if (!work.isMade())
        throw WorkbookError(WorkbookError::Kind::CannotWrite, QStringLiteral("%1: the folder cannot be written").arg(shown));
    const QString temporary = work.path();
    // Throws, so a call never returns; the zip handle must be discarded before it is called.
    auto fail = [&](const QString& what) {
        throw WorkbookError(WorkbookError::Kind::CannotWrite, QStringLiteral("%1: %2").arg(shown, what));
    };
    int code = 0;
    zip_t* out = zip_open(QFile::encodeName(temporary).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!out) fail(QStringLiteral("the new file cannot be made"));
    // Entries not replaced are copied from the original package's open handle.
    zip_t* in = package.handle();
    const zip_int64_t count = zip_get_num_entries(in, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // Raw names keep each entry's name byte for byte in the new file; the decoded name is used
        // only to match replaced and removed parts.
        const char* rawName = zip_get_name(in, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!rawName) continue;
        const QString name = QString::fromUtf8(rawName);
        if (name == removed) continue;
        zip_source_t* source = nullptr;
        if (const auto r = replaced.find(name); r != replaced.end()) {
            // The buffer is not owned by the source (freep 0), so the replaced map must outlive
            // zip_close, which it does as a local of save().
            source = zip_source_buffer(out, r->second.constData(), zip_uint64_t(r->second.size()), 0);
        } else if (name.endsWith(u'/')) {
            if (zip_dir_add(out, rawName, ZIP_FL_ENC_RAW) < 0) break;
            continue;
        } else {
            // Copies entry i of the original unchanged.
            source = zip_source_zip(out, in, zip_uint64_t(i), 0, 0, -1);
        }
        if (!source || zip_file_add(out, rawName, source, ZIP_FL_ENC_RAW) < 0) {
            // A source that zip_file_add did not take is still the caller's to free.
            if (source) zip_source_free(source);
            zip_discard(out);
            fail(QStringLiteral("the new file cannot be made"));
        }
    }
    // The entries are written at zip_close, so write errors appear here.
    if (zip_close(out) != 0) {
        zip_discard(out);
        fail(QStringLiteral("the new file cannot be written"));
    }
    // The new file gets the workbook's permissions before it takes its place.
    QFile::setPermissions(temporary, QFile::permissions(path_));
    if (!work.replaceTarget()) fail(QStringLiteral("the file cannot be replaced"));
}

}  // namespace workbook
