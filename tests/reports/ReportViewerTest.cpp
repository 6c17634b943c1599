// The report viewer driven offscreen: it shows the page that navigation goes to, drawn exactly
// as the page painter draws it, paints no page out of view, and keeps its page through zooms.
#include "platform/report/PagePainter.h"
#include "reports/ReportViewer.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Five A4 pages, each with its number in large type and a box at a height of its own.
report::PageModel fivePages() {
    report::PageModel m;
    m.pageSize = QSizeF(210, 297);
    for (int p = 1; p <= 5; ++p) {
        report::Page page;
        report::PageItem text;
        text.kind = report::PageItem::Kind::Text;
        text.rect = QRectF(20, 20, 170, 40);
        text.text = QStringLiteral("Page %1").arg(p);
        text.family = QStringLiteral("DejaVu Sans");
        text.pointSize = 48;
        page.items << text;
        report::PageItem box;
        box.kind = report::PageItem::Kind::Box;
        box.rect = QRectF(20, 60 + 40 * p, 170, 20);
        box.lineWidth = 2;
        page.items << box;
        m.pages << page;
    }
    return m;
}

class ReportViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        viewer_.resize(700, 700);
        viewer_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer_));
        viewer_.setPageModel(model_);
        viewer_.setZoomMode(ReportViewer::ZoomMode::WholePage);
    }

    // What the viewer shows now, and the painter's own drawing of a page at the viewer's zoom,
    // both cut to the page's place in the view.
    QImage shown() { return viewer_.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QImage drawn(int page, QSize viewSize, QPoint at) {
        QImage out(viewSize, QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter p(&out);
        p.translate(at);
        const double dpi = viewer_.logicalDpiX();
        p.scale(viewer_.zoomFactor(), viewer_.zoomFactor());
        report::paintPage(p, model_.pages.at(page - 1), dpi, dpi);
        return out;
    }
    // True when the view's page area equals the painter's drawing of that page.
    bool showsPage(int page) {
        const QImage view = shown();
        // The whole page is in view: find its white area's top-left corner.
        QPoint at(-1, -1);
        for (int y = 0; y < view.height() && at.x() < 0; ++y)
            for (int x = 0; x < view.width(); ++x)
                if (view.pixel(x, y) == qRgb(255, 255, 255)) {
                    at = QPoint(x, y);
                    break;
                }
        if (at.x() < 0) return false;
        const double ppm = viewer_.logicalDpiX() / 25.4 * viewer_.zoomFactor();
        const QRect area(at, QSize(qFloor(200 * ppm), qFloor(280 * ppm)));  // inside the page
        return view.copy(area) == drawn(page, view.size(), at).copy(area);
    }

    report::PageModel model_ = fivePages();
    ReportViewer viewer_;
};

TEST_F(ReportViewerTest, NavigationShowsEachPageAsThePainterDrawsItAndNoOther) {
    EXPECT_EQ(viewer_.pageCount(), 5);
    EXPECT_EQ(viewer_.currentPage(), 1);
    EXPECT_TRUE(showsPage(1));
    EXPECT_FALSE(showsPage(2));  // the comparison tells pages apart
    EXPECT_EQ(viewer_.paintedPages(), QVector<int>{1});

    QSignalSpy changed(&viewer_, &ReportViewer::currentPageChanged);
    viewer_.nextPage();
    EXPECT_EQ(viewer_.currentPage(), 2);
    EXPECT_TRUE(showsPage(2));
    EXPECT_EQ(viewer_.paintedPages(), QVector<int>{2});
    viewer_.lastPage();
    EXPECT_EQ(viewer_.currentPage(), 5);
    EXPECT_TRUE(showsPage(5));
    EXPECT_EQ(viewer_.paintedPages(), QVector<int>{5});
    viewer_.nextPage();  // past the last: stays
    viewer_.previousPage();
    EXPECT_EQ(viewer_.currentPage(), 4);
    EXPECT_TRUE(showsPage(4));
    viewer_.firstPage();
    viewer_.previousPage();  // before the first: stays
    EXPECT_EQ(viewer_.currentPage(), 1);
    ASSERT_EQ(changed.size(), 4);  // 2, 5, 4, 1
    EXPECT_EQ(changed.at(3).at(0).toInt(), 1);
}

TEST_F(ReportViewerTest, ZoomModesFitThePageAndPaintOnlyThePagesInView) {
    const int whole = viewer_.zoomPercent();
    viewer_.setZoomMode(ReportViewer::ZoomMode::PageWidth);
    const int width = viewer_.zoomPercent();
    EXPECT_GT(width, whole);  // the view is taller than an A4 page at its width
    viewer_.setCurrentPage(3);
    shown();
    ASSERT_FALSE(viewer_.paintedPages().isEmpty());
    EXPECT_EQ(viewer_.paintedPages().first(), 3);
    EXPECT_LE(viewer_.paintedPages().size(), 2);  // page 3 and perhaps the top of page 4

    // A fixed zoom small enough to show several pages paints just those: at 20 % a page is
    // 224 pixels high, so three of the five meet the 700-pixel view.
    viewer_.setZoomPercent(20);
    EXPECT_EQ(viewer_.zoomMode(), ReportViewer::ZoomMode::Percent);
    EXPECT_EQ(viewer_.zoomPercent(), 20);
    viewer_.firstPage();
    shown();
    EXPECT_EQ(viewer_.paintedPages(), (QVector<int>{1, 2, 3}));
    viewer_.setZoomPercent(100);
    viewer_.setCurrentPage(2);
    viewer_.zoomIn();
    EXPECT_EQ(viewer_.zoomPercent(), 125);
    EXPECT_EQ(viewer_.currentPage(), 2);  // zooming keeps the page
    viewer_.zoomOut();
    EXPECT_EQ(viewer_.zoomPercent(), 100);

    // Whole page again, and the view follows a resize.
    viewer_.setZoomMode(ReportViewer::ZoomMode::WholePage);
    EXPECT_EQ(viewer_.zoomPercent(), whole);
    viewer_.resize(260, 380);
    EXPECT_LT(viewer_.zoomPercent(), whole);
    EXPECT_EQ(viewer_.currentPage(), 2);
    EXPECT_TRUE(showsPage(2));
}

TEST_F(ReportViewerTest, AnEmptyReportShowsNoPage) {
    viewer_.clear();
    EXPECT_EQ(viewer_.pageCount(), 0);
    EXPECT_EQ(viewer_.currentPage(), 0);
    viewer_.nextPage();
    shown();
    EXPECT_TRUE(viewer_.paintedPages().isEmpty());
}

}  // namespace
