// Pictures in bounded memory: the page model names files, never pixels; the painter decodes a
// picture once per file and size, at most at the printed resolution, and through a cache that
// keeps to its bound; a picture column's bytes and a fallback for a file that cannot be read.
#include "EngineFixture.h"

#include "platform/report/PagePainter.h"
#include "platform/report/PictureCache.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QProcess>

#include <atomic>
#include <thread>
#include <vector>

using engine_test::EngineTest;

namespace {

void savePicture(const QString& path, QSize size, Qt::GlobalColor color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(path, "JPG"));
}

// The widths of the images a PDF embeds (each image object once, however often it is drawn), as
// pdfimages lists them.
QList<int> embeddedImageWidths(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    if (!p.waitForFinished(30000)) return {};
    QMap<int, int> widthByObject;
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    for (int i = 2; i < lines.size(); ++i) {  // after the heading and its rule
        const QStringList cols = lines.at(i).simplified().split(u' ');
        if (cols.size() > 10) widthByObject.insert(cols.at(10).toInt(), cols.at(3).toInt());
    }
    return widthByObject.values();
}

class PicturesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        report::PictureCache::shared().clear();
    }
    void TearDown() override {
        report::PictureCache::shared().setCapacity(report::PictureCache::kDefaultCapacity);
        report::PictureCache::shared().clear();
    }

    // Every student's details with a 20 x 20 mm photo, and a logo in the page header; the
    // handler names the photo file of each record.
    report::Report photoReport(const std::function<QString(int sid)>& photoOf, int detailHeight = 22) {
        report::Report r = make(QStringLiteral(R"(
          <data table="Students"><query>SELECT * FROM Students ORDER BY sid</query></data>
          <section kind="PH" height="12"><picture name="LOGO" x="0" y="0" w="10" h="10"/></section>
          <section kind="D" height="%1"><field name="sid" column="sid" x="0" y="0" w="10" h="5"/>
            <picture name="StdPhoto" x="30" y="0" w="20" h="20"/></section>)").arg(detailHeight));
        const QString logo = folders_.root() + QStringLiteral("/LOGO.JPG");
        r.setFormatHandler([photoOf, logo](report::SectionFormat& s) {
            if (s.name() == u"PH") s.find(QStringLiteral("LOGO"))->setPicture(logo);
            else s.find(QStringLiteral("StdPhoto"))->setPicture(photoOf(s.object(0).value().toInt()));
        });
        return r;
    }
};

TEST_F(PicturesTest, ThePageModelNamesEachPictureByFileAndBoxWithoutDecodingIt) {
    savePicture(folders_.root() + QStringLiteral("/LOGO.JPG"), QSize(40, 40), Qt::red);
    savePicture(folders_.root() + QStringLiteral("/shared.jpg"), QSize(300, 400), Qt::blue);
    report::Report r = photoReport([this](int sid) {
        return sid <= 2 ? folders_.root() + QStringLiteral("/shared.jpg") : QString();
    });
    const report::PageModel m = r.layout(*cn_);
    EXPECT_EQ(report::PictureCache::shared().decodes(), 0);  // layout reads no picture
    const QStringList lines = m.dump().split(u'\n');
    EXPECT_EQ(lines.filter(QStringLiteral("picture PH.LOGO 10.0,10.0 10.0x10.0 \"LOGO.JPG\"")).size(), m.pageCount());
    EXPECT_EQ(lines.filter(QStringLiteral("picture D.StdPhoto 40.0,22.0 20.0x20.0 \"shared.jpg\"")).size(), 1);
    EXPECT_EQ(lines.filter(QStringLiteral("picture D.StdPhoto 40.0,44.0 20.0x20.0 \"shared.jpg\"")).size(), 1);
    EXPECT_EQ(lines.filter(QStringLiteral("StdPhoto")).filter(QStringLiteral("(empty)")).size(), 6);
}

TEST_F(PicturesTest, APdfDecodesEachFileOncePerSizeAndEmbedsNoneAboveThePrintedResolution) {
    savePicture(folders_.root() + QStringLiteral("/LOGO.JPG"), QSize(40, 40), Qt::red);
    // 2,000 pixels for 20 mm: about 2,540 dpi. Printed at 300 dpi it needs 237 pixels.
    savePicture(folders_.root() + QStringLiteral("/big.jpg"), QSize(2000, 2000), Qt::darkGreen);
    savePicture(folders_.root() + QStringLiteral("/small.jpg"), QSize(90, 120), Qt::blue);
    report::Report r = photoReport([this](int sid) {
        return folders_.root() + (sid % 2 ? QStringLiteral("/big.jpg") : QStringLiteral("/small.jpg"));
    }, 60);
    const report::PageModel m = r.layout(*cn_);
    ASSERT_EQ(m.pageCount(), 2);
    const QString pdf = folders_.root() + QStringLiteral("/photos.pdf");
    report::exportPdf(m, pdf);
    // The logo of both pages, the four records of each photo: three files decoded once each.
    EXPECT_EQ(report::PictureCache::shared().decodes(), 3);
    QList<int> widths = embeddedImageWidths(pdf);
    std::sort(widths.begin(), widths.end());
    // Each picture once: the logo at its own 40 pixels, the small photo never enlarged, the big
    // one at 300 dpi of its box.
    EXPECT_EQ(widths, (QList<int>{40, 90, 237}));
}

