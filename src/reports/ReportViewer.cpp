/*
 * Lays a report's pages out one under the other in a scroll area and paints only those crossing
 * the dirty rectangle. scale() is the one source of pixels per millimetre, taken from the fixed
 * percent or from the viewport size. pagePixels, pageTop, updateGeometry and paintEvent all derive
 * from it, so every zoom or resize runs updateGeometry before scrolling back to a page. Navigation
 * sets current_ directly while navigating_ mutes the scroll handler; plain scrolling recomputes it
 * from the top of the view.
 */
#include "reports/ReportViewer.h"

#include "platform/report/PagePainter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kViewerGap = 12;  // pixels around and between pages
constexpr double kViewerMinPercent = 10, kViewerMaxPercent = 400;
constexpr double kViewerZoomStep = 1.25;

}  // namespace

ReportViewer::ReportViewer(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    // Always there, so that a fit to the width does not take it away and bring it back.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

void ReportViewer::setPageModel(report::PageModel model) {
    model_ = std::move(model);
    updateGeometry();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    // Reset to -1, which no page number takes, so noteCurrentPage emits for the new model even
    // when it again lands on page 1.
    current_ = -1;
    noteCurrentPage(pageCount() ? 1 : 0);
}

void ReportViewer::clear() { setPageModel(report::PageModel{}); }

double ReportViewer::scale() const {
    const double pxPerMm = logicalDpiX() / 25.4;
    const QSizeF page = model_.pageSize;
    // At 96 dpi pxPerMm is about 3.78, so 150 percent gives about 5.67. A fitting mode divides the
    // width inside the two gaps by the page width: an 800 pixel viewport and a 210 mm page give
    // 776 / 210, about 3.70, roughly 98 percent.
    if (mode_ == ZoomMode::Percent || page.isEmpty()) return pxPerMm * percent_ / 100;
    const QSize area = viewport()->size();
    const double width = std::max(1, area.width() - 2 * kViewerGap);
    double s = width / page.width();
    if (mode_ == ZoomMode::WholePage) s = std::min(s, std::max(1, area.height() - 2 * kViewerGap) / page.height());
    return std::clamp(s, pxPerMm * kViewerMinPercent / 100, pxPerMm * kViewerMaxPercent / 100);
}

double ReportViewer::zoomFactor() const { return scale() / (logicalDpiX() / 25.4); }

int ReportViewer::zoomPercent() const { return qRound(zoomFactor() * 100); }

QSizeF ReportViewer::pagePixels() const {
    // Whole pixels, so that every page starts on a pixel and looks the same wherever it stands.
    const QSizeF exact = model_.pageSize * scale();
    return QSizeF(std::max(1, qRound(exact.width())), std::max(1, qRound(exact.height())));
}

// Index 0 starts one gap down, and pageTop(pageCount()) is the bottom of the last page plus a gap,
// which is the document height. With pages 1100 pixels high, index 1 starts at 12 + 1112 = 1124.
double ReportViewer::pageTop(int index) const { return kViewerGap + index * (pagePixels().height() + kViewerGap); }

void ReportViewer::updateGeometry() {
    const QSizeF page = pagePixels();
    const int n = pageCount();
    const int docW = n ? qCeil(page.width()) + 2 * kViewerGap : 0;
    const int docH = n ? qCeil(pageTop(n)) : 0;
    const QSize area = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, docW - area.width()));
    horizontalScrollBar()->setPageStep(area.width());
    verticalScrollBar()->setRange(0, std::max(0, docH - area.height()));
    verticalScrollBar()->setPageStep(area.height());
}

int ReportViewer::currentPage() const { return pageCount() == 0 ? 0 : std::clamp(current_, 1, pageCount()); }

int ReportViewer::pageAtTop() const {
    if (pageCount() == 0) return 0;
    const double step = pagePixels().height() + kViewerGap;
    // The page that holds the line a little below the top of the view.
    const double y = verticalScrollBar()->value() + kViewerGap;
    // With a step of 1112, a scroll value of 1112 gives y 1124 and page 2, the same value
    // setCurrentPage(2) scrolls to; a value of 1099 still gives page 1.
    return std::clamp(static_cast<int>(std::floor(y / step)) + 1, 1, pageCount());
}

