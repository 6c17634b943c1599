// Finding a student: the name search in its four forms with both wildcards and a quote, the
// admission-number search over every year of the register, nothing found, a failed search,
// no search outside browse mode, and picking a name in either list.

#include "AdmissionFixture.h"

#include "admission/EntryAids.h"
#include "common/AdmissionYear.h"

#include <QApplication>
#include <QTest>

namespace {

using admission_test::AdmissionFixture;

class StudentFindTest : public AdmissionFixture {
protected:
    void SetUp() override {
        AdmissionFixture::SetUp();
        const struct {
            const char *name, *admitNo, *date;
            int ext;
            const char* hesaru;
        } rows[] = {
            {"RAMESH", "0012/2012-13", "2012-06-01", 0, "\xB1"}, {"RAM", "0002/2014-15", "2012-06-02", 0, nullptr},
            {"D'SOUZA", "0003/2014-15", "2012-06-03", 0, "\xA1"}, {"ASHA", "0120/2010-11", "2010-06-01", 0, nullptr},
            {"RAMA", "0012/2012-13", "2012-06-01", 1, nullptr},   {"RAMU", "0001/2010-11", "2011-06-01", 0, nullptr},
        };
        for (const auto& r : rows)
            addStudent({{"Name", r.name}, {"AdmitNo", r.admitNo}, {"AdmitDate", r.date}, {"ext", r.ext},
                        {"Hesaru", r.hesaru ? QVariant(QString::fromLatin1(r.hesaru)) : QVariant()}});
    }
    QStringList listed(QComboBox* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
        return texts;
    }
    void enter(QLineEdit* box, const QString& text) {
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
    }
};

TEST(StudentSearchQueries, FourNameFormsAndTheAdmissionNumber) {
    const QString order = QStringLiteral(" ORDER BY Name");
    // A year's conditions are found through the index of admission dates.
    const db::Narrowing admitted = AdmittedIn(2012);
    ASSERT_FALSE(admitted.sql.isEmpty());
    const auto withYear = admission::NameSearchQuery(QStringLiteral(" RAM% "), 2012, 0, order);
    EXPECT_EQ(withYear.sql, QStringLiteral("SELECT * FROM Students WHERE Name LIKE ? AND Year(AdmitDate)=?") + admitted.sql +
                                QStringLiteral(" AND ext=? ORDER BY Name"));
    EXPECT_EQ(withYear.values, QVariantList({QStringLiteral("RAM%"), 2012}) + admitted.values + QVariantList{0});
    EXPECT_EQ(admission::NameSearchQuery(QStringLiteral("RAM%"), 0, 1, order).values, QVariantList({QStringLiteral("RAM%"), 1}));
    EXPECT_EQ(admission::NameSearchQuery(QStringLiteral("  "), 0, 1, order).sql, QStringLiteral("SELECT * FROM Students ORDER BY Name"));
    EXPECT_EQ(admission::NameSearchQuery(QString(), 2012, 1, order).values, QVariantList({1, 2012}) + admitted.values);
    EXPECT_FALSE(admission::AdmitNoSearchQuery(QStringLiteral("  "), 0, order));
    EXPECT_EQ(admission::AdmitNoSearchQuery(QStringLiteral(" 12 "), 1, order)->values, QVariantList({QStringLiteral("12"), 1}));
}

TEST_F(StudentFindTest, TheNameSearchByPatternYearAndRegister) {
    const struct {
        const char* tag;
        int ext;
        const char* pattern;
        QStringList found;
    } cases[] = {
        {"2012", 0, "RAM%", {"RAM", "RAMESH"}},
        {"", 0, "RAM%", {"RAM", "RAMESH", "RAMU"}},
        {"2012", 1, "ram%", {"RAMA"}},
        {"", 0, "ram", {"RAM"}},              // no wildcard: the name itself, in any letter case
        {"", 0, "RAM_", {"RAMU"}},            // one character
        {"2012", 0, "", {"D'SOUZA", "RAM", "RAMESH"}},
        {"", 0, "  ", {"ASHA", "D'SOUZA", "RAM", "RAMA", "RAMESH", "RAMU"}},  // both registers
        {"2012", 0, "d'souza", {"D'SOUZA"}},  // a quote is an ordinary character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        delete window_.data();
        app_.gExt = static_cast<float>(c.ext);
        openRegister();
        frmStudents& w = openWindow(QString::fromLatin1(c.tag));
        enter(w.txtEName, QString::fromLatin1(c.pattern));
        EXPECT_EQ(listed(w.lstEName), c.found);
        EXPECT_EQ(w.students().count(), c.found.size());
        EXPECT_EQ(w.txtEName->text(), c.found.first());
        EXPECT_EQ(w.students().position(), 1);
        EXPECT_EQ(w.mode(), 1);
        EXPECT_TRUE(prompts_.shown().isEmpty());
    }
    // The Kannada list holds those found with a Kannada name, pointing into the set.
    EXPECT_EQ(listed(window_->lstKName), QStringList({QString::fromLatin1("\xA1")}));
    EXPECT_EQ(window_->lstKName->itemData(0).toInt(), 0);
}

TEST_F(StudentFindTest, TheAdmissionNumberSearchCoversEveryYearOfTheRegister) {
    openRegister();
    frmStudents& w = openWindow();
    w.tabInfo->setCurrentIndex(4);
    enter(w.txtAdmitNo, QStringLiteral("12"));
    EXPECT_EQ(listed(w.lstEName), QStringList({"ASHA", "RAMESH"}));
    EXPECT_EQ(w.txtEName->text(), QStringLiteral("ASHA"));
    // An empty box keeps the set browsed.
    enter(w.txtAdmitNo, QStringLiteral("   "));
    EXPECT_EQ(w.students().count(), 2);
    EXPECT_TRUE(prompts_.shown().isEmpty());
    app_.gExt = 1;
    enter(w.txtAdmitNo, QStringLiteral("/2012"));
    EXPECT_EQ(listed(w.lstEName), QStringList({"RAMA"}));
}

TEST_F(StudentFindTest, NothingFoundClearsTheFormAndAFailureKeepsTheSet) {
    openRegister();
    frmStudents& w = openWindow();
    const int listedBefore = w.lstEName->count();
    enter(w.txtEName, QStringLiteral("ZZZ%"));
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("No such records found"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Admission Register"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Critical);
    EXPECT_EQ(w.txtEName->text(), QString());
    EXPECT_EQ(w.lblRecPos->text(), QStringLiteral("0/0"));
    EXPECT_EQ(w.mode(), 1);
    // The name lists keep their items, which now show nobody.
    EXPECT_EQ(w.lstEName->count(), listedBefore);
    emit w.lstEName->activated(1);
    emit w.lstKName->activated(0);
    EXPECT_EQ(w.txtEName->text(), QString());
    EXPECT_EQ(w.shownId(), 0);

    // A failed query keeps what was browsed, with its lists, after its message.
    enter(w.txtEName, QStringLiteral("RAM%"));
    db().exec(QStringLiteral("ALTER TABLE Students RENAME TO Students_away"));
    enter(w.txtEName, QStringLiteral("ASHA"));
    EXPECT_TRUE(prompts_.last().text.startsWith(QStringLiteral("<#7521>")));
    EXPECT_EQ(prompts_.last().text, QStringLiteral("<#7521>1"));  // SQLite's error
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Tarneva PU"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Exclamation);
    EXPECT_EQ(w.students().count(), 2);
    EXPECT_EQ(listed(w.lstEName), QStringList({"RAM", "RAMESH"}));
    db().exec(QStringLiteral("ALTER TABLE Students_away RENAME TO Students"));
    emit w.lstEName->activated(1);
    EXPECT_EQ(w.txtEName->text(), QStringLiteral("RAMESH"));
}

TEST_F(StudentFindTest, NoSearchOutsideBrowseModeAndPickingInBothLists) {
    openRegister();
    frmStudents& w = openWindow();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const int count = w.students().count();
    click(QStringLiteral("cmdEdit"));
    w.txtEName->setFocus();
    enter(w.txtEName, QStringLiteral("RAM%"));
    EXPECT_EQ(QApplication::focusWidget(), w.txtKName);
    w.tabInfo->setCurrentIndex(4);
    w.txtAdmitNo->setFocus();
    enter(w.txtAdmitNo, QStringLiteral("12"));
    EXPECT_EQ(QApplication::focusWidget(), w.dtpDateAdmit);
    EXPECT_EQ(w.students().count(), count);
    EXPECT_EQ(w.mode(), 3);
    click(QStringLiteral("cmdCancel"));

    // The Down arrow goes from the name box to the name list while browsing.
    w.txtEName->setFocus();
    QTest::keyClick(w.txtEName, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w.lstEName);

    // Picking: the English list in the set's order, the Kannada list by its key.
    enter(w.txtEName, QString());
    ASSERT_EQ(listed(w.lstEName), QStringList({"D'SOUZA", "RAM", "RAMESH"}));
    emit w.lstEName->activated(2);
    EXPECT_EQ(w.txtEName->text(), QStringLiteral("RAMESH"));
    EXPECT_EQ(w.lblRecPos->text(), QStringLiteral("3/3"));
    ASSERT_EQ(w.lstKName->count(), 2);
    emit w.lstKName->activated(0);  // "\xA1" sorts before "\xB1"
    EXPECT_EQ(w.txtEName->text(), QStringLiteral("D'SOUZA"));
}

}  // namespace
