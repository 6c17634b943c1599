/*
 * Paints PageModel pages onto a printer or a PDF writer. Item rectangles in millimetres are
 * converted to device units using the device's logical DPI, and items are drawn in the order they
 * were laid out. As pages are painted in order, a prefetcher decodes the pictures of the next few
 * pages on worker threads through the shared picture cache. printModel and exportPdf both set a
 * zero-margin page layout matching the model's size and orientation, then run the same paint loop;
 * exportPdf writes through a save file.
 */
#include "platform/report/PagePainter.h"

#include "platform/report/PictureCache.h"
#include "platform/report/ReportError.h"
#include "platform/report/WrappedText.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QThread>
#include <QThreadPool>
#include <QtMath>

#include <algorithm>
#include <atomic>

namespace report {

namespace {

QRectF toDevice(const QRectF& mm, double dpiX, double dpiY) {
    // There are 25.4 mm to the inch, so at 600 dpi, 10 mm becomes about 236.2 device units.
    const double sx = dpiX / 25.4, sy = dpiY / 25.4;
    return QRectF(mm.left() * sx, mm.top() * sy, mm.width() * sx, mm.height() * sy);
}

// The pixel box a picture is decoded for: the size its box r (device units) takes on the device,
// but at most kPictureDpi: no photo goes to a printer or a PDF above its printed resolution.
QSize pictureBox(const QTransform& toDevicePixels, const PageItem& item, const QRectF& r) {
    // mapRect gives the box in device pixels, including any painter scaling. The cap is the item's
    // size in inches times kPictureDpi, and both sides are rounded up.
    const QSizeF onDevice = toDevicePixels.mapRect(r).size();
    const double maxW = item.rect.width() / 25.4 * kPictureDpi, maxH = item.rect.height() / 25.4 * kPictureDpi;
    return QSize(qCeil(std::min(onDevice.width(), maxW)), qCeil(std::min(onDevice.height(), maxH)));
}

QImage loadPicture(const PageItem& item, QSize box) {
    PictureCache& cache = PictureCache::shared();
    // Bytes from a column take priority over a file. The fallback file is tried only when the main
    // picture gives a null image.
    QImage image = item.pictureData.isEmpty() ? cache.fromFile(item.pictureFile, box) : cache.fromData(item.pictureData, box);
    if (image.isNull() && !item.pictureFallback.isEmpty()) image = cache.fromFile(item.pictureFallback, box);
    return image;
}

QImage pictureFor(const QPainter& painter, const PageItem& item, const QRectF& r) {
    return loadPicture(item, pictureBox(painter.combinedTransform(), item, r));
}

// Decodes the pictures of the pages ahead on worker threads while the painting thread draws the
// page before them (a printer or a PDF draws pages in order). The cache makes a painter that gets
// there first wait for the picture instead of decoding it again.
class PicturePrefetch {
public:
    PicturePrefetch(const PageModel& model, double dpiX, double dpiY) : model_(model), dpiX_(dpiX), dpiY_(dpiY) {
        // Leaves one core for the painting thread and uses between one and four workers.
        pool_.setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 4));
    }
    ~PicturePrefetch() {
        // Setting stop_ makes running tasks return at their next item. waitForDone keeps any task
        // from reading the model after this object is gone.
        stop_ = true;
        pool_.waitForDone();
    }
    // Called before page index is painted: the next few pages are started.
    void before(int index) {
        // next_ only moves forward, so each page is queued at most once, and pages without
        // pictures get no task. Example: before(0) queues pages 0 to 3, then before(1) queues only
        // page 4.
        const int last = std::min(index + kAhead, static_cast<int>(model_.pages.size()) - 1);
        for (; next_ <= last; ++next_) {
            const Page* page = &model_.pages.at(next_);
            bool any = false;
            for (const PageItem& item : page->items) any |= item.kind == PageItem::Kind::Picture;
            if (!any) continue;
            pool_.start([this, page] {
                for (const PageItem& item : page->items) {
                    if (stop_) return;
                    if (item.kind != PageItem::Kind::Picture) continue;
                    // Uses an identity transform and the same DPI that paintPage converts with.
                    loadPicture(item, pictureBox(QTransform(), item, toDevice(item.rect, dpiX_, dpiY_)));
                }
            });
        }
    }

private:
    static constexpr int kAhead = 3;
    const PageModel& model_;
    double dpiX_, dpiY_;
    QThreadPool pool_;
    std::atomic<bool> stop_{false};
    int next_ = 0;
};

