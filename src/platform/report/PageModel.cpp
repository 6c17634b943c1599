/*
 * Renders a laid-out PageModel as plain text for tests. The output is a header line with page
 * count, size and record count, then each page's items one per line. Items are sorted into reading
 * order first, so the text does not depend on the order in which sections were emitted. texts
 * returns only the text items of one page, in the same order.
 */
#include "platform/report/PageModel.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// Rounds to a tenth of a millimetre and always prints one decimal: 12.34 gives "12.3" and 5 gives
// "5.0".
QString mm(double v) { return QString::number(std::round(v * 10) / 10, 'f', 1); }

QVector<const PageItem*> readingOrder(const Page& page) {
    QVector<const PageItem*> order;
    order.reserve(page.items.size());
    for (const PageItem& i : page.items) order.append(&i);
    std::stable_sort(order.begin(), order.end(), [](const PageItem* a, const PageItem* b) {
        // Positions are compared in tenths of a millimetre, so tops of 10.04 and 10.01 both round
        // to 100 and those items sort left to right. stable_sort keeps emission order among exact
        // ties.
        const double ay = std::round(a->rect.top() * 10), by = std::round(b->rect.top() * 10);
        if (ay != by) return ay < by;
        return std::round(a->rect.left() * 10) < std::round(b->rect.left() * 10);
    });
    return order;
}

QString escaped(const QString& t) {
    QString out = t;
    // Backslashes are doubled first, so the ones added for newlines and quotes are not doubled
    // again. Each item stays on one dump line.
    out.replace(u'\\', QStringLiteral("\\\\"));
    out.replace(u'\n', QStringLiteral("\\n"));
    out.replace(u'"', QStringLiteral("\\\""));
    return out;
}

}  // namespace

QString PageModel::dump() const {
    QString out;
    out += QStringLiteral("pages %1 size %2x%3 records %4\n")
               .arg(pageCount())
               .arg(mm(pageSize.width()), mm(pageSize.height()))
               .arg(records);
    for (int p = 0; p < pages.size(); ++p) {
        out += QStringLiteral("page %1\n").arg(p + 1);
        for (const PageItem* i : readingOrder(pages.at(p))) {
            const QString where = QStringLiteral("%1,%2 %3x%4")
                                      .arg(mm(i->rect.left()), mm(i->rect.top()),
                                           mm(i->rect.width()), mm(i->rect.height()));
            // An object with no name shows as "-" after the section name.
            const QString id = i->section + u'.' + (i->object.isEmpty() ? QStringLiteral("-") : i->object);
            switch (i->kind) {
            case PageItem::Kind::Text: {
                QString style;
                if (i->bold) style += u'b';
                if (i->italic) style += u'i';
                if (i->underline) style += u'u';
                // The style letters get a leading space only when present, giving "[family 9]"
                // without style and "[family 9 bi]" for bold italic.
                out += QStringLiteral("  text %1 %2 [%3 %4%5] \"%6\"\n")
                           .arg(id, where, i->family, QString::number(i->pointSize),
                                style.isEmpty() ? QString() : u' ' + style, escaped(i->text));
                break;
            }
            case PageItem::Kind::Picture: {
                QString what = QStringLiteral("(empty)");
                // Only the file name is printed, so the dump does not depend on the template's
                // folder; picture bytes show only as a count.
                if (!i->pictureFile.isEmpty()) what = u'"' + QFileInfo(i->pictureFile).fileName() + u'"';
                else if (!i->pictureData.isEmpty()) what = QStringLiteral("(%1 bytes)").arg(i->pictureData.size());
                if (!i->pictureFallback.isEmpty())
                    what += QStringLiteral(" or \"%1\"").arg(QFileInfo(i->pictureFallback).fileName());
                out += QStringLiteral("  picture %1 %2 %3\n").arg(id, where, what);
                break;
            }
            case PageItem::Kind::Line:
                out += QStringLiteral("  line %1 %2\n").arg(id, where);
                break;
            case PageItem::Kind::Box:
                out += QStringLiteral("  box %1 %2\n").arg(id, where);
                break;
            }
        }
    }
    return out;
}

QStringList PageModel::texts(int page) const {
    QStringList out;
    // A page index out of range gives an empty list.
    if (page < 0 || page >= pages.size()) return out;
    for (const PageItem* i : readingOrder(pages.at(page)))
        if (i->kind == PageItem::Kind::Text) out << i->text;
    return out;
}

}  // namespace report
