// The admission window's lists: districts and taluks, languages and combinations, the choice of
// a combination, castes, the two name lists and the move to a student picked from them.

#include "AdmissionFixture.h"

#include "admission/AdmissionLists.h"
#include "platform/kannada/KannadaTyping.h"

namespace {

using admission::ListItem;
using admission_test::AdmissionFixture;

// Each item's text is paired with its data read as a 64-bit integer; items without data give 0,
// which is why the district lists compare with 0.
QVector<ListItem> itemsOf(QComboBox* list) {
    QVector<ListItem> items;
    for (int i = 0; i < list->count(); ++i) items.append({list->itemText(i), list->itemData(i).toLongLong()});
    return items;
}

class AdmissionListsTest : public AdmissionFixture {};

TEST_F(AdmissionListsTest, DistrictsTaluksLanguagesAndCombinations) {
    openRegister();
    frmStudents& w = openWindow();
    // The three district lists hold names only, sorted by name although IDs 2, 1, 3 were inserted
    // in that order.
    for (const char* name : {"lstDistrict", "lstPDistrict", "lstCDistrict"})
        EXPECT_EQ(itemsOf(child<QComboBox>(QString::fromLatin1(name))),
                  (QVector<ListItem>{{"Bangalore", 0}, {"Hassan", 0}, {"Mysore", 0}}))
            << name;
    // Taluks sort by name and carry their DistrictId as data.
    const QVector<ListItem> taluks{{"Arsikere", 2}, {"Hunsur", 3}, {"Sakleshpur", 2}};
    for (const char* name : {"lstTaluk", "lstPTaluk", "lstCTaluk"})
        EXPECT_EQ(itemsOf(child<QComboBox>(QString::fromLatin1(name))), taluks) << name;
    // Languages show as code, comma, two spaces, title, in code order with the ID as data; Physics
    // has Lang 1 and is left out.
    EXPECT_EQ(itemsOf(w.lstLang1), (QVector<ListItem>{{"01,  Kannada", 1}, {"02,  English", 2}, {"03,  Hindi", 3}}));
    EXPECT_EQ(itemsOf(w.lstLang2), itemsOf(w.lstLang1));
    // Combinations begin with None (data 0) and follow in SCH order, each carrying its SCH as
    // data.
    EXPECT_EQ(itemsOf(w.lstScheme), (QVector<ListItem>{{"None", 0},
                                                        {"11121314, Arts:- HEPS", 1},
                                                        {"31323334, Commerce:- BAEC", 2},
                                                        {"21222324, Science:- PCMB", 3}}));
    // Fee codes: "None", then those with a description, by code.
    EXPECT_EQ(itemsOf(w.lstFeeCode).size(), 3);
    // With code 3's empty description left out, the three items are None, General and Girls.
    EXPECT_EQ(w.lstFeeCode->itemText(1), QStringLiteral("General"));

    // Each selector of LoadTalukInfo fills only its own lists.
    db().exec(QStringLiteral("INSERT INTO native_taluk (eTaluk, DistrictId) VALUES ('Alur', 5)"));
    const struct {
        int selector;
        bool taluk, pTaluk, cTaluk;
    } cases[] = {{2, false, true, false}, {1, true, true, false}, {3, true, true, true}, {7, true, true, true}};
    for (const auto& c : cases) {
        w.LoadTalukInfo(c.selector);
        EXPECT_EQ(w.lstTaluk->count() == 4, c.taluk) << c.selector;
        EXPECT_EQ(w.lstPTaluk->count() == 4, c.pTaluk) << c.selector;
        EXPECT_EQ(w.lstCTaluk->count() == 4, c.cTaluk) << c.selector;
    }
    // Alur sorts first, so item 0 carries its district, 5.
    EXPECT_EQ(w.lstPTaluk->itemData(0).toInt(), 5);
    // With the table dropped the load fails, and exactly one prompt titled Entry is expected.
    db().exec(QStringLiteral("DROP TABLE native_taluk"));
    prompts_.clear();
    w.LoadTalukInfo(0);
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_TRUE(prompts_.last().text.startsWith(QStringLiteral("<#7525>")));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Entry"));
}

TEST_F(AdmissionListsTest, SelectSchemeByTheFirstEightCharacters) {
    const QStringList items = {QStringLiteral("None"), QStringLiteral("11121314, Arts:- HEPS"),
                               QStringLiteral("21222324, Science:- PCMB"), QStringLiteral("21222324, Science:- other")};
    const struct {
        const char* code;
        int index;
    } cases[] = {{"21222324", 2}, {"11121314", 1}, {"None", 0}, {"", -1}, {"99999999", -1}, {"2122", -1}, {"abcdefgh", -1}};
    for (const auto& c : cases) EXPECT_EQ(admission::SchemeIndex(items, QString::fromLatin1(c.code)), c.index) << c.code;
}

TEST_F(AdmissionListsTest, CastesMergedAcrossLetterCase) {
    openRegister();
    frmStudents& w = openWindow();
    w.lstCaste->addItem(QStringLiteral("Earlier"));
    w.LoadCasteList();  // no caste stored: the list keeps its items
    EXPECT_EQ(w.lstCaste->count(), 1);
    addStudent({{QStringLiteral("Caste"), QStringLiteral("LINGAYAT")}});
    addStudent({{QStringLiteral("Caste"), QStringLiteral("lingayat")}});
    addStudent({{QStringLiteral("Caste"), QStringLiteral("vokkaliga gowda")}});
    addStudent({{QStringLiteral("Caste"), QStringLiteral("")}});
    // LINGAYAT and lingayat merge into one item in proper case, and the empty caste adds none.
    w.LoadCasteList();
    EXPECT_EQ(itemsOf(w.lstCaste), (QVector<ListItem>{{"Lingayat", 0}, {"Vokkaliga Gowda", 0}}));
}

TEST_F(AdmissionListsTest, NameListsCarryPositionsAndKannadaOrderFollowsTheSort) {
    // Kannada names by their sort key: "\xC0" after "\xA0" after "A".
    addNamed(QStringLiteral("Asha"), QStringLiteral("2"), QString(QChar(0xC0)));
    addNamed(QStringLiteral("Bala"), QStringLiteral("3"));
    addNamed(QStringLiteral("Chetan"), QStringLiteral("1"), QString(QChar(0xA0)));
    // Bala has a Null Hesaru and Dev an empty one: lstKName keeps Dev's empty entry (position 3)
    // and leaves Bala out.
    addNamed(QStringLiteral("Dev"), QStringLiteral("4"), QStringLiteral(""));
    openRegister();
    frmStudents& w = openWindow();
    // Each item's data is the row's 0-based position in gRsStudent in name order.
    EXPECT_EQ(itemsOf(w.lstEName), (QVector<ListItem>{{"Asha", 0}, {"Bala", 1}, {"Chetan", 2}, {"Dev", 3}}));
    const QVector<ListItem> ascending{{"", 3}, {QString(QChar(0xA0)), 2}, {QString(QChar(0xC0)), 0}};
    EXPECT_EQ(itemsOf(w.lstKName), ascending);
    EXPECT_EQ(w.lstKName->font().family(), kannada::font().family());

    // REG is emptied first so the sort command takes the REG-unset path checked below.
    settings::setText(QStringLiteral("REG"), QString());
    w.mnuSortAdmit->trigger();  // REG unset: only the order clause, the checks and SORT change
    EXPECT_EQ(w.orderClause(), QStringLiteral(" ORDER BY AdmitNo"));
    EXPECT_EQ(settings::text(QStringLiteral("SORT")), QStringLiteral("AdmitNo"));
    EXPECT_TRUE(w.mnuSortAdmit->isChecked());
    EXPECT_FALSE(w.mnuSortName->isChecked());
    EXPECT_EQ(itemsOf(w.lstKName), ascending);
    // FillNameList rebuilds the Kannada list, now as Asha's, Chetan's, then Dev's entry, each
    // keeping its position data.
    w.FillNameList();
    EXPECT_EQ(itemsOf(w.lstKName), (QVector<ListItem>{ascending[2], ascending[1], ascending[0]}));

    // Picking a name shows that student.
    w.lstEName->setCurrentIndex(2);
    // activated is emitted by hand because setCurrentIndex alone does not emit it; this stands for
    // a user's pick.
    emit w.lstEName->activated(2);
    EXPECT_EQ(text(QStringLiteral("txtEName")), QStringLiteral("Chetan"));
    // lblRecPos counts from 1, so position 2 shows as 3 of 4.
    EXPECT_EQ(text(QStringLiteral("lblRecPos")), QStringLiteral("3/4"));
    // GotoStudent takes the same 0-based position the list items carry.
    w.GotoStudent(0);
    EXPECT_EQ(text(QStringLiteral("txtEName")), QStringLiteral("Asha"));
}

}  // namespace
