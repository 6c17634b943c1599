/*
 * Turns a report template and its selected records into a PageModel of positioned items. The
 * constructor resolves every group and object column to an index and binds each section's
 * condition. run then walks the records once: it finds group key changes, closes group footers and
 * opens group headers, updates the summary accumulators and places detail sections. Each placement
 * builds a SectionFormat instance, lets the host's handler change it, measures its grown height,
 * and then either emits it at the running y or starts a new page first. startPage places the page
 * headers, finishPage places the footers at the fixed bottom limit, and total-page texts are
 * filled in once the last page exists.
 */
#include "platform/report/Layouter.h"

#include "platform/report/ReportError.h"
#include "platform/report/ValueFormat.h"
#include "platform/report/WrappedText.h"

#include <QDate>

#include <algorithm>
#include <numeric>

namespace report {

// ---------------------------------------------------------------------------------------------
// What the format handler sees

QString ReportObject::fieldName() const {
    // The name handed to the format handler is the data column if there is one, else the
    // parameter, else the special field; an object with none of these gets an empty string.
    if (!spec_->column.isEmpty()) return spec_->column;
    if (!spec_->parameter.isEmpty()) return spec_->parameter;
    switch (spec_->special) {
    case SpecialField::PageNumber: return QStringLiteral("PageNumber");
    case SpecialField::TotalPages: return QStringLiteral("TotalPages");
    case SpecialField::RecordNumber: return QStringLiteral("RecordNumber");
    case SpecialField::PrintDate: return QStringLiteral("PrintDate");
    case SpecialField::None: break;
    }
    return {};
}

// textSet_ marks text the handler chose, so newPage and emitInstance do not overwrite it with a
// page number or the total-pages placeholder.
void ReportObject::setText(const QString& text) {
    text_ = text;
    textSet_ = true;
}

// A picture has one source at a time, so naming a file drops any bytes taken from a picture
// column.
void ReportObject::setPicture(const QString& file, const QString& fallback) {
    pictureFile_ = file;
    pictureFallback_ = fallback;
    pictureData_.clear();
}

void ReportObject::setPictureData(const QByteArray& bytes) {
    pictureFile_.clear();
    pictureFallback_.clear();
    pictureData_ = bytes;
}

void ReportObject::clearPicture() {
    pictureFile_.clear();
    pictureFallback_.clear();
    pictureData_.clear();
}

// Linear search for the first object with that name, or null; the pointer is only good while
// objects_ is not resized.
ReportObject* SectionFormat::find(const QString& name) {
    for (ReportObject& o : objects_)
        if (o.name() == name) return &o;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------

namespace {

// Body sections are every kind except page header and footer. Only body sections mark a page as
// used, so a page holding only headers does not break again.
bool isBody(SectionKind k) { return k != SectionKind::PageHeader && k != SectionKind::PageFooter; }

}  // namespace

// Fixes the page geometry and turns names into indices once, so run never looks names up.
Layouter::Layouter(const Report& report, const RecordTable& records)
    : report_(report), t_(report.tmpl()), records_(records) {
    const QSizeF page = report.pageSizeMm();
    pageW_ = page.width();
    pageH_ = page.height();
    left_ = t_.page.left;
    top_ = t_.page.top;
    contentW_ = pageW_ - t_.page.left - t_.page.right;
    double footer = 0;
    for (const SectionSpec& s : t_.sections)
        if (s.kind == SectionKind::PageFooter) footer += s.height;
    // Body sections must end above all page footers together. Example: a page 297 high with bottom
    // margin 10 and footers of 8 and 5 gives a limit of 274.
    bottomLimit_ = pageH_ - t_.page.bottom - footer;
    model_.pageSize = page;

    // Every column a field or group names must be in the data.
    for (const GroupSpec& g : t_.groups) {
        // A group column missing from the data stops the layout with an error naming the report
        // and the column.
        const int c = records_.indexOf(g.column);
        if (c < 0) throw ReportError(QStringLiteral("The report %1 groups on %2, which is not in its data.").arg(t_.name, g.column));
        groupColumns_.append(c);
    }
    for (int s = 0; s < t_.sections.size(); ++s) {
        const SectionSpec& spec = t_.sections.at(s);
        QVector<int> columns;
        for (int o = 0; o < spec.objects.size(); ++o) {
            const ObjectSpec& obj = spec.objects.at(o);
            int c = -1;
            if (!obj.column.isEmpty()) {
                c = records_.indexOf(obj.column);
                if (c < 0)
                    throw ReportError(QStringLiteral("The object %1 of %2 shows %3, which is not in its data.")
                                          .arg(obj.name, t_.name, obj.column));
            }
            columns.append(c);
            // Each summarising object gets one accumulator, keyed by section and object index. An
            // object without a column keeps column -1 and only counts records.
            if (obj.summary != Summary::None) accumulators_.append({s, o, c, 0, 0});
        }
        objectColumns_.append(columns);
        Formula f;
        try {
            // Parameters named in the condition bind to their first value, or to a null QVariant
            // when the parameter has none. A name that is not a template parameter yields nullopt.
            f = Formula::parse(spec.condition);
            f.bind(records_, [this](const QString& name) -> std::optional<QVariant> {
                if (!t_.parameter(name)) return std::nullopt;
                const QVariantList v = report_.parameterValues(name);
                return v.isEmpty() ? QVariant() : v.first();
            });
        } catch (const FormulaError& e) {
            // Parse and bind errors become a ReportError naming the section, so the host can tell
            // which condition failed.
            throw ReportError(QStringLiteral("The condition of section %1 of %2 is not valid: %3")
                                  .arg(spec.name, t_.name, e.message()));
        }
        conditions_.append(f);
    }
    // Stays -1 when the data has no rpt_pos column; multi-valued parameters then show their first
    // value.
    positionColumn_ = records_.indexOf(QStringLiteral("rpt_pos"));
}

// Group keys compare as strings, so values that print the same count as the same group.
QString Layouter::keyOf(int group, int row) const {
    return records_.rows.at(row).value(groupColumns_.at(group)).toString();
}

bool Layouter::conditionHolds(int s, int row) const {
    const Formula& f = conditions_.at(s);
    if (f.isEmpty()) return true;
    // A section with a condition is skipped when there is no record (row -1), for example headers
    // and footers of an empty report.
    if (row < 0) return false;
    return f.selects(records_.rows.at(row));
}

// Single pass over the records. For each record, the first group whose key differs from the
// previous record gives the level. Footers from the innermost group out to that level close for
// the previous record, then headers from that level inward open for this one. Example: with groups
// Region and Town, rows (N, A) then (N, B) give level 1, so only the Town footer and header are
// placed.
PageModel Layouter::run() {
    const int groups = static_cast<int>(t_.groups.size());
    const int rows = static_cast<int>(records_.rows.size());
    model_.records = rows;
    // currentRow_ is what the first page's report and page headers see: row 0, or -1 when there
    // are no records.
    currentRow_ = rows > 0 ? 0 : -1;
    startPage();
    for (int r = 0; r < rows; ++r) {
        currentRow_ = r;
        int level = groups;
        // The first record opens every group. Otherwise level stays at groups when no key changed,
        // so no footer or header is placed.
        if (r == 0) level = 0;
        else
            for (int g = 0; g < groups; ++g)
                if (keyOf(g, r) != keyOf(g, r - 1)) { level = g; break; }
        if (r > 0)
            for (int g = groups - 1; g >= level; --g) placeGroup(SectionKind::GroupFooter, g, r - 1);
        for (int g = level; g < groups; ++g) {
            // Accumulators of a group footer restart when its group opens, so their sums cover
            // only that group's records. Accumulators in other sections run over the whole report.
            for (Accumulator& a : accumulators_) {
                const SectionSpec& spec = t_.sections.at(a.section);
                if (spec.kind == SectionKind::GroupFooter && spec.group == g) a.sum = 0, a.count = 0;
            }
            placeGroup(SectionKind::GroupHeader, g, r);
        }
        // recordNumber_ is incremented after the group headers are placed. A RecordNumber field in
        // a group header therefore shows the count of records before this one.
        ++recordNumber_;
        const QVariantList& row = records_.rows.at(r);
        // The record is added before the detail sections are placed, so a detail summary includes
        // it. Null or invalid values are neither counted nor summed; values that do not convert to
        // a number are counted but not summed.
        for (Accumulator& a : accumulators_) {
            if (a.column < 0) { ++a.count; continue; }
            const QVariant& v = row.at(a.column);
            if (v.isNull() || !v.isValid()) continue;
            ++a.count;
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (ok) a.sum += d;
        }
        for (int s = 0; s < t_.sections.size(); ++s)
            if (t_.sections.at(s).kind == SectionKind::Detail && conditionHolds(s, r)) place(s, r);
        lastRow_ = r;
    }
    // After the last record every group footer closes, innermost first. Report footers then use
    // lastRow_, which is still -1 when there were no records.
    if (rows > 0)
        for (int g = groups - 1; g >= 0; --g) placeGroup(SectionKind::GroupFooter, g, rows - 1);
    for (int s = 0; s < t_.sections.size(); ++s)
        if (t_.sections.at(s).kind == SectionKind::ReportFooter) place(s, lastRow_);
    // finishPage places the last page's footers; only after this is pageCount final.
    finishPage();

    const QString total = QString::number(model_.pageCount());
    // Each item emitInstance recorded for total pages holds its format string in text. That string
    // is now replaced by the page count formatted with it.
    for (const auto& [page, item] : totalPageItems_) {
        PageItem& i = model_.pages[page].items[item];
        i.text = formatValue(model_.pageCount(), false, i.text);
    }
    return model_;
}

// Places, in template order, every section of this kind bound to this group whose condition holds
// for row.
void Layouter::placeGroup(SectionKind kind, int group, int row) {
    for (int s = 0; s < t_.sections.size(); ++s) {
        const SectionSpec& spec = t_.sections.at(s);
        if (spec.kind == kind && spec.group == group && conditionHolds(s, row)) place(s, row);
    }
}

// y_ returns to the top margin and both break flags reset. Report headers go only on the first
// page, above the page headers.
void Layouter::startPage() {
    model_.pages.append(Page{});
    model_.pages.last().items.reserve(itemsPerPage_);
    y_ = top_;
    bodyOnPage_ = false;
    breakPending_ = false;
    if (model_.pages.size() == 1)
        for (int s = 0; s < t_.sections.size(); ++s)
            if (t_.sections.at(s).kind == SectionKind::ReportHeader) place(s, currentRow_);
    // Page headers bypass place, so they never break a page or set bodyOnPage_. They are still
    // measured, so a grown header pushes the body down.
    for (int s = 0; s < t_.sections.size(); ++s) {
        const SectionSpec& spec = t_.sections.at(s);
        if (spec.kind != SectionKind::PageHeader || !conditionHolds(s, currentRow_)) continue;
        SectionFormat inst = makeInstance(s, currentRow_);
        if (report_.handler()) report_.handler()(inst);
        const double h = measure(inst);
        emitInstance(inst, left_, y_);
        y_ += h;
    }
}

void Layouter::finishPage() {
    closeRow();
    // Space reserved for the next page is the fullest page so far plus 16 items, never below the
    // starting 64.
    itemsPerPage_ = std::max(itemsPerPage_, static_cast<int>(model_.pages.last().items.size()) + 16);
    // Page footers stack down from bottomLimit_ by their fixed template height and are not
    // measured. Growth in one footer therefore does not move the footer below it. Footers use
    // lastRow_, and their conditions are not checked here.
    double y = bottomLimit_;
    for (int s = 0; s < t_.sections.size(); ++s) {
        const SectionSpec& spec = t_.sections.at(s);
        if (spec.kind != SectionKind::PageFooter) continue;
        SectionFormat inst = makeInstance(s, lastRow_);
        if (report_.handler()) report_.handler()(inst);
        emitInstance(inst, left_, y);
        y += spec.height;
    }
}

// Called from place when the instance does not fit. The instance was built for the old page, so
// its page number, and any PageNumber text the handler did not set, are redone for the page it now
// lands on.
void Layouter::newPage(SectionFormat& inst) {
    finishPage();
    startPage();
    // The instance now lands on the new page.
    inst.page_ = model_.pageCount();
    for (ReportObject& o : inst.objects_) {
        if (o.spec_->special == SpecialField::PageNumber && !o.textSet_) {
            o.value_ = inst.page_;
            o.text_ = formatValue(o.value_, false, o.spec_->format);
        }
    }
}

// Ends an open band of columned detail by moving y_ below the tallest instance in the band; does
// nothing when no band is open.
void Layouter::closeRow() {
    if (rowSection_ < 0) return;
    y_ = rowTop_ + rowHeight_;
    rowSection_ = -1;
    rowColumn_ = 0;
    rowHeight_ = 0;
}

void Layouter::place(int s, int row) {
    const SectionSpec& spec = t_.sections.at(s);
    // A section with no height and no objects is skipped without calling the handler.
    if (spec.height <= 0 && spec.objects.isEmpty()) return;
    SectionFormat inst = makeInstance(s, row);
    if (report_.handler()) report_.handler()(inst);
    const double h = measure(inst);
    // A detail section with more than one column lays instances side by side in bands. Placing any
    // other section closes the open band first.
    const bool inColumns = spec.kind == SectionKind::Detail && spec.columns > 1;
    if (!inColumns || rowSection_ != s) closeRow();
    if (!inColumns || rowColumn_ == 0) {
        // Breaks are checked only at the start of a band or for an ordinary section, and only once
        // the page holds body content, so an oversized section on an empty page is placed as is.
        // Example: y_ 270 and h 10 against a limit of 274 is full.
        const bool full = y_ + h > bottomLimit_ + 1e-9;
        if (bodyOnPage_ && (breakPending_ || spec.newPageBefore || full)) newPage(inst);
    }
    if (inColumns) {
        if (rowColumn_ == 0) {
            rowSection_ = s;
            rowTop_ = y_;
            rowHeight_ = 0;
        }
        // Uses the section's own column width, or else splits the content width evenly. With 190
        // mm and three columns, each instance starts about 63.3 mm after the previous one.
        const double width = spec.columnWidth > 0 ? spec.columnWidth : contentW_ / spec.columns;
        emitInstance(inst, left_ + rowColumn_ * width, rowTop_);
        rowHeight_ = std::max(rowHeight_, h);
        // The band closes when its last column fills. A partly filled band stays open until
        // another section or finishPage closes it.
        if (++rowColumn_ == spec.columns) closeRow();
    } else {
        emitInstance(inst, left_, y_);
        y_ += h;
    }
    if (isBody(spec.kind)) bodyOnPage_ = true;
    // newPageAfter only sets a flag. The break happens when the next body section is placed, so no
    // empty page follows the last section.
    if (spec.newPageAfter) breakPending_ = true;
}

// Builds the values and texts one instance shows for row. A row out of range, such as -1, gives no
// record, so column fields stay null. The page is the current page count; newPage corrects it if
// the instance moves.
SectionFormat Layouter::makeInstance(int s, int row) {
    const SectionSpec& spec = t_.sections.at(s);
    SectionFormat inst;
    inst.spec_ = &spec;
    inst.page_ = model_.pageCount();
    inst.objects_.resize(spec.objects.size());
    const QVariantList* record = row >= 0 && row < records_.rows.size() ? &records_.rows.at(row) : nullptr;
    for (int o = 0; o < spec.objects.size(); ++o) {
        const ObjectSpec& obj = spec.objects.at(o);
        ReportObject& ro = inst.objects_[o];
        ro.spec_ = &obj;
        switch (obj.kind) {
        case kField: {
            const int column = objectColumns_.at(s).at(o);
            // A summary field reads its accumulator: Sum gives the sum as a double, any other
            // summary gives the count.
            if (obj.summary != Summary::None) {
                for (const Accumulator& a : accumulators_)
                    if (a.section == s && a.object == o)
                        ro.value_ = obj.summary == Summary::Sum ? QVariant(a.sum) : QVariant(a.count);
            } else if (obj.special == SpecialField::PageNumber) {
                ro.value_ = inst.page_;
            } else if (obj.special == SpecialField::TotalPages) {
                ro.value_ = 0;  // known when the last page is laid out
            } else if (obj.special == SpecialField::RecordNumber) {
                ro.value_ = recordNumber_;
            } else if (obj.special == SpecialField::PrintDate) {
                ro.value_ = report_.printDate();
            } else if (!obj.parameter.isEmpty()) {
                const QVariantList values = report_.parameterValues(obj.parameter);
                int index = 0;
                // A parameter with one value per key shows the value of this record's key.
                if (values.size() > 1 && positionColumn_ >= 0 && record)
                    index = record->at(positionColumn_).toInt() - 1;
                ro.value_ = values.value(index);
            } else if (column >= 0 && record) {
                ro.value_ = record->at(column);
                // Only values read from a column pass the column's date flag on to formatValue.
                ro.isDate_ = records_.columns.at(column).isDate;
            }
            ro.text_ = formatValue(ro.value_, ro.isDate_, obj.format);
            break;
        }
        case kText:
            ro.text_ = obj.text;
            break;
        case kPicture: {
            const int column = objectColumns_.at(s).at(o);
            // A picture column gives bytes only when its value is a QByteArray; otherwise the
            // object stays an empty picture. A template file is resolved against the template's
            // folder.
            if (column >= 0 && record) {
                const QVariant v = record->at(column);
                if (v.typeId() == QMetaType::QByteArray) ro.pictureData_ = v.toByteArray();
            } else if (!obj.pictureFile.isEmpty()) {
                ro.setPicture(t_.folder + u'/' + obj.pictureFile);
            }
            break;
        }
        default:
            break;
        }
    }
    return inst;
}

// Uses the object's family, else the template's. The special Kannada name maps to the report's
// chosen font, or to the template family when none is set. Flagged objects switch to that font
// when their text is detected as Kannada-encoded. The size falls back from object to template to 9
// points.
QFont Layouter::fontFor(const ObjectSpec& o, const QString& text) const {
    QString family = o.font.family.isEmpty() ? t_.font.family : o.font.family;
    const QString& kannada = report_.kannadaFont();
    if (family == kKannadaFontName) family = kannada.isEmpty() ? t_.font.family : kannada;
    if (o.kannadaWhenEncoded && !kannada.isEmpty() && isKannadaFontText(text)) family = kannada;
    QFont f(family);
    f.setPointSizeF(o.font.size > 0 ? o.font.size : (t_.font.size > 0 ? t_.font.size : 9));
    f.setBold(o.font.bold);
    f.setItalic(o.font.italic);
    f.setUnderline(o.font.underline);
    return f;
}

Layouter::Growth Layouter::growth(const SectionFormat& inst) const {
    // A growing object takes the height of its lines and pushes down every object that starts at
    // or below its bottom. Objects side by side that grow push what lies under them by the most
    // any of them grew, not by their sum; the section grows by the most any object's bottom moved.
    Growth g;
    const int n = static_cast<int>(inst.objects_.size());
    g.shift.fill(0.0, n);
    g.height.resize(n);
    QVector<double> extra(n, 0.0);
    for (int i = 0; i < n; ++i) {
        const ReportObject& o = inst.objects_.at(i);
        g.height[i] = o.spec_->h;
        if (!o.spec_->grow || o.text_.isEmpty() || !o.spec_->visible) continue;
        // The needed height is the wrapped text height at the object's width plus 0.5. An object
        // only grows and never drops below its template height.
        const double needed = texts_.height(fontFor(*o.spec_, o.text_), o.text_, o.spec_->w) + 0.5;
        if (needed <= o.spec_->h) continue;
        g.height[i] = needed;
        extra[i] = needed - o.spec_->h;
    }
    // An object's top is the smaller of y and y+h, so a line with negative height counts from its
    // upper end.
    const auto top = [&](int i) {
        const ObjectSpec& s = *inst.objects_.at(i).spec_;
        return std::min(s.y, s.y + s.h);
    };
    // Top to bottom, so that what an object is pushed by is known before it pushes others.
    QVector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return top(a) < top(b); });
    double grown = 0;
    // Example: text A at y 0, h 5, grows by 4, so text B at y 5 is pushed 4. If B grows by 3, a
    // line at y 10 is pushed max(4, 4+3) = 7, and the section grows by 7.
    for (const int j : order) {
        for (const int i : order) {
            if (i == j || extra[i] <= 0) continue;
            const ObjectSpec& s = *inst.objects_.at(i).spec_;
            if (top(j) >= s.y + s.h - 1e-6) g.shift[j] = std::max(g.shift[j], g.shift[i] + extra[i]);
        }
        grown = std::max(grown, g.shift[j] + extra[j]);
    }
    stretchVerticalLines(inst, extra, g);
    // The section is never shorter than its template height.
    g.sectionHeight = inst.spec_->height + grown;
    return g;
}

