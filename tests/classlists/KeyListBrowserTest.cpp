// The key-list browser's queries and list texts: both views with and without a combination and
// in birth-date order, the Boys and Girls filters, the name search and the choices each needs.
#include "ClassListFixture.h"

#include "classlists/KeyListBrowser.h"

using classlists_test::ClassListTest;
using classlists_test::kArts;
using classlists_test::kScience;
using classlists_test::NewStudent;
using namespace classlists;

namespace keylist_browser_test {

// Fixture holding six students spread over courses, registers and admission years, so each browser
// query can be checked by exactly which ids it returns and in what order.
class KeyListBrowserTest : public ClassListTest {
protected:
    // Science 2016: Asha (girl, PCMB, 2000), Bhim (boy, PCMC, 1999), Chitra (girl, PCMB, 2001);
    // Arts 2016: Dev (boy); external Science 2016: Esha (girl, PCMB); Science 2015: Farah (girl).
    // Key list 2016-17 class 1-A: Chitra 1, Bhim 2, Asha 3; class 1-B: Dev 1; 2015-16 1-A: Farah 1.
    void SetUp() override {
        // The base SetUp must run first because every helper below writes through its database.
        ClassListTest::SetUp();
        asha = student(QStringLiteral("ASHA RAO"), 0, kScience, QStringLiteral("21222324"), QStringLiteral("2000-03-05"));
        bhim = student(QStringLiteral("bhim k"), 1, kScience, QStringLiteral("21222325"), QStringLiteral("1999-12-01"));
        chitra = student(QStringLiteral("Chitra"), 0, kScience, QStringLiteral("21222324"), QStringLiteral("2001-01-20"));
        dev = student(QStringLiteral("Dev"), 1, kArts, QStringLiteral("11121314"), QStringLiteral("2000-07-07"));
        // Esha is admitted to the external register and given no key-list row, so she can appear
        // only in register views.
        NewStudent e;
        e.name = QStringLiteral("Esha");
        e.sex = 0;
        e.ext = 1;
        esha = admit(e);
        // Farah is admitted in 2015 and placed only in 2015-16, so she is outside every 2016 and
        // 2016-17 query except the whole-register name search.
        NewStudent f;
        f.name = QStringLiteral("Farah");
        f.sex = 0;
        f.admitYear = 2015;
        farah = admit(f);
        place(chitra, QStringLiteral("1-A"), 1);
        place(bhim, QStringLiteral("1-A"), 2);
        // Asha's key-list status is "S2016-17"; the key-list cases below still list her third,
        // which shows that view keeps every status.
        place(asha, QStringLiteral("1-A"), 3, QStringLiteral("2016-17"), QStringLiteral("S2016-17"));
        place(dev, QStringLiteral("1-B"), 1);
        place(farah, QStringLiteral("1-A"), 1, QStringLiteral("2015-16"));
    }
    qint32 student(const QString& name, int sex, int core, const QString& comb, const QString& dob) {
        NewStudent s;
        s.name = name;
        s.sex = sex;
        s.core = core;
        s.comb = comb;
        const qint32 sid = admit(s);
        // The birth date is written by SQL after admission; the birth-date orders below rest on
        // these values (Bhim 1999, Asha 2000, Chitra 2001).
        db().exec(QStringLiteral("UPDATE Students SET DOB=? WHERE sid=?"), {dob, sid});
        return sid;
    }
    // Returns {-1} when no query could be built, so an absent query fails against any expected
    // list, even an empty one.
    QVector<qint32> sids(const std::optional<BoundQuery>& q) {
        QVector<qint32> out;
        if (!q) return {-1};
        for (const BrowserRow& r : BrowserRows(db(), *q)) out << r.sid;
        return out;
    }
    // Leaves the view at its default, which the cases use as the register view, with the Science
    // course and admission year 2016; an empty comb stands for the whole course.
    BrowserChoice registerYear(const QString& comb = QString()) {
        BrowserChoice c;
        c.course = kScience;
        c.comb = comb;
        c.admissionYear = QStringLiteral("2016");
        return c;
    }
    // Key-list choice for Science in 2016-17; class and combination can be overridden to drop one
    // of them or narrow the list.
    BrowserChoice keyListClass(const QString& cls = QStringLiteral("1-A"), const QString& comb = QString()) {
        BrowserChoice c;
        c.view = BrowserView::KeyList;
        c.course = kScience;
        c.comb = comb;
        c.academicYear = QStringLiteral("2016-17");
        c.classCode = cls;
        return c;
    }
    qint32 asha = 0, bhim = 0, chitra = 0, dev = 0, esha = 0, farah = 0;
};

TEST_F(KeyListBrowserTest, ListQueriesOfBothViewsWithAndWithoutCombinationAndBirthDateOrder) {
    BrowserChoice byDob = registerYear();
    byDob.sortByBirthDate = true;
    BrowserChoice external = registerYear();
    external.ext = 1;
    BrowserChoice keyByDob = keyListClass();
    keyByDob.sortByBirthDate = true;
    const struct {
        const char* what;
        BrowserChoice choice;
        QVector<qint32> expected;
    } cases[] = {
        {"register, whole course, by name", registerYear(), {asha, bhim, chitra}},
        {"register, one combination", registerYear(QStringLiteral("21222324")), {asha, chitra}},
        {"register, by birth date", byDob, {bhim, asha, chitra}},
        {"external register", external, {esha}},
        {"key list by roll number, every status", keyListClass(), {chitra, bhim, asha}},
        {"key list, one combination", keyListClass(QStringLiteral("1-A"), QStringLiteral("21222325")), {bhim}},
        {"key list by birth date", keyByDob, {bhim, asha, chitra}},
        {"key list, a class of another course", keyListClass(QStringLiteral("1-B")), {}},
    };
    // Streaming c.what labels a failing case in the test output.
    for (const auto& c : cases) EXPECT_EQ(sids(KeyListQuery(c.choice)), c.expected) << c.what;
}

TEST_F(KeyListBrowserTest, AQueryLacksNoChoiceItNeeds) {
    BrowserChoice noCourse = registerYear();
    // course and comb are optionals: resetting them differs from the empty comb of registerYear(),
    // which means the whole course.
    noCourse.course.reset();
    BrowserChoice noComb = registerYear();
    noComb.comb.reset();
    BrowserChoice noYear = registerYear();
    noYear.admissionYear.clear();
    BrowserChoice noClass = keyListClass(QString());
    BrowserChoice noAcademicYear = keyListClass();
    noAcademicYear.academicYear.clear();
    // Each of these choices lacks exactly one field its view needs, so no query is built.
    for (const BrowserChoice& c : {noCourse, noComb, noYear, noClass, noAcademicYear})
        EXPECT_FALSE(KeyListQuery(c).has_value());
    // Boys and Girls of the key list span every class: no class needed, but the year is.
    EXPECT_TRUE(SexFilterQuery(noClass, true).has_value());
    EXPECT_FALSE(SexFilterQuery(noAcademicYear, true).has_value());
    EXPECT_FALSE(SexFilterQuery(noYear, false).has_value());
    // The whole-register search needs no admission year, nor a class; the other search does.
    EXPECT_TRUE(NameSearchQuery(noYear, QStringLiteral("%"), true).has_value());
    EXPECT_FALSE(NameSearchQuery(noYear, QStringLiteral("%"), false).has_value());
    EXPECT_TRUE(NameSearchQuery(noClass, QStringLiteral("%"), true).has_value());
    EXPECT_FALSE(NameSearchQuery(noClass, QStringLiteral("%"), false).has_value());
}

TEST_F(KeyListBrowserTest, BoysAndGirlsInBothViews) {
    // The register view takes both registers of the year; the key-list view every class of the
    // academic year in class and roll order.
    EXPECT_EQ(sids(SexFilterQuery(registerYear(), false)), (QVector<qint32>{asha, chitra, esha}));
    EXPECT_EQ(sids(SexFilterQuery(registerYear(), true)), (QVector<qint32>{bhim}));
    // Class 1-A holds no Arts student, yet Dev of 1-B is found, which shows the filter ignores the
    // class.
    BrowserChoice arts = keyListClass(QStringLiteral("1-A"));
    arts.course = kArts;
    EXPECT_EQ(sids(SexFilterQuery(arts, true)), (QVector<qint32>{dev}));
    // Only key-list girls count, in roll order (Chitra 1, Asha 3); Esha has no key-list row.
    EXPECT_EQ(sids(SexFilterQuery(keyListClass(), false)), (QVector<qint32>{chitra, asha}));
    EXPECT_EQ(sids(SexFilterQuery(keyListClass(QStringLiteral("1-A"), QStringLiteral("21222325")), true)),
              (QVector<qint32>{bhim}));
}

TEST_F(KeyListBrowserTest, TheNameSearchBindsThePatternAsTyped) {
    // An empty birth date keeps this extra student out of the birth-date orders.
    const qint32 obrien = student(QStringLiteral("Mary O'Brien"), 0, kScience, QStringLiteral("21222324"), QString());
    const struct {
        const char* what;
        BrowserChoice choice;
        QString pattern;
        bool whole;
        QVector<qint32> expected;
    } cases[] = {
        {"no wildcard: equal names only, letter case aside", registerYear(), QStringLiteral("asha"), false, {}},
        {"no wildcard, the whole name", registerYear(), QStringLiteral("asha rao"), false, {asha}},
        {"wildcards", registerYear(), QStringLiteral("%h%"), false, {asha, bhim, chitra, esha}},
        {"one character", registerYear(), QStringLiteral("_hitra"), false, {chitra}},
        {"a quote in the name", registerYear(), QStringLiteral("mary o'brien"), false, {obrien}},
        {"a quote that could end the text", registerYear(), QStringLiteral("%' OR '1'='1"), false, {}},
        {"whole register: every admission year", registerYear(), QStringLiteral("f%"), true, {farah}},
        {"key list, the class", keyListClass(), QStringLiteral("%a%"), false, {chitra, asha}},
        {"key list, whole year", keyListClass(), QStringLiteral("%"), true, {chitra, bhim, asha}},
    };
    for (const auto& c : cases) EXPECT_EQ(sids(NameSearchQuery(c.choice, c.pattern, c.whole)), c.expected) << c.what;
}

TEST_F(KeyListBrowserTest, CellTextsWithAndWithoutValues) {
    // Gives Bhim a language code and an admission number so his cells show values, against the
    // all-null row of bare.
    db().exec(QStringLiteral("UPDATE Students SET Lang='0102', AdmitNo='0007/2016-17' WHERE sid=?"), {bhim});
    const qint32 bare = admit(QStringLiteral("x"));
    db().exec(QStringLiteral("UPDATE Students SET AdmitNo=NULL, Name='', fName=NULL, DOB=NULL, Sex=NULL, Comb=NULL, "
                             "Lang=NULL WHERE sid=?"),
              {bare});
    // Four Science 2016 regular students: bare, Asha, Bhim and Chitra; Esha is external.
    const QVector<BrowserRow> rows = BrowserRows(db(), *KeyListQuery(registerYear()));
    // Order is by name ignoring case: "" before ASHA RAO, bhim k, Chitra, so Bhim lands at index 2
    // even though "b" sorts after "C" by byte value.
    ASSERT_EQ(rows.size(), 4);
    // Sorted by name, the blank one comes first.
    EXPECT_EQ(rows[0].sid, bare);
    // The first cell is the serial by position; a null admission number and an empty name both
    // show "-", a null Sex shows "Girl", and null language and combination leave only the joining
    // comma.
    EXPECT_EQ(rows[0].cells, (QStringList{QStringLiteral("001"), QStringLiteral("-"), QStringLiteral("-"), QString(),
                                           QString(), QStringLiteral("Girl"), QStringLiteral(","), QString()}));
    // The name is shown in title case, the birth date as dd-MMM-yy, and the language and
    // combination are joined as "Lang,Comb".
    EXPECT_EQ(rows[2].cells, (QStringList{QStringLiteral("003"), QStringLiteral("0007/2016-17"), QStringLiteral("Bhim K"),
                                           QStringLiteral("Father"), QStringLiteral("01-Dec-99"), QStringLiteral("Boy"),
                                           QStringLiteral("0102,21222325"), QString()}));
}

TEST_F(KeyListBrowserTest, AdmissionYearsOfTheRegister) {
    db().exec(QStringLiteral("UPDATE Students SET AdmitDate=NULL WHERE sid=?"), {dev});
    // Distinct years in ascending order; Dev's null admission date adds no entry, and 2016 still
    // comes from the other students.
    EXPECT_EQ(AdmissionYears(db()), (QStringList{QStringLiteral("2015"), QStringLiteral("2016")}));
}

}  // namespace keylist_browser_test
