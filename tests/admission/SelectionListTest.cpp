// The student selection list: the seat share by college type, seats and quotas with the first
// category's remainder, open seats, the candidates of "General" and of the other categories, the
// balance row, ties, merit without maximum marks, names with quotes, an empty year, and a failed
// build that keeps the previous lists.

#include "AdmissionFixture.h"

#include "admission/SelectionList.h"

namespace {

using admission_test::AdmissionFixture;

class SelectionListTest : public AdmissionFixture {
protected:
    void SetUp() override {
        AdmissionFixture::SetUp();
        app_.gCollegeName = QStringLiteral("Govt PU College");
        db().execScript(QStringLiteral("DELETE FROM Schemes; DELETE FROM Category; DELETE FROM tmprp2; DELETE FROM tmprp3;"));
        collegeType(0);
    }

    void collegeType(const QVariant& type) {
        db().exec(QStringLiteral("DELETE FROM MSSysInfo"));
        db().exec(QStringLiteral("INSERT INTO MSSysInfo (ID, F24) VALUES (1, ?)"), {type});
    }
    void course(const QString& name, int number, int intake) {
        db().exec(QStringLiteral("INSERT INTO Schemes (Course, SCH, Code, Intake) VALUES (?, ?, ?, ?)"),
                  {name, number, QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0')), intake});
    }
    void category(int code, const QString& name, int reservation) {
        db().exec(QStringLiteral("INSERT INTO Category (Category_Code, Category_Name, Reservation) VALUES (?, ?, ?)"),
                  {code, name, reservation});
    }
    // A student of 2012 with marks obtained of a maximum; admitted or an applicant.
    qint32 student(const QString& name, int core, const QString& cat, const QVariant& mo, const QVariant& mm,
                   const QVariant& admType = 0, const QString& admitNo = QString(), const QVariant& special = 0,
                   const QString& admitDate = QStringLiteral("2012-06-01")) {
        return addStudent({{QStringLiteral("Name"), name}, {QStringLiteral("Core"), core}, {QStringLiteral("Category"), cat},
                           {QStringLiteral("MO"), mo}, {QStringLiteral("MM"), mm}, {QStringLiteral("AdmType"), admType},
                           {QStringLiteral("Special"), special}, {QStringLiteral("AdmitNo"), admitNo},
                           {QStringLiteral("AdmitDate"), admitDate}});
    }
    // The work tables as "RF|T1|T2|T3|T4|T5" and "RF|NO|NM|TN|AN", in row order.
    QStringList dump(const QString& sql) {
        QStringList rows;
        auto st = db().prepare(sql);
        while (st.step()) {
            QStringList cells;
            for (int c = 0; c < st.columnCount(); ++c) cells << (st.isNull(c) ? QStringLiteral("-") : st.text(c));
            rows << cells.join(u'|');
        }
        return rows;
    }
    QStringList headers() { return dump(QStringLiteral("SELECT RF, T2, T3, T4, T5 FROM tmprp2 ORDER BY ID")); }
    QStringList details() { return dump(QStringLiteral("SELECT RF, NO, NM, TN, AN FROM tmprp3 ORDER BY ID")); }
    QStringList seatsByCategory() { return dump(QStringLiteral("SELECT T3, T4 FROM tmprp2 ORDER BY ID")); }
    void build() { admission::BuildSelectionList(app_); }
};

TEST(SelectionShare, ByCollegeType) {
    const struct {
        QVariant type;
        int share;
    } cases[] = {{0, 100}, {1, 80}, {2, 50}, {7, 50}, {QStringLiteral("1"), 80}, {QVariant(), 50}, {QStringLiteral(""), 50}};
    for (const auto& c : cases) EXPECT_EQ(admission::SeatShare(c.type), c.share) << c.type.toString().toStdString();
}

// Seats from the share; quotas from the seats; the first category takes the intake less the others.
TEST_F(SelectionListTest, SeatsAndQuotasPerCollegeType) {
    category(9, QStringLiteral("GM"), 40);
    category(2, QStringLiteral("SC"), 15);
    category(1, QStringLiteral("ST"), 7);
    course(QStringLiteral("Arts"), 1, 40);
    course(QStringLiteral("Science"), 3, 45);
    student(QStringLiteral("Admitted"), 1, QStringLiteral("None"), 1, 2, 1);
    student(QStringLiteral("Admitted Too"), 3, QStringLiteral("None"), 1, 2, 1);
    const struct {
        const char* name;
        QVariant type;
        bool missingRow;
        QStringList seats;
    } cases[] = {
        // 40 seats: 6 and 3 (2.8), 31 for the first; 45: 7 (6.75) and 3 (3.15), 35.
        {"government", 0, false, {"GM|31", "SC|6", "ST|3", "GM|35", "SC|7", "ST|3"}},
        // 32 seats: 5 (4.8) and 2 (2.24); 36 seats: 5 (5.4) and 3 (2.52).
        {"aided", 1, false, {"GM|33", "SC|5", "ST|2", "GM|37", "SC|5", "ST|3"}},
        // 20 seats: 3 and 1 (1.4); 22 seats (22.5 to the even 22): 3 (3.3) and 2 (1.54).
        {"unaided", 2, false, {"GM|36", "SC|3", "ST|1", "GM|40", "SC|3", "ST|2"}},
        {"no institution row", QVariant(), true, {"GM|36", "SC|3", "ST|1", "GM|40", "SC|3", "ST|2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        collegeType(c.type);
        if (c.missingRow) db().exec(QStringLiteral("DELETE FROM MSSysInfo"));
        build();
        EXPECT_EQ(seatsByCategory(), c.seats);
        EXPECT_TRUE(details().isEmpty());
    }
    EXPECT_EQ(dump(QStringLiteral("SELECT DISTINCT T1, T5 FROM tmprp2")), QStringList{"Govt PU College|Student Selection List"});
}

// Every category, not only nine.
TEST_F(SelectionListTest, EveryCategoryTakesPart) {
    course(QStringLiteral("Arts"), 1, 100);
    for (int code = 1; code <= 11; ++code) category(code, QStringLiteral("C%1").arg(code), 5);
    student(QStringLiteral("Admitted"), 1, QStringLiteral("None"), 1, 2, 1);
    build();
    const QStringList rows = seatsByCategory();
    ASSERT_EQ(rows.size(), 11);
    EXPECT_EQ(rows.first(), QStringLiteral("C11|50"));
    EXPECT_EQ(rows.last(), QStringLiteral("C1|5"));
}

// Open seats less the admitted; the general list takes the best of the year, listed or not; the
// other categories take their own applicants not listed yet, across courses; then the balance.
TEST_F(SelectionListTest, CandidatesByCategoryAcrossCoursesWithTheBalance) {
    category(9, QStringLiteral("General"), 50);
    category(5, QStringLiteral("SC"), 20);
    category(3, QStringLiteral("O'Neil"), 10);
    course(QStringLiteral("Arts"), 1, 10);
    course(QStringLiteral("Science"), 3, 4);
    // Admitted students reduce the open seats of their own course and category only.
    student(QStringLiteral("Adm Sc1"), 1, QStringLiteral("SC"), 1, 2, 1);
    student(QStringLiteral("Adm Sc2"), 1, QStringLiteral("SC"), 1, 2, 1);
    student(QStringLiteral("Adm Sc3"), 1, QStringLiteral("SC"), 1, 2, 1);
    student(QStringLiteral("Special"), 1, QStringLiteral("SC"), 99, 100, 0, QStringLiteral("0009/2012-13"), 1);
    student(QStringLiteral("Old Year"), 1, QStringLiteral("SC"), 99, 100, 0, QString(), 0, QStringLiteral("2011-06-01"));
    const qint32 asha = student(QStringLiteral("Asha"), 3, QStringLiteral("SC"), 90, 100, 0, QStringLiteral("0004/2012-13"));
    const qint32 bala = student(QStringLiteral("Bala"), 1, QStringLiteral("General"), 80, 100, QVariant(), QStringLiteral("0007/2012-13"));
    const qint32 chan = student(QStringLiteral("Chandan D'Souza"), 1, QStringLiteral("O'Neil"), 70, 100, QStringLiteral(""),
                                QStringLiteral("12"));
    const qint32 deepa = student(QStringLiteral("Deepa"), 3, QStringLiteral("SC"), 60, 100, 0, QStringLiteral("x"));
    const qint32 esha = student(QStringLiteral("Esha"), 1, QStringLiteral("General"), 50, 100);
    build();
    // Arts: quotas 1 (10 % of 10), 2, and 10 - 3 = 7 for General; SC has 3 admitted: -1 open.
    // Science: seats 4: O'Neil 0 (0.4), SC 1 (0.8), General 4 - 1 = 3.
    EXPECT_EQ(headers(), (QStringList{
                             "1|Arts|General|7|Student Selection List",
                             "2|Arts|SC|-1|Student Selection List",
                             "3|Arts|O'Neil|1|Student Selection List",
                             "4|Arts|General (Balance Seats)|5|-",
                             "5|Science|General|3|Student Selection List",
                             "6|Science|SC|1|Student Selection List",
                             "7|Science|O'Neil|0|Student Selection List",
                             "8|Science|General (Balance Seats)|1|-",
                         }));
    EXPECT_EQ(details(), (QStringList{
                             // Arts General: every applicant of the year, of any course, best first.
                             QStringLiteral("1|%1|Asha|90|4").arg(asha),
                             QStringLiteral("1|%1|Bala|80|7").arg(bala),
                             QStringLiteral("1|%1|Chandan D'Souza|70|12").arg(chan),
                             QStringLiteral("1|%1|Deepa|60|0").arg(deepa),
                             QStringLiteral("1|%1|Esha|50|0").arg(esha),
                             // Arts O'Neil: Chandan is listed already; the balance of 5 finds nobody left.
                             // Science General: the best again, listed or not.
                             QStringLiteral("5|%1|Asha|90|4").arg(asha),
                             QStringLiteral("5|%1|Bala|80|7").arg(bala),
                             QStringLiteral("5|%1|Chandan D'Souza|70|12").arg(chan),
                             // Science SC: Asha and Deepa are listed already.
                         }));
}

// The balance row only where the category lists left the intake unfilled, its candidates only
// while seats are left; a course whose lists found nobody has no balance row.
TEST_F(SelectionListTest, BalanceRowWhenTheListsLeaveSeats) {
    category(9, QStringLiteral("General"), 100);
    category(1, QStringLiteral("SC"), 0);
    course(QStringLiteral("Arts"), 1, 2);
    course(QStringLiteral("Commerce"), 2, 3);
    course(QStringLiteral("Science"), 3, 5);
    student(QStringLiteral("Admitted"), 2, QStringLiteral("General"), 1, 2, 1);
    student(QStringLiteral("Admitted 2"), 2, QStringLiteral("General"), 1, 2, 1);
    student(QStringLiteral("Admitted 3"), 2, QStringLiteral("General"), 1, 2, 1);
    const qint32 a = student(QStringLiteral("A"), 1, QStringLiteral("SC"), 9, 10);
    const qint32 b = student(QStringLiteral("B"), 1, QStringLiteral("SC"), 8, 10);
    const qint32 c = student(QStringLiteral("C"), 3, QStringLiteral("SC"), 7, 10);
    build();
    EXPECT_EQ(headers(), (QStringList{
                             // Arts: the general list fills the intake of 2: no balance row.
                             "1|Arts|General|2|Student Selection List", "2|Arts|SC|0|Student Selection List",
                             // Commerce: every seat taken by admissions, nobody listed: no balance row.
                             "3|Commerce|General|0|Student Selection List", "4|Commerce|SC|0|Student Selection List",
                             // Science: the general list finds 3 of 5; the balance of 2 finds nobody left.
                             "5|Science|General|5|Student Selection List", "6|Science|SC|0|Student Selection List",
                             "7|Science|General (Balance Seats)|2|-",
                         }));
    EXPECT_EQ(details(), (QStringList{QStringLiteral("1|%1|A|90|0").arg(a), QStringLiteral("1|%1|B|80|0").arg(b),
                                      QStringLiteral("5|%1|A|90|0").arg(a), QStringLiteral("5|%1|B|80|0").arg(b),
                                      QStringLiteral("5|%1|C|70|0").arg(c)}));

    // The category lists and the balance take the best not listed yet, in every course.
    db().exec(QStringLiteral("UPDATE Category SET Reservation=50"));
    student(QStringLiteral("D"), 3, QStringLiteral("ST"), 6, 10);
    build();
    // Arts: SC 1 of 2 seats, General 1. Commerce: SC 2 (1.5 to the even 2), General 1 less 3
    // admitted. Science: SC 2 (2.5 to the even 2), General 3.
    EXPECT_EQ(dump(QStringLiteral("SELECT RF, T2, T3, T4 FROM tmprp2 ORDER BY ID")),
              (QStringList{"1|Arts|General|1", "2|Arts|SC|1", "3|Commerce|General|-2", "4|Commerce|SC|2",
                           "5|Commerce|General (Balance Seats)|2", "6|Science|General|3", "7|Science|SC|2",
                           "8|Science|General (Balance Seats)|2"}));
    EXPECT_EQ(dump(QStringLiteral("SELECT RF, NM FROM tmprp3 ORDER BY ID")),
              (QStringList{"1|A", "2|B", "4|C", "5|D", "6|A", "6|B", "6|C"}));
}

// Ties by name; ratios that print alike keep their order; no maximum marks give 0.
TEST_F(SelectionListTest, OrderByUnroundedMeritThenName) {
    category(1, QStringLiteral("General"), 100);
    course(QStringLiteral("Arts"), 1, 10);
    student(QStringLiteral("zeta"), 1, QStringLiteral("General"), 333, 1000);
    student(QStringLiteral("Yamuna"), 1, QStringLiteral("General"), 1, 3);
    student(QStringLiteral("Xavier"), 1, QStringLiteral("General"), 1, 3);
    student(QStringLiteral("Empty Max"), 1, QStringLiteral("General"), 50, QStringLiteral(""));
    student(QStringLiteral("Zero Max"), 1, QStringLiteral("General"), 50, 0);
    student(QStringLiteral("No Marks"), 1, QStringLiteral("General"), QVariant(), 600);
    student(QStringLiteral("Half"), 1, QStringLiteral("General"), 1, 8);  // 12.5
    build();
    EXPECT_EQ(dump(QStringLiteral("SELECT NM, TN FROM tmprp3 ORDER BY ID")),
              (QStringList{"Xavier|33.33", "Yamuna|33.33", "zeta|33.3", "Half|12.5", "Empty Max|0", "No Marks|0", "Zero Max|0"}));
}

TEST_F(SelectionListTest, CountAdmittedByCourseCategoryAndYear) {
    student(QStringLiteral("A"), 1, QStringLiteral("O'Neil"), 1, 2, 1);
    student(QStringLiteral("B"), 1, QStringLiteral("o'neil"), 1, 2, -1);  // any non-zero value is True
    student(QStringLiteral("C"), 1, QStringLiteral("O'Neil"), 1, 2, 0);
    student(QStringLiteral("D"), 1, QStringLiteral("O'Neil"), 1, 2, QStringLiteral(""));
    student(QStringLiteral("E"), 1, QStringLiteral("O'Neil"), 1, 2, 1, QString(), 1);
    student(QStringLiteral("F"), 2, QStringLiteral("O'Neil"), 1, 2, 1);
    student(QStringLiteral("G"), 1, QStringLiteral("O'Neil"), 1, 2, 1, QString(), 0, QStringLiteral("2011-06-01"));
    EXPECT_EQ(admission::CountAdmitted(db(), 2012, 1, QStringLiteral("O'Neil")), 2);
    EXPECT_EQ(admission::CountAdmitted(db(), 2011, 1, QStringLiteral("O'Neil")), 1);
    EXPECT_EQ(admission::CountAdmitted(db(), 2012, 2, QStringLiteral("SC")), 0);
}

TEST_F(SelectionListTest, AnEmptyYearEmptiesTheListsAndAFailureKeepsThem) {
    category(1, QStringLiteral("General"), 100);
    course(QStringLiteral("Arts"), 1, 1);
    student(QStringLiteral("Asha"), 1, QStringLiteral("General"), 1, 2);
    build();
    const QStringList before = headers() + details();
    ASSERT_EQ(before.size(), 2);
    // A build that fails half way keeps the previous lists and says so.
    db().exec(QStringLiteral("CREATE TRIGGER selection_fails BEFORE INSERT ON tmprp3 BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    EXPECT_THROW(build(), db::Error);
    EXPECT_EQ(headers() + details(), before);
    db().exec(QStringLiteral("DROP TRIGGER selection_fails"));
    // Nobody entered in the admission year: both tables empty.
    app_.gAcademicYear = QStringLiteral("2013-14");
    build();
    EXPECT_TRUE(headers().isEmpty());
    EXPECT_TRUE(details().isEmpty());
}

}  // namespace