void Layouter::stretchVerticalLines(const SectionFormat& inst, const QVector<double>& extra, Growth& g) const {
    // A vertical line is two ends: its upper end moves as an object starting there does (the
    // shift above), its lower end as far as an object starting at the lower end would. So a
    // column rule that reaches the bottom of a growing text beside it reaches the bottom of the
    // grown row, and a line wholly above or below a growing text keeps its length.
    const int n = static_cast<int>(inst.objects_.size());
    for (int j = 0; j < n; ++j) {
        const ObjectSpec& line = *inst.objects_.at(j).spec_;
        if (line.kind != kLine || line.w != 0 || line.h == 0) continue;
        // lower is the line's lower end whatever the sign of h. Example: a rule from 0 to 10
        // beside a text from 0 to 10 that grows by 4 gets lowerShift 4, stretch 4 and height 14.
        const double lower = std::max(line.y, line.y + line.h);
        double lowerShift = g.shift[j];
        for (int i = 0; i < n; ++i) {
            const ObjectSpec& s = *inst.objects_.at(i).spec_;
            if (extra[i] > 0 && lower >= s.y + s.h - 1e-6) lowerShift = std::max(lowerShift, g.shift[i] + extra[i]);
        }
        const double stretch = lowerShift - g.shift[j];
        if (stretch <= 0) continue;
        // The item starts at the line's first end: a line drawn upwards starts at its lower end.
        if (line.h > 0) {
            g.height[j] = line.h + stretch;
        } else {
            // A line drawn upwards starts at its lower end, so that end moves by lowerShift and
            // its negative height grows by the stretch.
            g.shift[j] = lowerShift;
            g.height[j] = line.h - stretch;
        }
    }
}