TEST_F(PicturesTest, TheCacheKeepsToItsBoundAndDecodesAgainWhatItDropped) {
    report::PictureCache cache(3 * 100 * 100 * 4);  // room for three 100 x 100 pictures
    QStringList files;
    for (int i = 0; i < 5; ++i) {
        files << folders_.root() + QStringLiteral("/p%1.jpg").arg(i);
        savePicture(files.last(), QSize(400, 400), Qt::gray);
    }
    for (const QString& f : files) EXPECT_EQ(cache.fromFile(f, QSize(100, 100)).size(), QSize(100, 100));
    EXPECT_EQ(cache.decodes(), 5);
    EXPECT_LE(cache.bytesHeld(), cache.capacity());
    cache.fromFile(files.last(), QSize(100, 100));  // recently used: kept
    EXPECT_EQ(cache.decodes(), 5);
    cache.fromFile(files.first(), QSize(100, 100));  // dropped: decoded again
    EXPECT_EQ(cache.decodes(), 6);
    cache.fromFile(files.last(), QSize(50, 50));  // another size is another picture
    EXPECT_EQ(cache.decodes(), 7);

    // A file replaced since is read again.
    savePicture(files.last(), QSize(200, 100), Qt::gray);
    {
        QFile f(files.last());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    }
    EXPECT_EQ(cache.fromFile(files.last(), QSize(50, 50)).size(), QSize(50, 25));
}

TEST_F(PicturesTest, ThreadsAskingForOnePictureAtOnceDecodeItOnce) {
    const QString file = folders_.root() + QStringLiteral("/one.jpg");
    savePicture(file, QSize(1200, 1600), Qt::darkCyan);
    report::PictureCache cache;
    std::vector<std::thread> threads;
    std::atomic<int> right{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] { right += cache.fromFile(file, QSize(300, 300)).size() == QSize(225, 300); });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(right, 8);
    EXPECT_EQ(cache.decodes(), 1);
}

TEST_F(PicturesTest, PictureBytesAndFallbacksArePaintedWhereTheFileCannotBeRead) {
    const QString placeholder = folders_.root() + QStringLiteral("/blank.jpg");
    const QString broken = folders_.root() + QStringLiteral("/broken.jpg");
    savePicture(placeholder, QSize(30, 30), Qt::magenta);
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    QByteArray bytes;
    {
        QImage green(30, 30, QImage::Format_RGB32);
        green.fill(Qt::green);
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        green.save(&b, "PNG");
    }
    report::Page page;
    auto add = [&](double x, const QString& file, const QString& fallback, const QByteArray& data = {}) {
        report::PageItem i;
        i.kind = report::PageItem::Kind::Picture;
        i.rect = QRectF(x, 0, 10, 10);
        i.pictureFile = file;
        i.pictureFallback = fallback;
        i.pictureData = data;
        page.items << i;
    };
    add(0, broken, placeholder);
    add(20, broken, QString());
    add(40, QString(), QString(), bytes);
    add(60, folders_.root() + QStringLiteral("/missing.jpg"), placeholder);

    QImage out(400, 60, QImage::Format_RGB32);  // 100 dpi: 10 mm is about 39 pixels
    out.fill(Qt::white);
    {
        QPainter p(&out);
        report::paintPage(p, page, 100, 100);
    }
    auto colourAt = [&](double xMm) { return QColor(out.pixel(qRound((xMm + 5) * 100 / 25.4), 20)); };
    auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 40;
    };
    EXPECT_TRUE(near(colourAt(0), Qt::magenta)) << colourAt(0).name().toStdString();
    EXPECT_TRUE(near(colourAt(20), Qt::white)) << colourAt(20).name().toStdString();
    EXPECT_TRUE(near(colourAt(40), Qt::green)) << colourAt(40).name().toStdString();
    EXPECT_TRUE(near(colourAt(60), Qt::magenta)) << colourAt(60).name().toStdString();
}

}  // namespace