void paintPages(const PageModel& model, QPainter& painter, QPagedPaintDevice& device) {
    const double dpiX = device.logicalDpiX(), dpiY = device.logicalDpiY();
    PicturePrefetch prefetch(model, dpiX, dpiY);
    for (int p = 0; p < model.pages.size(); ++p) {
        prefetch.before(p);
        // newPage is called only between pages, because the device already has a first page when
        // painting begins.
        if (p > 0) device.newPage();
        paintPage(painter, model.pages.at(p), dpiX, dpiY);
    }
}

QPageLayout layoutFor(const PageModel& model) {
    const QSizeF s = model.pageSize;
    // QPageSize gets portrait dimensions and the orientation is set separately: a 297 by 210 model
    // becomes a 210 by 297 size in landscape.
    const bool landscape = s.width() > s.height();
    const QPageSize size(landscape ? s.transposed() : s, QPageSize::Millimeter);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

}  // namespace

void paintPage(QPainter& painter, const Page& page, double dpiX, double dpiY) {
    // The painter state is saved around the page, so the hints, fonts and pens set here do not
    // stay on the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const PageItem& item : page.items) {
        const QRectF r = toDevice(item.rect, dpiX, dpiY);
        switch (item.kind) {
        case PageItem::Kind::Text: {
            QFont f(item.family);
            f.setPointSizeF(item.pointSize);
            f.setBold(item.bold);
            f.setItalic(item.italic);
            f.setUnderline(item.underline);
            painter.setFont(f);
            painter.setPen(Qt::black);
            painter.save();
            // Text is clipped to its box, widened by one device unit right and down. The nested
            // save confines the clip and pen to this item.
            painter.setClipRect(r.adjusted(0, 0, 1, 1));
            if (item.wrap) painter.drawText(r, item.text, WrappedTextOption(item.align));
            else painter.drawText(r, int(item.align), item.text);
            painter.restore();
            break;
        }
        case PageItem::Kind::Picture: {
            const QImage image = pictureFor(painter, item, r);
            if (image.isNull()) break;
            // The picture is scaled to fit its box while keeping its aspect ratio, then centred. A
            // 200x100 image in a 50x50 box is drawn 50x25, 12.5 down from the top.
            QSizeF s = image.size();
            s.scale(r.size(), Qt::KeepAspectRatio);
            const QRectF target(r.left() + (r.width() - s.width()) / 2, r.top() + (r.height() - s.height()) / 2,
                                s.width(), s.height());
            painter.drawImage(target, image);
            break;
        }
        case PageItem::Kind::Line:
        case PageItem::Kind::Box: {
            QPen pen(Qt::black);
            // Line width is in millimetres and is converted with the horizontal DPI.
            pen.setWidthF(item.lineWidth * dpiX / 25.4);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            // A line runs between its rect's top-left and bottom-right corners, so a zero-width
            // rect draws a vertical rule.
            if (item.kind == PageItem::Kind::Line) painter.drawLine(r.topLeft(), r.bottomRight());
            else painter.drawRect(r);
            break;
        }
        }
    }
    painter.restore();
}

void printModel(const PageModel& model, QPrinter& printer) {
    // Full page with zero margins, so item positions are measured from the paper's edge.
    printer.setFullPage(true);
    printer.setPageLayout(layoutFor(model));
    QPainter painter;
    // A printer that cannot start raises a ReportError.
    if (!painter.begin(&printer)) throw ReportError(QStringLiteral("The printer cannot be started."));
    paintPages(model, painter, printer);
    painter.end();
}

void exportPdf(const PageModel& model, const QString& path, const QString& title) {
    // Written beside the target first, so a failure leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    {
        // The writer and painter live in their own scope, so both are finished with the file
        // before commit.
        QPdfWriter writer(&file);
        // 600 dpi sets the device units that toDevice and pictureBox work in.
        writer.setResolution(600);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Tarneva PU"));
        writer.setPageLayout(layoutFor(model));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ReportError(QStringLiteral("%1 cannot be written.").arg(QDir::toNativeSeparators(path)));
        paintPages(model, painter, writer);
        painter.end();
    }
    // commit replaces the target only here. If anything above threw, the save file is discarded
    // and the existing file stays as it was.
    if (!file.commit())
        throw ReportError(QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

}  // namespace report
