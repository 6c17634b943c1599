// Laying records out into pages: headers and footers, page breaks, groups with summaries, detail
// sections with conditions and in columns, growing text, total pages.
#include "EngineFixture.h"

#include "platform/report/WrappedText.h"
#include "platform/report/ReportError.h"

using engine_test::EngineTest;

namespace {

// A 100 x 60 mm page with 5 mm margins: a 10 mm header, 10 mm details, a 5 mm footer, so three
// details fit on a page.
const QString kSmallPage = QStringLiteral(R"(
  <page paper="custom" width="100" height="60" margins="5 5 5 5"/>
  <font family="DejaVu Sans" size="8"/>
)");

// Orders by AdmitClass and then sid, so class 1 (odd sids) prints before class 2 (even sids).
// extra is inserted inside the data element, for example a selection.
QString students(const QString& extra = {}) {
    return QStringLiteral("<data table=\"Students\"><query>SELECT sid, Name, AdmitDate, AdmitClass, ext, Fee "
                          "FROM Students ORDER BY AdmitClass, sid</query>%1</data>").arg(extra);
}

TEST_F(EngineTest, DetailsFlowOntoNewPagesUnderRepeatedHeaders) {
    // A page header with a page number formatted "000" and the total page count, then a detail
    // section and a footer.
    report::Report r = make(kSmallPage + students() + QStringLiteral(R"(
      <section kind="PH" height="10">
        <text name="Title" x="0" y="0" w="60" h="5">Register</text>
        <field name="Page" special="page-number" x="60" y="0" w="10" h="5" format="000"/>
        <text name="Of" x="70" y="0" w="5" h="5">of</text>
        <field name="Pages" special="total-pages" x="75" y="0" w="10" h="5"/>
      </section>
      <section kind="D" height="10">
        <field name="Name" column="Name" x="0" y="0" w="40" h="5"/>
        <field name="AdmitDate" column="AdmitDate" x="40" y="0" w="30" h="5" format="dd-MMM-yyyy"/>
      </section>
      <section kind="PF" height="5"><text name="Foot" x="0" y="0" w="40" h="5">Office copy</text></section>
    )"));
    const report::PageModel m = r.layout(*cn_);
    // Eight records at three details per page need ceil(8/3) = 3 pages, and the last holds two.
    ASSERT_EQ(m.pageCount(), 3);
    EXPECT_EQ(m.records, 8);
    // Class 1 first (sids 1,3,5,7), then class 2 (2,4,6,8).
    EXPECT_EQ(m.texts(0), (QStringList{"Register", "001", "of", "3", "Anand", "01-Jun-2012", "Chandan",
                                       "03-Jun-2012", "Eshwar", "05-Jun-2012", "Office copy"}));
    // total-pages prints 3 on every page, including the first, so the total is settled before any
    // header's text is final.
    EXPECT_EQ(m.texts(2).mid(0, 4), (QStringList{"Register", "003", "of", "3"}));
    EXPECT_EQ(m.texts(2).mid(4), (QStringList{"Farida", "06-Jun-2013", "Harini", "08-Jun-2013", "Office copy"}));
    // The footer sits at the bottom margin, the third detail just above it.
    const auto& items = m.pages[0].items;
    const auto foot = std::find_if(items.begin(), items.end(), [](const auto& i) { return i.object == u"Foot"; });
    ASSERT_NE(foot, items.end());
    // The page is 60 mm high, so the 5 mm bottom margin and the 5 mm footer put the footer's top
    // at 50. The header runs from 5 to 15 and the details from 15 to 45.
    EXPECT_DOUBLE_EQ(foot->rect.top(), 50.0);
}

TEST_F(EngineTest, GroupsCarryHeadersFootersAndSummaries) {
    // A group header and footer on AdmitClass, with count and sum summaries per group and a count
    // over all records in the report footer.
    report::Report r = make(kSmallPage + students() + QStringLiteral(R"(
      <section kind="GH" group="AdmitClass" height="5">
        <text name="Cls" x="0" y="0" w="20" h="5">Class</text>
        <field name="ClsNo" column="AdmitClass" x="20" y="0" w="10" h="5"/>
      </section>
      <section kind="D" height="5"><field name="Name" column="Name" x="0" y="0" w="40" h="5"/></section>
      <section kind="GF" group="AdmitClass" height="5">
        <field name="N" summary="count" x="0" y="0" w="10" h="5"/>
        <field name="Fees" summary="sum" column="Fee" format="#,##0.00" x="10" y="0" w="30" h="5"/>
      </section>
      <section kind="RF" height="5"><field name="All" summary="count" column="sid" x="0" y="0" w="10" h="5"/></section>
    )"));
    // Replaces the 100 x 60 mm page from kSmallPage with a larger paper size.
    r.printerCodes().paperSize = 9;  // A4: everything on one page
    const report::PageModel m = r.layout(*cn_);
    ASSERT_EQ(m.pageCount(), 1);
    // Class 1 fees are 100.5 times sids 1+3+5+7 = 16, giving 1,608.00. Class 2 is 100.5 times
    // 2+4+6+8 = 20, giving 2,010.00. The final "8" is the report-footer count.
    EXPECT_EQ(m.texts(0), (QStringList{"Class", "1", "Anand", "Chandan", "Eshwar", "Girish", "4", "1,608.00",
                                       "Class", "2", "Bhavya", "Deepa", "Farida", "Harini", "4", "2,010.00",
                                       "8"}));
}

TEST_F(EngineTest, DetailSectionsWithConditionsAndNewPagePerGroup) {
    // new-page-before on the group header starts each class on a new page. Each of the two detail
    // sections prints only when its condition holds for the record.
    report::Report r = make(kSmallPage + students() + QStringLiteral(R"(
      <section kind="GH" group="AdmitClass" height="5" new-page-before="yes">
        <field name="ClsNo" column="AdmitClass" x="0" y="0" w="10" h="5"/>
      </section>
      <section kind="D" name="D" height="5" condition="{Students.ext}=0">
        <field name="Name" column="Name" x="0" y="0" w="40" h="5"/>
      </section>
      <section kind="D" name="Da" height="5" condition="{Students.ext}=1 OR {Students.Name} Like 'a*'">
        <text name="Mark" x="0" y="0" w="20" h="5">External:</text>
        <field name="Name" column="Name" x="20" y="0" w="40" h="5"/>
      </section>
    )"));
    const report::PageModel m = r.layout(*cn_);
    ASSERT_EQ(m.pageCount(), 2);
    // sid 1 has ext 0 and its Name starts with a capital A, which matches 'a*', so it prints in D
    // and then in Da. sid 8 has ext 1 and prints only through Da.
    EXPECT_EQ(m.texts(0), (QStringList{"1", "Anand", "External:", "Anand", "Chandan", "Eshwar", "Girish"}));
    EXPECT_EQ(m.texts(1), (QStringList{"2", "Bhavya", "Deepa", "Farida", "External:", "Harini"}));
    // On page 0, item 2 is Da's "External:" text, after the group-header field and D's field for
    // sid 1.
    EXPECT_EQ(m.pages[0].items[2].section, QStringLiteral("Da"));
}

TEST_F(EngineTest, DetailsInColumnsAcrossThePage) {
    // An A4 page with 10 mm margins, and a detail that fills three columns before moving down a
    // row.
    report::Report r = make(QStringLiteral(R"(<page paper="A4" margins="10 10 10 10"/>)") + students() +
                            QStringLiteral(R"(
      <section kind="D" name="Label" height="30" columns="3">
        <field name="Name" column="Name" x="2" y="2" w="50" h="6"/>
      </section>
      <section kind="RF" height="8"><text name="End" x="0" y="0" w="50" h="6">End</text></section>
    )"));
    const report::PageModel m = r.layout(*cn_);
    ASSERT_EQ(m.pageCount(), 1);
    QVector<QPointF> at;
    for (const auto& i : m.pages[0].items) at << i.rect.topLeft();
    // Eight name fields plus the footer's text make nine items.
    ASSERT_EQ(at.size(), 9);
    // 190 mm across three columns: 63.33 mm each; rows 30 mm apart; the footer under the last row.
    EXPECT_NEAR(at[0].x(), 12.0, 1e-6);
    EXPECT_NEAR(at[1].x(), 12.0 + 190.0 / 3, 1e-6);
    EXPECT_NEAR(at[2].x(), 12.0 + 2 * 190.0 / 3, 1e-6);
    EXPECT_NEAR(at[3].x(), 12.0, 1e-6);
    // The second row starts 30 mm below the first: 10 mm margin + 2 mm field offset + 30 = 42. The
    // third row, at[6], is at 72.
    EXPECT_NEAR(at[3].y(), 42.0, 1e-6);
    EXPECT_NEAR(at[6].y(), 72.0, 1e-6);
    EXPECT_NEAR(at[8].y(), 100.0, 1e-6);  // 8 labels make three rows: 10 + 3 * 30
}

TEST_F(EngineTest, GrowingTextMakesItsSectionTaller) {
    // A 6 mm detail section with a growing text box; the distance between the first items of
    // consecutive records gives the section's real height.
    const QString body = students() + QStringLiteral(R"(
      <section kind="D" height="6">
        <field name="Name" column="Name" x="0" y="0" w="20" h="6"/>
        <text name="Note" x="20" y="0" w="25" h="6" grow="yes">%1</text>
      </section>
    )");
    report::Report shortNote = make(body.arg(QStringLiteral("Short")));
    report::Report longNote = make(body.arg(QStringLiteral(
        "A remark long enough to need several lines inside a box only twenty five millimetres wide")));
    const auto a = shortNote.layout(*cn_), b = longNote.layout(*cn_);
    // Each record adds two items, so items 0 and 2 are the Name fields of the first and second
    // records, and their difference is the row pitch.
    const double rowA = a.pages[0].items[2].rect.top() - a.pages[0].items[0].rect.top();
    const double rowB = b.pages[0].items[2].rect.top() - b.pages[0].items[0].rect.top();
    EXPECT_DOUBLE_EQ(rowA, 6.0);
    // The long note must make the section more than twice its 6 mm design height.
    EXPECT_GT(rowB, 12.0);
}

// Where each object of the first page stands, by name (its first instance).
QMap<QString, QRectF> firstPlaces(const report::PageModel& model) {
    // Keeps only the first item of each object name, so the header objects and the first record's
    // Name are measured, not later repeats.
    QMap<QString, QRectF> at;
    for (const report::PageItem& i : model.pages[0].items)
        if (!at.contains(i.object)) at.insert(i.object, i.rect);
    return at;
}

TEST_F(EngineTest, GrowingTextPushesDownWhatFollowsItAndNothingBeside) {
    const QString body = students() + QStringLiteral(R"(
      <section kind="PH" height="20">
        <picture name="Logo" x="0" y="0" w="18" h="18"/>
        <field name="Address" parameter="address" x="20" y="2" w="60" h="5" grow="yes"/>
        <text name="Beside" x="82" y="2" w="20" h="5">Page</text>
        <text name="Code" x="20" y="8" w="60" h="5">College Code</text>
        <line name="Rule" x1="0" y1="19" x2="100" y2="19"/>
      </section>
      <section kind="D" height="5"><field name="Name" column="Name" x="0" y="0" w="40" h="5"/></section>
    )");
    // Each call builds a fresh report, so the two layouts share nothing but the database.
    const auto rects = [&](const QString& address) {
        report::Report r = make(QStringLiteral("<parameters><parameter name=\"address\" type=\"text\"/></parameters>") + body);
        r.setParameter(QStringLiteral("address"), address);
        return firstPlaces(r.layout(*cn_));
    };
    const auto one = rects(QStringLiteral("Station Road"));
    // The CRLF breaks force three lines regardless of the box width.
    const auto three = rects(QStringLiteral("Station Road\r\nNear Bus Stand\r\nChikkaballapura"));
    // One line fits the box: nothing moves.
    EXPECT_DOUBLE_EQ(one[QStringLiteral("Address")].height(), 5.0);
    // Code's design top of 8 and Address's of 2 leave 6 mm between them when Address does not
    // grow.
    EXPECT_DOUBLE_EQ(one[QStringLiteral("Code")].top() - one[QStringLiteral("Address")].top(), 6.0);
    // Three lines: the box takes them, what lies below moves down by as much, beside stays.
    const double extra = three[QStringLiteral("Address")].height() - 5.0;
    // The three lines need more than 10.5 mm, over twice the 5 mm design height.
    EXPECT_GT(three[QStringLiteral("Address")].height(), 3 * 3.5);
    EXPECT_DOUBLE_EQ(three[QStringLiteral("Code")].top() - one[QStringLiteral("Code")].top(), extra);
    EXPECT_DOUBLE_EQ(three[QStringLiteral("Rule")].top() - one[QStringLiteral("Rule")].top(), extra);
    // Beside and Logo lie outside Address's horizontal span from 20 to 80 mm, so they keep their
    // places. Code and Rule overlap that span and move.
    EXPECT_DOUBLE_EQ(three[QStringLiteral("Beside")].top(), one[QStringLiteral("Beside")].top());
    EXPECT_DOUBLE_EQ(three[QStringLiteral("Logo")].top(), one[QStringLiteral("Logo")].top());
    EXPECT_FALSE(three[QStringLiteral("Address")].intersects(three[QStringLiteral("Code")]));
    // The section below starts lower by as much.
    EXPECT_DOUBLE_EQ(three[QStringLiteral("Name")].top() - one[QStringLiteral("Name")].top(), extra);
}

TEST_F(EngineTest, ColumnsGrowingSideBySidePushByTheLargestAndALongWordBreaksInItsBox) {
    // Two growing fields side by side in a page header, with a rule below both.
    const QString body = students() + QStringLiteral(R"(
      <font family="DejaVu Sans" size="9"/>
      <parameters><parameter name="a" type="text"/><parameter name="b" type="text"/></parameters>
      <section kind="PH" height="8">
        <field name="A" parameter="a" x="0" y="1" w="20" h="5" grow="yes"/>
        <field name="B" parameter="b" x="22" y="1" w="20" h="5" grow="yes"/>
        <line name="Rule" x1="0" y1="7" x2="50" y2="7"/>
      </section>
      <section kind="D" height="5"><field name="Name" column="Name" x="0" y="0" w="40" h="5"/></section>
    )");
    const auto rects = [&](const QString& a, const QString& b) {
        report::Report r = make(body);
        r.setParameter(QStringLiteral("a"), a);
        r.setParameter(QStringLiteral("b"), b);
        return firstPlaces(r.layout(*cn_));
    };
    const auto plain = rects(QStringLiteral("One"), QStringLiteral("Two"));
    // A number of 25 characters without a space, and six lines beside it.
    const auto grown = rects(QStringLiteral("0001/2026-27/SCIENCE-PCMB"), QStringLiteral("One\nTwo\nThree\nFour\nFive\nSix"));
    const double extraA = grown[QStringLiteral("A")].height() - 5.0;
    const double extraB = grown[QStringLiteral("B")].height() - 5.0;
    EXPECT_GT(extraA, 0);
    EXPECT_GT(extraB, extraA);
    // What lies below moves by the larger growth, not by both.
    EXPECT_DOUBLE_EQ(grown[QStringLiteral("Rule")].top() - plain[QStringLiteral("Rule")].top(), extraB);
    EXPECT_DOUBLE_EQ(grown[QStringLiteral("Name")].top() - plain[QStringLiteral("Name")].top(), extraB);
    // The long number's lines stay within its box's width.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    // Measures the same text wrapped into a 20 mm width. Its width must fit the box, and its
    // height must not exceed A's laid-out height.
    const QSizeF used = report::WrappedTextSize(font, QStringLiteral("0001/2026-27/SCIENCE-PCMB"), 20, Qt::AlignLeft);
    EXPECT_LE(used.width(), 20.0);
    EXPECT_LE(used.height(), grown[QStringLiteral("A")].height());
}

// A grid row whose name grows: the column rules (drawn down or up) reach the grown row's bottom
// rule; a tick that ends above the name's bottom and the rules of the next row keep their length.
TEST_F(EngineTest, TheColumnRulesOfAGrownRowReachItsBottom) {
    const QString body = students() + QStringLiteral(R"(
      <font family="DejaVu Sans" size="9"/>
      <parameters><parameter name="note" type="text"/></parameters>
      <section kind="D" height="6">
        <line name="Left" x1="0" y1="0" x2="0" y2="6"/>
        <field name="Note" parameter="note" x="1" y="0.5" w="30" h="5" grow="yes"/>
        <line name="Middle" x1="31" y1="6" x2="31" y2="0"/>
        <line name="Tick" x1="32" y1="0" x2="32" y2="3"/>
        <field name="Name" column="Name" x="33" y="0.5" w="20" h="5"/>
        <line name="Right" x1="53" y1="0" x2="53" y2="6"/>
        <line name="Bottom" x1="0" y1="6" x2="53" y2="6"/>
      </section>
    )");
    const auto layOut = [&](const QString& note) {
        report::Report r = make(body);
        r.setParameter(QStringLiteral("note"), note);
        return r.layout(*cn_);
    };
    // The rules of every row, by name, as top and bottom on the page.
    const auto rows = [](const report::PageModel& model) {
        // A new row map starts at each Left line, which is the first line of every detail. Taking
        // the min and max of top and bottom normalises rules given bottom-first, such as Middle.
        QVector<QMap<QString, std::pair<double, double>>> found;
        for (const report::PageItem& i : model.pages[0].items) {
            if (i.object == u"Left") found.append(QMap<QString, std::pair<double, double>>());
            if (i.kind == report::PageItem::Kind::Line)
                found.last().insert(i.object, {std::min(i.rect.top(), i.rect.bottom()), std::max(i.rect.top(), i.rect.bottom())});
        }
        return found;
    };
    // With a one-line note every rule keeps its 6 mm design length.
    for (const auto& row : rows(layOut(QStringLiteral("Short")))) {
        for (const char* rule : {"Left", "Middle", "Right"})
            EXPECT_NEAR(row[QString::fromLatin1(rule)].second - row[QString::fromLatin1(rule)].first, 6.0, 1e-9) << rule;
    }
    const auto grown = rows(layOut(QStringLiteral("A remark long enough to need three lines in its box")));
    ASSERT_GE(grown.size(), 2);
    for (int r = 0; r < grown.size(); ++r) {
        const auto& row = grown[r];
        // A row's top is Left's top, and its bottom is the y of the horizontal Bottom rule, whose
        // top and bottom are equal.
        const double top = row[QStringLiteral("Left")].first, bottom = row[QStringLiteral("Bottom")].first;
        // The longer note makes each row taller than 10 mm, against 6 mm with the short note.
        EXPECT_GT(bottom - top, 10.0) << "row " << r;
        for (const char* rule : {"Left", "Middle", "Right"}) {
            EXPECT_DOUBLE_EQ(row[QString::fromLatin1(rule)].first, top) << rule;
            EXPECT_DOUBLE_EQ(row[QString::fromLatin1(rule)].second, bottom) << rule;
        }
        // Tick keeps its 3 mm length although the row grew.
        EXPECT_NEAR(row[QStringLiteral("Tick")].second - row[QStringLiteral("Tick")].first, 3.0, 1e-9);
        if (r > 0) {
            // Each grown row starts exactly at the previous row's bottom rule, so rows neither
            // overlap nor leave a gap.
            EXPECT_DOUBLE_EQ(top, grown[r - 1][QStringLiteral("Bottom")].first);
        }
    }
}

TEST_F(EngineTest, AnEmptySelectionStillPrintsHeadersOnOnePage) {
    report::Report r = make(kSmallPage + students() + QStringLiteral(R"(
      <section kind="RH" height="5"><text name="T" x="0" y="0" w="40" h="5">Title</text></section>
      <section kind="PH" height="5"><text name="H" x="0" y="0" w="40" h="5">Header</text></section>
      <section kind="D" height="5"><field name="Name" column="Name" x="0" y="0" w="40" h="5"/></section>
    )"));
    // No sid exceeds 100, so no record is selected. The report header and page header must still
    // print on one page, with no detail.
    r.setSelectionFormula(QStringLiteral("{Students.sid}>100"));
    const auto m = r.layout(*cn_);
    EXPECT_EQ(m.pageCount(), 1);
    EXPECT_EQ(m.texts(0), (QStringList{"Title", "Header"}));
}

TEST_F(EngineTest, AFieldOnAColumnTheDataLacksIsAnError) {
    // The query has no column named Nothing, so layout must throw a ReportError that names it.
    report::Report r = make(students() + QStringLiteral(
        R"(<section kind="D" height="5"><field name="X" column="Nothing" x="0" y="0" w="40" h="5"/></section>)"));
    try {
        r.layout(*cn_);
        FAIL();
    } catch (const report::ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Nothing"))) << e.message().toStdString();
    }
}

}  // namespace
