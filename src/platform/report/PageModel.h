#pragma once
// A report laid out: pages of positioned items in millimetres. The preview, the printer and the
// PDF writer all paint this one model; tests read it through dump().

#include <QByteArray>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>
#include <Qt>

namespace report {

struct PageItem {
    enum class Kind { Text, Picture, Line, Box };
    Kind kind = Kind::Text;
    QRectF rect;            // millimetres on the page
    QString text;
    QString family;         // font family in force for the text
    double pointSize = 9;
    bool bold = false, italic = false, underline = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false;
    // A picture is named, never held: its file (or the bytes of a picture column) is decoded
    // when the page is painted, at the size of rect on the device. Neither: an empty picture.
    QString pictureFile;
    QByteArray pictureData;
    QString pictureFallback;  // drawn where the picture cannot be read (the placeholder photo)
    double lineWidth = 0.25;
    QString section;        // the section instance it came from ("D"), for the dump
    QString object;         // the object's name
};

struct Page {
    QVector<PageItem> items;
};

}  // namespace report

Q_DECLARE_TYPEINFO(report::PageItem, Q_RELOCATABLE_TYPE);

namespace report {

struct PageModel {
    QSizeF pageSize;  // millimetres, orientation applied
    QVector<Page> pages;
    int records = 0;  // records laid out (after selection)

    int pageCount() const { return static_cast<int>(pages.size()); }

    // Page by page, the items in reading order (top to bottom, then left to right), one line
    // each: kind, section.object, position and size to 0.1 mm, and the text or the picture's
    // file name (with its fallback after "or"), "(N bytes)" or "(empty)".
    QString dump() const;
    // The texts of one page in reading order, for quick assertions.
    QStringList texts(int page) const;
};

}  // namespace report
