// The catalogues delivered with the empty template: present, well formed and consistent with
// what the windows that read them expect.

#include "TemplateFixture.h"

#include <QStringList>

namespace {

using template_test::TemplateTest;

QStringList column(db::Database& cn, const QString& sql) {
    db::Statement st = cn.prepare(sql);
    QStringList values;
    while (st.step()) values << st.value(0).toString();
    return values;
}

constexpr int kArts = 1, kCommerce = 2, kScience = 4;

TEST_F(TemplateTest, SubjectCodesAreTheIdWithTwoDigits) {
    ASSERT_GT(count(QStringLiteral("SELECT count(*) FROM Subjects")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Subjects WHERE typeof(Code)<>'text' "
                                   "OR Code<>printf('%02d', ID) OR ID NOT BETWEEN 1 AND 99")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) - count(DISTINCT ID) FROM Subjects")), 0);
    // Numbers are stored as numbers, so "WHERE ID=3" and "Lang >=1" compare as the forms expect.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Subjects WHERE typeof(ID)<>'integer' "
                                   "OR typeof(Lang)<>'integer' OR typeof(Lab)<>'integer'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Subjects WHERE Lang NOT BETWEEN 0 AND 7 "
                                   "OR Lab NOT IN (0, 1) OR ifnull(Title,'')=''")), 0);
}

TEST_F(TemplateTest, SubjectShortTitlesAreShortAndDistinct) {
    // Short titles head narrow report columns and start the lines of the marks SMS.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Subjects WHERE Title<>'-' "
                                   "AND (ifnull(Ini,'')='' OR length(Ini)>4)")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) - count(DISTINCT Ini) FROM Subjects WHERE Title<>'-'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) - count(DISTINCT Title) FROM Subjects WHERE Title<>'-'")), 0);
}

TEST_F(TemplateTest, EveryCourseOffersEnoughSubjects) {
    // The admission form preselects the first two languages; the course editor four different
    // subjects of the chosen course.
    EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM Subjects WHERE Lang=0 AND Title<>'-'")), 2);
    for (int bit : {kArts, kCommerce, kScience})
        EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM Subjects WHERE Lang>=1 AND (Lang & ?)=?"), {bit, bit}), 4)
            << "course bit " << bit;
}

TEST_F(TemplateTest, SubjectsHaveTheirCoursesAndPracticals) {
    struct Case { const char* title; int courses; bool lab; };
    const Case cases[] = {
        {"English", 0, false},         {"Kannada", 0, false},        {"Hindi", 0, false},
        {"History", kArts, false},     {"Economics", kArts | kCommerce, false},
        {"Accountancy", kCommerce, false}, {"Business Studies", kCommerce, false},
        {"Mathematics", kScience, false},  {"Physics", kScience, true},   {"Chemistry", kScience, true},
        {"Biology", kScience, true},   {"Computer Science", kScience, true}, {"Electronics", kScience, true},
    };
    for (const Case& c : cases) {
        db::Statement st = cn_->prepare(QStringLiteral("SELECT Lang, Lab FROM Subjects WHERE Title=?"));
        st.bind(1, QString::fromLatin1(c.title));
        ASSERT_TRUE(st.step()) << c.title;
        const int lang = st.value(0).toInt();
        if (c.courses == 0)
            EXPECT_EQ(lang, 0) << c.title << " is a language";
        else
            EXPECT_EQ(lang & c.courses, c.courses) << c.title;
        EXPECT_EQ(st.value(1).toInt() != 0, c.lab) << c.title;
    }
}

TEST_F(TemplateTest, LanguagePairsAndCombinationsInUseNameRealSubjects) {
    // Language pairs and combinations that the other windows' tests store for their students.
    for (const char* pair : {"0102", "0103", "0201", "0301", "0308"}) {
        const QString codes = QString::fromLatin1(pair);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Subjects WHERE Lang=0 AND Code IN (?, ?)"),
                        {codes.mid(0, 2), codes.mid(2, 2)}), 2) << pair;
    }
    for (const char* combination : {"05061112", "05122731", "10111213"}) {
        const QString codes = QString::fromLatin1(combination);
        QVariantList values;
        for (int k = 0; k < 8; k += 2) values << codes.mid(k, 2);
        db::Statement st = cn_->prepare(QStringLiteral("SELECT Lang FROM Subjects WHERE Code IN (?, ?, ?, ?)"));
        st.bindAll(values);
        int rows = 0, shared = kArts | kCommerce | kScience;
        while (st.step()) {
            ++rows;
            shared &= st.value(0).toInt();
        }
        EXPECT_EQ(rows, 4) << combination;
        EXPECT_NE(shared, 0) << combination << ": no course offers all four";
    }
}

TEST_F(TemplateTest, DesignationsAreListedInOrderPrincipalFirst) {
    const QStringList designations = column(*cn_, QStringLiteral("SELECT Designation FROM desgn ORDER BY ID"));
    ASSERT_GE(designations.size(), 10);
    EXPECT_EQ(designations.first(), QStringLiteral("Principal"));
    for (const char* expected : {"Lecturer", "Selection Grade Lecturer", "Physical Education Director", "Librarian",
                                 "First Division Assistant", "Second Division Assistant", "Attender"})
        EXPECT_TRUE(designations.contains(QString::fromLatin1(expected))) << expected;
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) - count(DISTINCT ID) FROM desgn")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM desgn WHERE typeof(ID)<>'integer' OR ifnull(Designation,'')=''")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) - count(DISTINCT Designation) FROM desgn")), 0);
}

