// The information panel's data: details with their defaults, photo and signature files, the
// key-list years and the marks of a year.
#include "DetailFixture.h"

#include "records/StudentPanel.h"

#include <QDir>
#include <QFile>
#include <QImage>

using namespace records;
using detail_test::DetailTest;

namespace panel_test {

// Adds three helpers: one writes picture files under the photo folder, one loads a student's
// details with a fixed current date, and one inserts marks rows of 2016-17.
class PanelTest : public DetailTest {
protected:
    // QImage::save does not create missing folders, so mkpath builds the year folder first. The
    // ASSERT_TRUE inside this void helper ends only the helper, not the calling test.
    void writePicture(const QString& relative) {
        const QString path = app_.gPhotoFolder + u'/' + relative;
        QDir().mkpath(QFileInfo(path).path());
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(path, "JPG"));
    }
    // The current date is fixed at 12 December 2026, so a student without a date of birth gets
    // exactly that date and the test can check it.
    std::optional<StudentDetails> details(qint32 sid) {
        return LoadStudentDetails(db(), sid, app_.gPhotoFolder, app_.gDataFolder, QDate(2026, 12, 12));
    }
    // The values are bound in order: class, sid and item, then the theory marks into s1–s6, then
    // the practical marks into s13–s16. The year and ma stay fixed.
    void addMarks(int item, const QVariantList& theory, const QVariantList& practical, const char* cls = "2-A",
                  int sid = 1) {
        db().exec(QStringLiteral("INSERT INTO iao (AccYear, cClass, StudentID, ma, Item, s1, s2, s3, s4, s5, s6, s13, s14, "
                                 "s15, s16) VALUES ('2016-17', ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  QVariantList{QString::fromLatin1(cls), sid, item} + theory + practical);
    }
};

// An empty Caste and an unset category both come back as "?". The address is built as street, then
// taluk-pin, then district,state, with CRLF between the lines.
TEST_F(PanelTest, DetailsWithTheirDefaults) {
    db().exec(QStringLiteral("UPDATE Students SET mName='LATHA', DOB='2000-02-29', Religion='Hindu', Caste='', "
                             "pAdd='12 Main Road', pTaluk='Kadur', pPin='577548', pDist='Chikmagalur', pState='Karnataka', "
                             "pPhone='9876543210', pEmail='a@b.in', feecode=2 WHERE sid=1"));
    const auto d = details(1);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->name, u"ANAND KUMAR");
    EXPECT_EQ(d->mother, u"LATHA");
    EXPECT_EQ(d->dob, QDate(2000, 2, 29));
    EXPECT_EQ(d->religion, u"Hindu");
    EXPECT_EQ(d->caste, u"?");
    EXPECT_EQ(d->category, u"?");
    EXPECT_EQ(d->address, u"12 Main Road\r\nKadur-577548\r\nChikmagalur,Karnataka");
    EXPECT_EQ(d->phone, u"9876543210");
    EXPECT_EQ(d->feeCodeIndex, 2);

    // Student 2 has no details filled in, yet the address still keeps its separators
    // ("\r\n-\r\n,") and the fee code index is 0. Sid 0 gives no details at all.
    const auto empty = details(2);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->father, u"");
    EXPECT_EQ(empty->dob, QDate(2026, 12, 12));  // today
    EXPECT_EQ(empty->phone, u"");
    EXPECT_EQ(empty->address, u"\r\n-\r\n,");
    EXPECT_EQ(empty->feeCodeIndex, 0);
    EXPECT_FALSE(details(0));
}

// The photo is looked up as <year>/<sid>.jpg and the signature as <sid>s.jpg, in any letter case,
// and the returned path keeps the file's own spelling. Student 3's photo is in 2016, so 3S.JPG in
// 2015 is not used and signPath stays empty.
TEST_F(PanelTest, PhotoAndSignatureInAnyLetterCase) {
    writePicture(QStringLiteral("2015/1.JPG"));
    writePicture(QStringLiteral("2015/1s.jpg"));
    writePicture(QStringLiteral("2016/3.jpg"));
    writePicture(QStringLiteral("2015/3S.JPG"));  // another admission year's folder
    const auto one = details(1);
    EXPECT_EQ(one->photoPath, app_.gPhotoFolder + QStringLiteral("/2015/1.JPG"));
    EXPECT_EQ(one->signPath, app_.gPhotoFolder + QStringLiteral("/2015/1s.jpg"));
    const auto three = details(3);
    EXPECT_EQ(three->photoPath, app_.gPhotoFolder + QStringLiteral("/2016/3.jpg"));
    EXPECT_EQ(three->signPath, u"");
    EXPECT_EQ(details(2)->photoPath, u"");
}