void ReportViewer::setCurrentPage(int page) {
    if (pageCount() == 0) return;
    page = std::clamp(page, 1, pageCount());
    navigating_ = true;
    // Puts the gap above the page at the top of the view, and the scroll bar clamps values past
    // its range near the end. navigating_ stops scrollContentsBy from replacing the requested page
    // with pageAtTop, which after such a clamp can be an earlier page.
    verticalScrollBar()->setValue(qRound(pageTop(page - 1) - kViewerGap));
    navigating_ = false;
    noteCurrentPage(page);
}

void ReportViewer::setZoomMode(ZoomMode mode) {
    const int page = currentPage();
    // Leaving a fitting mode for Percent keeps the fitted zoom as the fixed percent, so the
    // picture does not jump.
    if (mode == ZoomMode::Percent && mode_ != ZoomMode::Percent) percent_ = zoomPercent();
    mode_ = mode;
    applyZoom(page);
}

void ReportViewer::setZoomPercent(int percent) {
    const int page = currentPage();
    percent_ = std::clamp<double>(percent, kViewerMinPercent, kViewerMaxPercent);
    mode_ = ZoomMode::Percent;
    applyZoom(page);
}

void ReportViewer::applyZoom(int page) {
    // Geometry comes first, so the scroll range fits the new page size before setCurrentPage
    // scrolls. Page 0 means there are no pages and skips navigation.
    updateGeometry();
    if (page > 0) setCurrentPage(page);
    viewport()->update();
    emit zoomChanged(zoomPercent());
}

void ReportViewer::zoomIn() { setZoomPercent(qRound(zoomPercent() * kViewerZoomStep)); }

void ReportViewer::zoomOut() { setZoomPercent(qRound(zoomPercent() / kViewerZoomStep)); }

void ReportViewer::noteCurrentPage(int page) {
    if (page == current_) return;
    current_ = page;
    emit currentPageChanged(page);
}

void ReportViewer::resizeEvent(QResizeEvent* event) {
    // Read before the base handler and updateGeometry run, because a change of range can move the
    // scroll bar and reset current_ through scrollContentsBy.
    const int page = currentPage();
    QAbstractScrollArea::resizeEvent(event);
    updateGeometry();
    // A fitting zoom changes with the size; the view stays on its page.
    if (mode_ != ZoomMode::Percent && page > 0) setCurrentPage(page);
}

void ReportViewer::scrollContentsBy(int, int) {
    viewport()->update();
    if (!navigating_) noteCurrentPage(pageAtTop());
}

void ReportViewer::paintEvent(QPaintEvent* event) {
    painted_.clear();
    if (pageCount() == 0) return;
    QPainter painter(viewport());
    const QSizeF page = pagePixels();
    const double dpi = logicalDpiX();
    // The page is centred when the viewport is wider than it, otherwise it stands one gap from the
    // left, and it is then shifted by the horizontal scroll.
    const int x0 = std::max(kViewerGap, qRound((viewport()->width() - page.width()) / 2)) - horizontalScrollBar()->value();
    const double top = verticalScrollBar()->value();
    const QRect dirty = event->rect();
    const double step = page.height() + kViewerGap;
    // This is the first page that can reach the dirty rectangle. Scrolled to 2000 with a step of
    // 1112 and a dirty top of 0, floor(1988 / 1112) starts at index 1.
    const int first = std::max(0, static_cast<int>(std::floor((top + dirty.top() - kViewerGap) / step)));
    for (int p = first; p < pageCount(); ++p) {
        const QRectF onScreen(x0, pageTop(p) - top, page.width(), page.height());
        if (onScreen.top() > dirty.bottom()) break;
        if (!onScreen.intersects(dirty)) continue;
        painter.fillRect(onScreen, Qt::white);
        painter.save();
        painter.setClipRect(onScreen.intersected(QRectF(dirty)));
        painter.translate(onScreen.topLeft());
        // The page is painted in the view's own units at 1:1 and scaled, so text keeps the
        // proportions it has on paper.
        painter.scale(zoomFactor(), zoomFactor());
        report::paintPage(painter, model_.pages.at(p), dpi, dpi);
        painter.restore();
        painted_.append(p + 1);
    }
}