// The height place checks against the page comes from the same growth emitInstance later applies.
double Layouter::measure(const SectionFormat& inst) const { return growth(inst).sectionHeight; }

// Appends one PageItem to the last page for each visible object, at x,y plus the object's offset
// and growth shift. Empty texts are dropped, except an unset TotalPages field: it is emitted
// holding its format and recorded for run to fill in.
void Layouter::emitInstance(const SectionFormat& inst, double x, double y) {
    Page& page = model_.pages.last();
    const Growth grown = growth(inst);
    for (int i = 0; i < static_cast<int>(inst.objects_.size()); ++i) {
        const ReportObject& o = inst.objects_.at(i);
        const ObjectSpec& spec = *o.spec_;
        if (!spec.visible) continue;
        PageItem item;
        item.section = inst.spec_->name;
        item.object = spec.name;
        item.rect = QRectF(x + spec.x, y + spec.y + grown.shift.at(i), spec.w, grown.height.at(i));
        item.lineWidth = spec.lineWidth;
        switch (spec.kind) {
        case kField:
        case kText: {
            const bool totalPages = spec.special == SpecialField::TotalPages && !o.textSet_;
            if (o.text_.isEmpty() && !totalPages) continue;
            item.kind = PageItem::Kind::Text;
            item.text = totalPages ? spec.format : o.text_;
            const QFont f = fontFor(spec, o.text_);
            item.family = f.family();
            item.pointSize = f.pointSizeF();
            item.bold = spec.font.bold;
            item.italic = spec.font.italic;
            item.underline = spec.font.underline;
            item.align = spec.align;
            item.wrap = spec.wrap;
            // The index is read before the append below, so it is this item's position.
            if (totalPages) totalPageItems_.append({static_cast<int>(model_.pages.size()) - 1, static_cast<int>(page.items.size())});
            break;
        }
        case kPicture:
            item.kind = PageItem::Kind::Picture;
            item.pictureFile = o.pictureFile_;
            item.pictureFallback = o.pictureFallback_;
            item.pictureData = o.pictureData_;
            break;
        case kLine:
            item.kind = PageItem::Kind::Line;
            break;
        case kBox:
            item.kind = PageItem::Kind::Box;
            break;
        }
        page.items.append(std::move(item));
    }
}

// Each call uses a new Layouter, so no layout state carries over between calls.
PageModel Report::layout(const RecordTable& records) const { return Layouter(*this, records).run(); }

}  // namespace report