TEST_F(TemplateTest, ThirtyOneDistrictsNumberedWithoutGaps) {
    // The district lists take an item's position plus 1 as its ID.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM native_district")), 31);
    EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT ID) FROM native_district")), 31);
    EXPECT_EQ(count(QStringLiteral("SELECT min(ID) FROM native_district")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT max(ID) FROM native_district")), 31);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM native_district WHERE typeof(ID)<>'integer' "
                                   "OR ifnull(District,'')=''")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT District) FROM native_district")), 31);
}

TEST_F(TemplateTest, EveryTalukBelongsToADistrictAndEveryDistrictHasTaluks) {
    EXPECT_GT(count(QStringLiteral("SELECT count(*) FROM native_taluk")), 200);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM native_taluk t LEFT JOIN native_district d "
                                   "ON d.ID = t.DistrictId WHERE d.ID IS NULL")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM native_district d WHERE NOT EXISTS "
                                   "(SELECT 1 FROM native_taluk t WHERE t.DistrictId = d.ID)")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM native_taluk WHERE typeof(DistrictId)<>'integer' "
                                   "OR ifnull(eTaluk,'')=''")), 0);
    // One list holds the taluks of every district, so a name must say which one it is.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) - count(DISTINCT eTaluk) FROM native_taluk")), 0);
    // A district's own headquarters taluk is listed under it.
    struct Case { const char* district; const char* taluk; };
    for (const Case& c : {Case{"Mysuru", "Mysuru"}, Case{"Dakshina Kannada", "Mangaluru"},
                          Case{"Bengaluru Urban", "Anekal"}, Case{"Vijayanagara", "Hosapete"}})
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM native_taluk t JOIN native_district d "
                                       "ON d.ID = t.DistrictId WHERE d.District=? AND t.eTaluk=?"),
                        {QString::fromLatin1(c.district), QString::fromLatin1(c.taluk)}), 1)
            << c.district << "/" << c.taluk;
}

TEST_F(TemplateTest, MessagesOfTheDayAreShortAndNoneShownYet) {
    const qint64 messages = count(QStringLiteral("SELECT count(*) FROM message"));
    EXPECT_GE(messages, 8);
    EXPECT_LE(messages, 12);
    // The first start chooses among all of them.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM message WHERE sw=0")), messages);
    // The line is drawn 25 pixels a character; the main window is at least 736 pixels wide.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM message WHERE ifnull(tp,'')='' OR length(tp)>28 "
                                   "OR ifnull(fn,'')='' OR sz NOT BETWEEN 14 AND 20 OR typeof(sz)<>'integer'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT tp) FROM message")), messages);
}

TEST_F(TemplateTest, ReservationCategoriesMatchTheAdmissionForm) {
    // The names the admission form stores in Students.Category; the last, open merit, takes the
    // seats the others leave.
    EXPECT_EQ(column(*cn_, QStringLiteral("SELECT Category_Name FROM Category ORDER BY Category_Code")),
              (QStringList{"SC", "ST", "I", "IIA", "IIB", "IIIA", "IIIB", "General"}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Category WHERE Reservation NOT BETWEEN 0 AND 100 "
                                   "OR typeof(Reservation)<>'integer' OR typeof(Category_Code)<>'integer'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT sum(Reservation) FROM Category")), 100);

    // Sub-reservations: the form's reservation list after "None", the row ID its position.
    EXPECT_EQ(column(*cn_, QStringLiteral("SELECT Parameter FROM Reservation ORDER BY ID")),
              (QStringList{"Handicapped", "Ex-Military", "State/ National Level sports award winner",
                           "Freedom Fighter Dependants", "Punarvasati", "NCC Cadet with Certificate 'B'",
                           "ICSE / CBSE"}));
    EXPECT_EQ(column(*cn_, QStringLiteral("SELECT ID FROM Reservation ORDER BY ID")),
              (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Reservation WHERE Reservation NOT BETWEEN 0 AND 100 "
                                   "OR typeof(Reservation)<>'integer'")), 0);
}

TEST_F(TemplateTest, StandardFeeHeadsAndUnusedFeeCodes) {
    // The first 24 heads are the standard ones the fee structure download fills by position.
    EXPECT_EQ(column(*cn_, QStringLiteral("SELECT id FROM heads ORDER BY id")).size(), 24);
    EXPECT_EQ(count(QStringLiteral("SELECT min(id) FROM heads")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT max(id) FROM heads")), 24);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM heads WHERE ifnull(Head,'')='' OR fee<>0 "
                                   "OR typeof(fee)<>'integer'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT Head) FROM heads")), 24);

    // Fee codes are a fixed set, all unused (empty description) until the college fills them.
    const qint64 codes = count(QStringLiteral("SELECT count(*) FROM feecode"));
    EXPECT_GE(codes, 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT code) FROM feecode WHERE typeof(code)='integer'")), codes);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM feecode WHERE ifnull(descr,'')<>'' OR boys<>0 OR girls<>0 "
                                   "OR ifnull(bfd,'')<>'' OR ifnull(gfd,'')<>''")), 0);
}

}  // namespace
