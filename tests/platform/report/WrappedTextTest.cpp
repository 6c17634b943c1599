// Growing texts measured for the layout: a text takes as many lines as the device that needs most
// (the screen at 96 dpi, printers at 300 and 600 dpi) lays it out on, and no more.
#include "EngineFixture.h"

#include "platform/report/WrappedText.h"

using engine_test::EngineTest;

namespace {

const QString kAddress = QStringLiteral("Near Bus Stand, B.H. Road, Tarikere Taluk, Chikkamagaluru District, Karnataka - 577228");

QFont fontOf(const char* family, double size, bool bold = false, bool italic = false) {
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(size);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The height the text takes on the device that needs most, each laying it out for itself.
double tallestOnDevices(const QFont& font, const QString& text, double widthMm) {
    double height = 0;
    for (const double dpi : {96.0, 300.0, 600.0})
        height = std::max(height, report::WrappedTextSize(font, text, widthMm, Qt::AlignLeft, dpi).height());
    return height;
}

TEST(TextMeasureTest, EveryTextTakesTheHeightOfTheDeviceThatNeedsMost) {
    const struct {
        QFont font;
        QString text;
        double width;
    } cases[] = {
        {fontOf("DejaVu Sans", 9, true), QStringLiteral("STUDENT NUMBER 4711"), 70},
        // 96.8 % of the line at 600 dpi, 98 % at 300 dpi: one line, but only just.
        {fontOf("DejaVu Sans", 9), kAddress, 144},
        {fontOf("DejaVu Sans", 9, true), kAddress, 144},
        // One line at 96 and 600 dpi, two at 300 dpi.
        {fontOf("DejaVu Sans", 9), kAddress, 141},
        {fontOf("DejaVu Sans", 9), kAddress, 60},
        {fontOf("DejaVu Sans", 8, false, true), kAddress, 139},
        {fontOf("DejaVu Sans", 8), QStringLiteral("House 12, Temple Street\r\nGandhi Nagar\r\nSidlaghatta"), 72},
        {fontOf("DejaVu Sans", 8), QStringLiteral("House 12, Temple Street\r\nGandhi Nagar\r\nSidlaghatta"), 30},
        {fontOf("DejaVu Sans", 8), QStringLiteral("Gandhi Nagar\n"), 72},
        {fontOf("DejaVu Sans", 9), QStringLiteral("0001/2026-27/SCIENCE-PCMB"), 20},
        {fontOf("DejaVu Sans", 13, true), QStringLiteral("Government PU College, Tarikere"), 144},
        {fontOf("Liberation Serif", 11), QStringLiteral("Accountancy\tBasic Mathematics\tComputer Science"), 90},
        {fontOf("Liberation Serif", 11), QStringLiteral("Accountancy\tBasic Mathematics\tComputer Science"), 60},
        {fontOf("Nudi 01 e", 9), QString::fromLatin1("\xAB\xC9\xB8\xC0g\xC0\xC4 \xAB\xC9\xB8\xC0g\xC0\xC4"), 30},
        // Letters with combining accents, which are laid out whatever their width.
        {fontOf("DejaVu Sans", 9), QStringLiteral("Rene\u0301 Jose\u0301 Fran\u00E7ois"), 20},
    };
    report::TextMeasure measure;
    // Twice over: the second time from what the measure remembers.
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2 pt in %3 mm: %4").arg(c.font.family()).arg(c.font.pointSizeF()).arg(c.width).arg(c.text).toStdString());
            EXPECT_NEAR(measure.height(c.font, c.text, c.width), tallestOnDevices(c.font, c.text, c.width), 1e-9);
        }
}

TEST_F(EngineTest, ATextTakesASecondLineOnlyWhereADeviceCannotHoldItOnOne) {
    // At 8 pt the screen's font is a whole pixel larger than the point size makes it, about 3 %
    // wider than on paper: a text can need two lines there and one in the PDF.
    const QFont font = fontOf("DejaVu Sans", 8);
    const auto lines = [&](const QString& text, double dpi) {
        const auto height = [&](const QString& t) { return report::WrappedTextSize(font, t, 144, Qt::AlignLeft, dpi).height(); };
        return qRound(height(text) / height(QStringLiteral("x")));
    };
    // The address over and over, up to the first character that the screen cannot hold on one line.
    const QString words = kAddress + QStringLiteral(", ");
    QString fits, tooLong;
    for (int i = 0; i < 1000 && lines(tooLong, 96) < 2; ++i) {
        fits = tooLong;
        tooLong += words.at(i % words.size());
    }
    ASSERT_EQ(lines(tooLong, 96), 2);
    ASSERT_EQ(lines(fits, 96), 1);
    ASSERT_EQ(lines(tooLong, 600), 1) << "on paper the text is to fit one line";

    const QString body = QStringLiteral(R"(
      <data table="Students"><query>SELECT sid, Name FROM Students ORDER BY sid</query></data>
      <font family="DejaVu Sans" size="8"/>
      <parameters><parameter name="t" type="text"/></parameters>
      <section kind="PH" height="12">
        <field name="T" parameter="t" x="0" y="1" w="144" h="5" grow="yes"/>
        <text name="Below" x="0" y="6" w="40" h="5">Below</text>
      </section>
      <section kind="D" height="5"><field name="Name" column="Name" x="0" y="0" w="40" h="5"/></section>
    )");
    const auto place = [&](const QString& text) {
        report::Report r = make(body);
        r.setParameter(QStringLiteral("t"), text);
        const report::PageModel m = r.layout(*cn_);
        QMap<QString, QRectF> at;
        for (const report::PageItem& i : m.pages[0].items) at.insert(i.object, i.rect);
        return at;
    };
    const auto one = place(fits);
    EXPECT_DOUBLE_EQ(one[QStringLiteral("T")].height(), 5.0);
    EXPECT_DOUBLE_EQ(one[QStringLiteral("Below")].top(), one[QStringLiteral("T")].top() + 5.0);

    const auto two = place(tooLong);
    for (const double dpi : {96.0, 300.0, 600.0})
        EXPECT_GE(two[QStringLiteral("T")].height(), report::WrappedTextSize(font, tooLong, 144, Qt::AlignLeft, dpi).height())
            << dpi << " dpi";
    EXPECT_GT(two[QStringLiteral("Below")].top(), one[QStringLiteral("Below")].top());
}

}  // namespace
