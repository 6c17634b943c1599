#pragma once
// The report viewer: shows a laid-out report (report::PageModel) on screen, the pages one under
// the other in a scrolling area, painted by the same painter as the printer and the PDF. Only
// the pages in view are painted, when they come into view, and their pictures are decoded at the
// zoom through the shared picture cache; a report of a thousand pages costs no more to show
// than one page.
//
// Every window that shows a report embeds this one widget:
//
//   auto* viewer = new ReportViewer(this);
//   viewer->setObjectName("repCrystal");
//   viewer->setPageModel(opening.layout());   // shows page 1
//   viewer->nextPage();                       // or setCurrentPage(n), lastPage() ...
//   viewer->setZoomMode(ReportViewer::ZoomMode::WholePage);
//   viewer->setZoomPercent(150);              // a fixed zoom
//   connect(viewer, &ReportViewer::currentPageChanged, ...);  // "Page 3 of 12"
//
// Pages are numbered from 1; currentPage() is the page at the top of the view (0 when there
// are no pages). The model is copied (its page list is shared, not duplicated).

#include "platform/report/PageModel.h"

#include <QAbstractScrollArea>
#include <QVector>

class ReportViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode {
        PageWidth,  // a page as wide as the view
        WholePage,  // a whole page in the view
        Percent,    // zoomPercent() of the page's printed size
    };

    explicit ReportViewer(QWidget* parent = nullptr);

    // The report to show; the view goes to page 1. An empty model shows nothing.
    void setPageModel(report::PageModel model);
    void clear();
    const report::PageModel& pageModel() const { return model_; }
    int pageCount() const { return model_.pageCount(); }

    int currentPage() const;
    // Scrolls to the top of a page (clamped to 1..pageCount()).
    void setCurrentPage(int page);
    void firstPage() { setCurrentPage(1); }
    void previousPage() { setCurrentPage(currentPage() - 1); }
    void nextPage() { setCurrentPage(currentPage() + 1); }
    void lastPage() { setCurrentPage(pageCount()); }

    ZoomMode zoomMode() const { return mode_; }
    void setZoomMode(ZoomMode mode);
    // The zoom in force, in percent of the printed size (also in the fitting modes), and exactly
    // (1 is the printed size).
    int zoomPercent() const;
    double zoomFactor() const;
    // A fixed zoom, 10 to 400 percent; switches to ZoomMode::Percent.
    void setZoomPercent(int percent);
    void zoomIn();
    void zoomOut();

    // The pages (1-based) that the last paint drew, for tests and diagnostics.
    const QVector<int>& paintedPages() const { return painted_; }

signals:
    void currentPageChanged(int page);
    void zoomChanged(int percent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Screen pixels per millimetre at the zoom in force.
    double scale() const;
    QSizeF pagePixels() const;
    double pageTop(int index) const;  // 0-based page, pixels from the top of the document
    void updateGeometry();
    // Lays the pages out again at the zoom in force and goes back to page.
    void applyZoom(int page);
    int pageAtTop() const;
    void noteCurrentPage(int page);

    report::PageModel model_;
    ZoomMode mode_ = ZoomMode::PageWidth;
    double percent_ = 100;
    int current_ = 0;  // the page navigation went to, or the page at the top after scrolling
    bool navigating_ = false;
    QVector<int> painted_;
};