// Each item reads "<year of study> - PUC, ( <academic year> )", newest first. A student with no
// key-list rows gives an empty list.
TEST_F(PanelTest, KeyListYearsNewestFirst) {
    EXPECT_EQ(KeyYearItems(db(), 1), (QStringList{"2 - PUC, ( 2016-17 )", "1 - PUC, ( 2015-16 )"}));
    EXPECT_TRUE(KeyYearItems(db(), 5).isEmpty());
}

// Column 2 onward holds the item numbers in order, so item 1 fills column 2 and item 6 fills
// column 7. Item 3 stays empty because its row is in class 1-A, a first-year class.
TEST_F(PanelTest, MarksStandUnderTheirExaminations) {
    // Items 1, 2 and 6 only; Physics and Chemistry have practicals, Biology is the sixth subject.
    addMarks(6, {"61", "62", "63", "64", "65", "66"}, {"26", "", "", ""});
    // The practicals s13, s14, s15 and s16 go to subjects 3, 4, 5 and 6. Only Physics, Chemistry
    // and Biology get a "(Pr)" row, and the serials count those rows too (1–9).
    addMarks(1, {"11", "12", "13", "14", "15", "Ab"}, {"21", "31", "", "51"});
    addMarks(2, {"21", "22", "23", "24", "25", "26"}, {"22", "32", "", ""});
    // The 99 row of 2-B does not replace the 2-A values of item 2: every expected row keeps 21, 22
    // and so on.
    addMarks(2, {"99", "99", "99", "99", "99", "99"}, {"99", "99", "", ""}, "2-B");  // a repeated item
    addMarks(3, {"70", "70", "70", "70", "70", "70"}, {}, "1-A");                   // another year of study
    // The year is given as the text that KeyYearItems produces, not as a separate year and class.
    const auto rows = YearMarks(db(), 1, QStringLiteral("2 - PUC, ( 2016-17 )"));
    ASSERT_TRUE(rows);
    const QVector<QStringList> expected = {
        {"1", "English", "11", "21", "", "", "", "61", ""},
        {"2", "Kannada", "12", "22", "", "", "", "62", ""},
        {"3", "Physics", "13", "23", "", "", "", "63", ""},
        {"4", "Physics (Pr)", "21", "22", "", "", "", "26", ""},  // the practical of subject 3 is S13
        {"5", "Chemistry", "14", "24", "", "", "", "64", ""},
        {"6", "Chemistry (Pr)", "31", "32", "", "", "", "", ""},
        {"7", "Mathematics", "15", "25", "", "", "", "65", ""},
        {"8", "Biology", "Ab", "26", "", "", "", "66", ""},
        {"9", "Biology (Pr)", "51", "", "", "", "", "", ""},
    };
    EXPECT_EQ(*rows, expected);
}

TEST_F(PanelTest, MarksWithoutRowsOrSubjects) {
    // Asking for a year with no marks rows gives an empty list, while an unknown student gives no
    // result at all.
    EXPECT_EQ(YearMarks(db(), 1, QStringLiteral("1 - PUC, ( 2015-16 )")), QVector<QStringList>{});
    EXPECT_FALSE(YearMarks(db(), 99, QStringLiteral("1 - PUC, ( 2015-16 )")));
    // A language code with no subject name shows the code itself ("77"), and an empty combination
    // leaves only the language row.
    db().exec(QStringLiteral("UPDATE Students SET Lang='77', Comb='' WHERE sid=1"));
    addMarks(1, {"11", "12", "", "", "", ""}, {});
    EXPECT_EQ(YearMarks(db(), 1, QStringLiteral("2 - PUC, ( 2016-17 )")),
              (QVector<QStringList>{{"1", "77", "11", "", "", "", "", "", ""}}));
}

}  // namespace panel_test
