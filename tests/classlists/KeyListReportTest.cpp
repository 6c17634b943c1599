// The key-list and address-label reports: the classes and the subject filter of a class, the
// selection formulas (each checked by the rows the engine lets through), the window driven
// offscreen with its photo and logo handlers, printer defaults, Show and Back, the main window's
// two captions on the one window, golden page models of the three templates and one PDF.
#include "ClassListFixture.h"

#include "../reports/GoldenReference.h"
#include "classlists/KeyListReports.h"
#include "classlists/frmRepKeyList.h"
#include "platform/report/Report.h"
#include "reports/ReportPane.h"
#include "reports/ReportSeams.h"
#include "shell/mdiMain.h"
#include "WholeTexts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>

using classlists_test::ClassListTest;
using classlists_test::kScience;
using classlists_test::NewStudent;
using namespace classlists;

namespace keylist_report_test {

// Fixture that joins the class-list database with window helpers (child, choose) for
// frmRepKeyList, and prepares the templates, photos, logo and dialog hooks the reports read.
class KeyListReportTest : public ClassListTest, protected testing_support::WindowControls<frmRepKeyList> {
protected:
    void SetUp() override {
        ClassListTest::SetUp();
        // Photos are looked up as <photo folder>/<admission year>/<student id>.JPG, as the files
        // made below show.
        app_.gPhotoFolder = folders_.dataFolder() + QStringLiteral("/Photo");
        app_.gCollegeName = QStringLiteral("Government PU College");
        app_.gCollegeAddress = QStringLiteral("Station Road, Tarikere");
        // The templates are copied from the built program folder into this test's own program
        // folder, so a test can delete one without touching the build.
        const QString built = testing_support::builtProgramFolder();
        const QString reportsFolder = folders_.programFolder() + QStringLiteral("/Reports.pua");
        QDir().mkpath(reportsFolder);
        for (const QString& f : QDir(built + QStringLiteral("/Reports.pua")).entryList(QDir::Files))
            QFile::copy(built + QStringLiteral("/Reports.pua/") + f, reportsFolder + u'/' + f);
        // The logo the report headers read; blue makes it tell apart from the red student photo.
        saveImage(folders_.dataFolder() + QStringLiteral("/LOGO.JPG"), Qt::blue);
        // Both dialogs are replaced by hooks that return false, so printing and page setup never
        // block; one test swaps in its own page-setup hook.
        reports::seams().printDialog = [](QPrinter&, QWidget*) { return false; };
        reports::seams().pageSetupDialog = [](QPrinter&, QWidget*) { return false; };
        college();
    }
    void TearDown() override {
        // The window goes first and deferred deletes are flushed while the seams and database
        // still exist; only then are the seams reset and the base torn down.
        delete window_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        reports::resetSeams();
        ClassListTest::TearDown();
    }
    static void saveImage(const QString& path, Qt::GlobalColor color) {
        QDir().mkpath(QFileInfo(path).path());
        QImage image(QSize(60, 80), QImage::Format_RGB32);
        image.fill(color);
        // ASSERT works here because the function returns void; a failed save ends the test.
        ASSERT_TRUE(image.save(path, "JPG"));
    }
    qint32 student(const QString& name, const QString& comb, const QString& lang, const QVariant& extra,
                   const QString& caste, const QString& category, int ext = 0) {
        NewStudent s;
        s.name = name;
        s.comb = comb;
        s.ext = ext;
        const qint32 sid = admit(s);
        // Every student gets the same birth date and district; the house number in the address is
        // the student id, which keeps each address line distinct.
        db().exec(QStringLiteral("UPDATE Students SET Lang=?, Extra=?, Caste=?, Category=?, DOB='2000-05-06', "
                                 "pAdd=?, pTaluk='Tarikere', pDist='Chikmagalur', pPin='577228', pPhone='9480000000' WHERE sid=?"),
                  {lang, extra, caste, category, QStringLiteral("House %1, Main Road").arg(sid), sid});
        return sid;
    }
    // Science, 2016-17, class 1-A: Asha (NCC, SC), Bhim (supplementary, "None", a caste with a
    // quote), Chitra (dropped), Dev (left, no admission date); Esha of the external register in 1-B.
    void college() {
        asha = student(QStringLiteral("Asha"), QStringLiteral("21222324"), QStringLiteral("0102"), QStringLiteral("NCC"),
                       QStringLiteral("Brahmin"), QStringLiteral("SC"));
        bhim = student(QStringLiteral("Bhim"), QStringLiteral("28292630"), QStringLiteral("0103"), QStringLiteral("None"),
                       QStringLiteral("O'Neil"), QStringLiteral("General"));
        chitra = student(QStringLiteral("Chitra"), QStringLiteral("22212425"), QStringLiteral("0201"), QVariant(),
                         QStringLiteral("Brahmin"), QStringLiteral("IIA"));
        dev = student(QStringLiteral("Dev"), QStringLiteral("21222399"), QStringLiteral("0102"), QVariant(),
                      QStringLiteral("Gowda"), QStringLiteral("IIIA"));
        esha = student(QStringLiteral("Esha"), QStringLiteral("21222324"), QStringLiteral("0102"), QVariant(),
                       QStringLiteral("Gowda"), QStringLiteral("SC"), 1);
        // With no admission date, Dev's photo year cannot be found, which brings up the photo
        // message in the Show test.
        db().exec(QStringLiteral("UPDATE Students SET AdmitDate=NULL WHERE sid=?"), {dev});
        place(asha, QStringLiteral("1-A"), 1);
        place(bhim, QStringLiteral("1-A"), 2, QStringLiteral("2016-17"), QStringLiteral("S2016-17"));
        place(chitra, QStringLiteral("1-A"), 3, QStringLiteral("2016-17"), QStringLiteral("DROPED"));
        place(dev, QStringLiteral("1-A"), 4, QStringLiteral("2016-17"), QStringLiteral("Left on 01-Jan-17"));
        place(esha, QStringLiteral("1-B"), 1);
        // Only Asha has a photo, filed under her admission year 2016.
        saveImage(app_.gPhotoFolder + QStringLiteral("/2016/%1.JPG").arg(asha), Qt::red);
    }
    // The students the formula selects from the template's rows.
    QVector<qint32> selected(const QString& templateName, const QString& formula) {
        report::Report r = report::Report::open(templateName, folders_.programFolder());
        r.setParameter(QStringLiteral("AccYear"), app_.gAcademicYear);
        r.setSelectionFormula(formula);
        const report::RecordTable t = r.select(r.fetch(db()));
        const int column = t.indexOf(QStringLiteral("StudentID"));
        QVector<qint32> ids;
        for (const QVariantList& row : t.rows) ids << row[column].toInt();
        return ids;
    }
    KeyListSelection classOneA() {
        KeyListSelection s;
        s.course = kScience;
        s.classCode = QStringLiteral("1-A");
        s.academicYear = QStringLiteral("2016-17");
        return s;
    }
    // The caption chooses which report the window shows: "Key List" here, "Address Labels" later.
    frmRepKeyList& open(const QString& caption = QStringLiteral("Key List")) {
        window_ = new frmRepKeyList(app_);
        window_->setWindowTitle(caption);
        window_->show();
        return *window_;
    }
    QStringList items(const char* list) { return classlists_test::ListItems(window_, list); }
    // Choosing the register and then the course is enough: 1-A is the only class and is chosen by
    // itself, as the load test checks.
    void chooseClassOneA() {
        choose("lstRegister", QStringLiteral("Regular Admission"));
        choose("lstCourse", QStringLiteral("Science"));
    }
    const report::PageModel& pages() { return window_->pane()->pages(); }
    // Lists the picture file of each item of the named object across every page, writing "(empty)"
    // for an item without a file.
    QStringList pictures(const QString& object) {
        QStringList files;
        for (const report::Page& p : pages().pages)
            for (const report::PageItem& i : p.items)
                if (i.kind == report::PageItem::Kind::Picture && i.object == object)
                    files << (i.pictureFile.isEmpty() ? QStringLiteral("(empty)") : QFileInfo(i.pictureFile).fileName());
        return files;
    }

    qint32 asha = 0, bhim = 0, chitra = 0, dev = 0, esha = 0;
};

TEST_F(KeyListReportTest, ClassesSubjectsAndTheClassParameter) {
    // Register -1 means none chosen; 0 is regular, 1 external; a year with no key-list rows gives
    // no class.
    EXPECT_EQ(ReportClasses(db(), kScience, -1, QStringLiteral("2016-17")), QStringList()) << "no register chosen";
    EXPECT_EQ(ReportClasses(db(), kScience, 0, QStringLiteral("2016-17")), (QStringList{QStringLiteral("1-A")}));
    EXPECT_EQ(ReportClasses(db(), kScience, 1, QStringLiteral("2016-17")), (QStringList{QStringLiteral("1-B")}));
    EXPECT_EQ(ReportClasses(db(), kScience, 0, QStringLiteral("2015-16")), QStringList());

    // Languages, then core subjects, each in ascending order and once; code 99 has no subject.
    QStringList texts;
    QVector<SubjectKind> kinds;
    // Languages come from the two-digit pairs of Lang (0102, 0103, 0201 give 01, 02, 03); core
    // subjects come from the pairs of each combination (21 22 23 24, 28 29 26 30, 22 21 24 25, 21
    // 22 23 99), sorted and deduplicated; 99 has no subject and is left out. Dropped Chitra still
    // adds 25.
    for (const SubjectItem& i : SubjectFilterItems(db(), kScience, QStringLiteral("1-A"), QStringLiteral("2016-17"))) {
        texts << i.text;
        kinds << i.kind;
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("01, English"), QStringLiteral("02, Kannada"), QStringLiteral("03, Hindi"),
                                  QStringLiteral("21, Business Studies"), QStringLiteral("22, Accountancy"),
                                  QStringLiteral("23, Statistics"), QStringLiteral("24, Basic Mathematics"),
                                  QStringLiteral("25, Home Science"), QStringLiteral("26, Geology"),
                                  QStringLiteral("28, Mathematics"), QStringLiteral("29, Physics"),
                                  QStringLiteral("30, Chemistry")}));
    EXPECT_EQ(kinds.count(SubjectKind::Language), 3);
    EXPECT_EQ(kinds.mid(3), QVector<SubjectKind>(9, SubjectKind::Core));

    // A class beginning with "1" gives First PUC; any other, the empty class included, gives
    // Second PUC.
    const struct {
        const char* cls;
        const char* expected;
    } classes[] = {{"1", "First PUC - Science"}, {"1-A", "First PUC - Science"}, {"2-C", "Second PUC - Science"}, {"", "Second PUC - Science"}};
    for (const auto& c : classes)
        EXPECT_EQ(ClassParameter(QString::fromLatin1(c.cls), QStringLiteral("Science")), QString::fromLatin1(c.expected)) << c.cls;
}

TEST_F(KeyListReportTest, FormulasSelectTheirRows) {
    KeyListSelection plain = classOneA();
    plain.academicYear = QStringLiteral("2012-13");
    // With kScience the course appears as Core=3; DROPED is excluded unless a narrower status is
    // chosen.
    EXPECT_EQ(KeyListFormula(plain), QStringLiteral("{Students.Core}=3 AND {KeyList.cclass}='1-A' AND "
                                                    "{KeyList.AcYear}='2012-13' AND {KeyList.Status}<>'DROPED'"));
    // Builds a copy of classOneA with one change applied, so each case differs from the plain
    // selection in one field only.
    const auto with = [this](auto change) {
        KeyListSelection s = classOneA();
        change(s);
        return s;
    };
    const struct {
        const char* what;
        KeyListSelection selection;
        QVector<qint32> expected;
    } keyLists[] = {
        {"every status but DROPED", classOneA(), {asha, bhim, dev}},
        {"supplementary candidates", with([](KeyListSelection& s) { s.supply = true; }), {bhim}},
        {"a language at either end", with([](KeyListSelection& s) {
             s.subjectKind = SubjectKind::Language;
             s.subjectText = QStringLiteral("03, Hindi");
         }), {bhim}},
        {"a core subject in the second place", with([](KeyListSelection& s) {
             s.subjectKind = SubjectKind::Core;
             s.subjectText = QStringLiteral("22, Accountancy");
         }), {asha, dev}},
        {"a core subject in the third place", with([](KeyListSelection& s) {
             s.subjectKind = SubjectKind::Core;
             s.subjectText = QStringLiteral("26, Geology");
         }), {bhim}},
        {"a core subject in the fourth place", with([](KeyListSelection& s) {
             s.subjectKind = SubjectKind::Core;
             s.subjectText = QStringLiteral("99, None such");
         }), {dev}},
        {"the activity None", with([](KeyListSelection& s) { s.extra = QStringLiteral("None"); }), {bhim}},
        {"a caste holding a quote", with([](KeyListSelection& s) { s.caste = QStringLiteral("O'Neil"); }), {bhim}},
        {"a caste", with([](KeyListSelection& s) { s.caste = QStringLiteral("Brahmin"); }), {asha}},
        {"a category", with([](KeyListSelection& s) { s.category = QStringLiteral("SC"); }), {asha}},
        {"a quote that would end the text", with([](KeyListSelection& s) { s.caste = QStringLiteral("x' OR '1'='1"); }), {}},
    };
    // Each formula is checked by the rows the engine selects, not only by its text.
    for (const auto& c : keyLists) EXPECT_EQ(selected(QStringLiteral("Keylist.rpt"), KeyListFormula(c.selection)), c.expected) << c.what;
    // Index 7 is the O'Neil case; the quote is doubled inside the formula string.
    EXPECT_TRUE(KeyListFormula(keyLists[7].selection).endsWith(QStringLiteral("{Students.Caste}='O''Neil'")));

    // The labels: no status; the activity only when one other than "-" and "None" is chosen.
    const struct {
        const char* listText;
        QVector<qint32> expected;
    } labels[] = {{"-", {asha, bhim, chitra, dev}}, {"None", {asha, bhim, chitra, dev}}, {"NCC", {asha}},
                  {"", {asha, bhim, chitra, dev}}};
    for (const auto& c : labels)
        EXPECT_EQ(selected(QStringLiteral("AddressLabel.rpt"), AddressLabelFormula(classOneA(), QString::fromLatin1(c.listText))),
                  c.expected)
            << c.listText;
    KeyListSelection language = classOneA();
    language.subjectKind = SubjectKind::Language;
    language.subjectText = QStringLiteral("02, Kannada");
    // With a language the clause comes first, then course, activity, class and year.
    EXPECT_EQ(AddressLabelFormula(language, QStringLiteral("NCC")),
              QStringLiteral("({Students.Lang} Like '02*' OR {Students.Lang} Like '*02') AND {Students.Core}=3 AND "
                             "{Students.Extra}='NCC' AND {KeyList.cclass}='1-A' AND {KeyList.AcYear}='2016-17'"));
    // Lang beginning or ending in 02: Asha and Dev (0102), Chitra (0201); Bhim's 0103 has no 02.
    EXPECT_EQ(selected(QStringLiteral("AddressLabel.rpt"), AddressLabelFormula(language, QStringLiteral("-"))),
              (QVector<qint32>{asha, chitra, dev}));
}

TEST_F(KeyListReportTest, LoadCourseRegisterAndTheSubjectFilter) {
    // On load nothing is chosen yet; the activity list shows "-" and the stored activities, and
    // the caste list shows "None" and the stored castes.
    open();
    EXPECT_EQ(child<QComboBox>("lstRegister")->currentIndex(), -1);
    EXPECT_EQ(child<QComboBox>("lstCourse")->currentIndex(), -1);
    EXPECT_EQ(items("lstExtra"), (QStringList{QStringLiteral("-"), QStringLiteral("NCC"), QStringLiteral("None")}));
    EXPECT_EQ(child<QComboBox>("lstExtra")->currentText(), QStringLiteral("-"));
    EXPECT_TRUE(child<QComboBox>("lstExtra")->isEnabled());
    EXPECT_EQ(items("lstCaste"), (QStringList{QStringLiteral("None"), QStringLiteral("Brahmin"), QStringLiteral("Gowda"),
                                              QStringLiteral("O'Neil")}));
    EXPECT_EQ(child<QComboBox>("lstCaste")->currentIndex(), -1);
    EXPECT_EQ(child<QComboBox>("lstCategory")->count(), 9);
    EXPECT_EQ(child<QComboBox>("lstCategory")->currentIndex(), -1);
    EXPECT_FALSE(child<QCheckBox>("chkPhoto")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>("chkPH")->isEnabled());
    // Settings and Export stay off until a report has been shown.
    EXPECT_FALSE(child<QAction>("mnuSettings")->isEnabled());
    EXPECT_FALSE(child<QAction>("mnuExport")->isEnabled());
    EXPECT_EQ(testing_support::CutTexts(window_), QStringList());
    // A course without a register lists no class, and Show does nothing.
    choose("lstCourse", QStringLiteral("Science"));
    EXPECT_EQ(child<QComboBox>("lstClass")->count(), 0);
    child<QPushButton>("cmdShow")->click();
    EXPECT_FALSE(window_->reportShown());
    choose("lstRegister", QStringLiteral("External Admission"));
    EXPECT_EQ(items("lstClass"), (QStringList{QStringLiteral("1-B")}));
    choose("lstRegister", QStringLiteral("Regular Admission"));
    EXPECT_EQ(child<QComboBox>("lstClass")->currentText(), QStringLiteral("1-A"));
    EXPECT_EQ(child<QComboBox>("lstScheme")->currentText(), QStringLiteral("All"));
    // "All" plus the twelve subjects of 1-A.
    EXPECT_EQ(child<QComboBox>("lstScheme")->count(), 13);
    EXPECT_EQ(child<QComboBox>("lstScheme")->toolTip(), QStringLiteral("Subject Combinations"));
    // Another class keeps the subjects of the class chosen with the course or register.
    const qint32 other = student(QStringLiteral("Farid"), QStringLiteral("31323334"), QStringLiteral("0714"), QVariant(),
                                 QStringLiteral("Gowda"), QStringLiteral("SC"));
    place(other, QStringLiteral("1-C"), 1);
    choose("lstRegister", QStringLiteral("External Admission"));
    choose("lstRegister", QStringLiteral("Regular Admission"));
    const QStringList subjects = items("lstScheme");
    ASSERT_EQ(items("lstClass"), (QStringList{QStringLiteral("1-A"), QStringLiteral("1-C")}));
    choose("lstClass", QStringLiteral("1-C"));
    // Choosing another class keeps the subject list built for the class chosen with the register,
    // so Tamil of 1-C is not offered.
    EXPECT_EQ(items("lstScheme"), subjects);
    EXPECT_FALSE(subjects.contains(QStringLiteral("07, Tamil")));
    choose("lstClass", QStringLiteral("1-A"));
    // Address enables Photo; clearing it disables Photo and keeps its tick.
    child<QCheckBox>("chkAddress")->setChecked(true);
    EXPECT_TRUE(child<QCheckBox>("chkPhoto")->isEnabled());
    child<QCheckBox>("chkPhoto")->setChecked(true);
    child<QCheckBox>("chkAddress")->setChecked(false);
    EXPECT_FALSE(child<QCheckBox>("chkPhoto")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>("chkPhoto")->isChecked());

    // With no activity stored, the activity list is disabled with nothing chosen.
    delete window_.data();
    db().exec(QStringLiteral("UPDATE Students SET Extra=NULL"));
    open();
    EXPECT_FALSE(child<QComboBox>("lstExtra")->isEnabled());
    EXPECT_EQ(child<QComboBox>("lstExtra")->currentIndex(), -1);
}

TEST_F(KeyListReportTest, ShowTheKeyListWithPhotosAndBack) {
    open();
    chooseClassOneA();
    child<QCheckBox>("chkAddress")->setChecked(true);
    child<QCheckBox>("chkPhoto")->setChecked(true);
    child<QPushButton>("cmdShow")->click();
    ASSERT_TRUE(window_->reportShown());
    EXPECT_EQ(child<QPushButton>("cmdShow")->text(), QStringLiteral("Back"));
    EXPECT_TRUE(window_->pane()->isVisible());
    EXPECT_EQ(window_->pane()->statusText(), QString());
    // Address ticked selects the address template.
    EXPECT_EQ(app_.gReportName, QStringLiteral("KeyListAddress.rpt"));
    // Three records: Chitra is dropped.
    EXPECT_EQ(pages().records, 3);
    const QStringList texts = pages().texts(0);
    for (const char* expected : {"Government PU College", "Station Road, Tarikere", "PU77", "2016-17", "First PUC - Science",
                                 "All", "Asha", "Bhim", "Dev"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(expected))) << expected;
    EXPECT_FALSE(texts.contains(QStringLiteral("Chitra"))) << "dropped";
    // Asha's photo; Bhim has none (no message); Dev has no admission date: the message, once.
    EXPECT_EQ(pictures(QStringLiteral("StdPhoto")),
              (QStringList{QStringLiteral("%1.JPG").arg(asha), QStringLiteral("(empty)"), QStringLiteral("(empty)")}));
    EXPECT_EQ(pictures(QStringLiteral("LOGO")), (QStringList{QStringLiteral("LOGO.JPG")}));
    // Bhim's missing photo file brings no message; Dev's missing admission date brings one.
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("<#7515>Error Loading fields"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Student Photo"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
    EXPECT_TRUE(child<QAction>("mnuSettings")->isEnabled());

    // The same button now reads Back and returns to the choices.
    child<QPushButton>("cmdShow")->click();
    EXPECT_FALSE(window_->reportShown());
    EXPECT_EQ(child<QPushButton>("cmdShow")->text(), QStringLiteral("Show"));
    EXPECT_FALSE(window_->pane()->isVisible());
    EXPECT_EQ(child<QComboBox>("lstClass")->currentText(), QStringLiteral("1-A")) << "the choices stay";
    EXPECT_TRUE(child<QAction>("mnuExport")->isEnabled()) << "the report opened last stays";

    // A photo filed under another year than the stored admission date's is not found.
    ASSERT_TRUE(QDir().mkpath(app_.gPhotoFolder + QStringLiteral("/2015")));
    // Bhim's photo is filed under 2015 while his admission year is 2016, so it is not found.
    ASSERT_TRUE(QFile::copy(app_.gPhotoFolder + QStringLiteral("/2016/%1.JPG").arg(asha),
                            app_.gPhotoFolder + QStringLiteral("/2015/%1.jpg").arg(bhim)));
    prompts_.clear();
    child<QPushButton>("cmdShow")->click();
    EXPECT_EQ(pictures(QStringLiteral("StdPhoto"))[1], QStringLiteral("(empty)"));
    child<QPushButton>("cmdShow")->click();

    // Without Photo nothing reads the photos; a photo that cannot be read is told.
    prompts_.clear();
    // A file that is not a picture, in the place where Bhim's photo is looked for.
    QFile broken(app_.gPhotoFolder + QStringLiteral("/2016/%1.jpg").arg(bhim));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    child<QCheckBox>("chkAddress")->setChecked(true);
    child<QCheckBox>("chkPhoto")->setChecked(false);
    child<QPushButton>("cmdShow")->click();
    EXPECT_EQ(pictures(QStringLiteral("StdPhoto")),
              (QStringList{QStringLiteral("(empty)"), QStringLiteral("(empty)"), QStringLiteral("(empty)")}));
    // With Photo unticked no photo is read, so neither the broken file nor Dev's date brings a
    // message.
    EXPECT_TRUE(prompts_.shown().isEmpty());
    child<QPushButton>("cmdShow")->click();
    child<QCheckBox>("chkPhoto")->setChecked(true);
    child<QPushButton>("cmdShow")->click();
    // With Photo ticked, Bhim's unreadable file and Dev's missing date bring one message each.
    EXPECT_EQ(prompts_.messageTexts(),
              (QStringList{QStringLiteral("<#7515>Error Loading fields"), QStringLiteral("<#7515>Error Loading fields")}));

    // A missing logo is told once for each page header.
    child<QPushButton>("cmdShow")->click();
    prompts_.clear();
    ASSERT_TRUE(QFile::remove(folders_.dataFolder() + QStringLiteral("/LOGO.JPG")));
    child<QCheckBox>("chkPhoto")->setChecked(false);
    child<QPushButton>("cmdShow")->click();
    // One message per page, since each page header asks for the logo.
    EXPECT_EQ(prompts_.messageTexts(), QStringList(pages().pageCount(), QStringLiteral("<#7528>")));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Report"));
    EXPECT_EQ(pictures(QStringLiteral("LOGO")), (QStringList{QStringLiteral("(empty)")}));
}

TEST_F(KeyListReportTest, FiltersParametersAndAFailingTemplate) {
    open();
    chooseClassOneA();
    // Hindi plus the O'Neil caste narrows the list to Bhim, and without Address the plain template
    // is used.
    choose("lstScheme", QStringLiteral("03, Hindi"));
    choose("lstCaste", QStringLiteral("O'Neil"));
    child<QPushButton>("cmdShow")->click();
    ASSERT_TRUE(window_->reportShown());
    EXPECT_EQ(app_.gReportName, QStringLiteral("Keylist.rpt"));
    EXPECT_EQ(pages().records, 1);
    EXPECT_TRUE(pages().texts(0).contains(QStringLiteral("03, Hindi"))) << "the Comb parameter";
    EXPECT_TRUE(pages().texts(0).contains(QStringLiteral("Bhim")));
    child<QPushButton>("cmdShow")->click();

    // A template that does not open: the engine's message, and the choices stay.
    ASSERT_TRUE(QFile::remove(folders_.programFolder() + QStringLiteral("/Reports.pua/Keylist.rpt")));
    prompts_.clear();
    child<QPushButton>("cmdShow")->click();
    EXPECT_FALSE(window_->reportShown());
    EXPECT_EQ(child<QPushButton>("cmdShow")->text(), QStringLiteral("Show"));
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_TRUE(prompts_.last().text.contains(QStringLiteral("Keylist.rpt"))) << prompts_.last().text.toStdString();
}

TEST_F(KeyListReportTest, PrinterDefaultsAreSavedUnderTheTemplate) {
    open();
    chooseClassOneA();
    child<QPushButton>("cmdShow")->click();
    // The hook accepts the dialog with landscape set, as if the user had chosen it.
    reports::seams().pageSetupDialog = [](QPrinter& p, QWidget*) {
        p.setPageOrientation(QPageLayout::Landscape);
        return true;
    };
    child<QAction>("mnuSettings")->trigger();
    // Landscape is stored under the template's name as code 2.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT por FROM prndef WHERE rpt='Keylist.rpt'")).toInt(), 2);
    EXPECT_GT(pages().pageSize.width(), pages().pageSize.height()) << "laid out again";
    // The next opening applies them.
    child<QPushButton>("cmdShow")->click();
    child<QPushButton>("cmdShow")->click();
    EXPECT_EQ(window_->opening().report()->printerCodes().orientation, 2);
}

TEST_F(KeyListReportTest, TheMainWindowSwitchesTheOneWindowBetweenItsCaptions) {
    // Registers the window factory under the name both menu items open.
    mainWindowServices().windows.insert(QStringLiteral("frmRepKeyList"),
                                        [](AppState& state, QWidget* parent) { return MakeRepKeyListWindow(state, parent); });
    mdiMain main(app_);
    // The window lives on the stack, so closing must not delete it.
    main.setAttribute(Qt::WA_DeleteOnClose, false);
    main.show();
    QAction* keyList = main.item(QStringLiteral("mnuRepKeyList"));
    QAction* labels = main.item(QStringLiteral("mnuRepAddressLabel"));
    ASSERT_TRUE(keyList->isEnabled());
    labels->trigger();
    window_ = main.findChild<frmRepKeyList*>(QStringLiteral("frmRepKeyList"));
    ASSERT_TRUE(window_);
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Address Labels"));
    EXPECT_FALSE(child<QCheckBox>("chkAddress")->isVisible());
    EXPECT_FALSE(child<QCheckBox>("chkPhoto")->isVisible());
    chooseClassOneA();
    child<QPushButton>("cmdShow")->click();
    EXPECT_EQ(app_.gReportName, QStringLiteral("AddressLabel.rpt"));
    // Four records: labels keep dropped Chitra.
    EXPECT_EQ(pages().records, 4);
    child<QPushButton>("cmdShow")->click();
    // Key List on the open window: Address comes back, Photo stays hidden until the next load.
    keyList->trigger();
    // The Key List item reuses the open window and only changes its caption and controls.
    EXPECT_EQ(main.findChild<frmRepKeyList*>(QStringLiteral("frmRepKeyList")), window_.data());
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Key List"));
    EXPECT_TRUE(child<QCheckBox>("chkAddress")->isVisible());
    EXPECT_FALSE(child<QCheckBox>("chkPhoto")->isVisible());
    child<QPushButton>("cmdShow")->click();
    EXPECT_EQ(app_.gReportName, QStringLiteral("Keylist.rpt"));
    // Closed and opened again, the design state is back.
    child<QPushButton>("cmdClose")->click();
    // Closing queues a deferred delete; flushing it makes the QPointer null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull());
    keyList->trigger();
    window_ = main.findChild<frmRepKeyList*>(QStringLiteral("frmRepKeyList"));
    ASSERT_TRUE(window_);
    EXPECT_TRUE(child<QCheckBox>("chkPhoto")->isVisible());
}

TEST_F(KeyListReportTest, GoldenPagesOfTheThreeTemplatesAndOnePdf) {
    open();
    chooseClassOneA();
    // Photo is enabled by hand without Address, so the plain template is laid out with photos
    // turned on.
    child<QCheckBox>("chkPhoto")->setEnabled(true);
    child<QCheckBox>("chkPhoto")->setChecked(true);
    child<QPushButton>("cmdShow")->click();
    golden_test::compareWithReference(QStringLiteral("Keylist"), pages());
    child<QPushButton>("cmdShow")->click();
    child<QCheckBox>("chkAddress")->setChecked(true);
    child<QPushButton>("cmdShow")->click();
    golden_test::compareWithReference(QStringLiteral("KeyListAddress"), pages());

    // The engine's PDF, read back as text.
    const QString pdf = folders_.root() + QStringLiteral("/keylist.pdf");
    // The file dialog answer is set in advance so the export writes to this path.
    prompts_.setNextFileName(pdf);
    child<QAction>("mnuExport")->trigger();
    QProcess p;
    // The PDF is turned into text in layout mode, written to stdout, and waited for up to 30
    // seconds.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* expected : {"KEY LIST WITH ADDRESSES", "Asha", "House", "577228", "First PUC - Science"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected;
    child<QPushButton>("cmdShow")->click();

    // The caption alone switches the report, so Show now lays out the labels.
    window_->setWindowTitle(QStringLiteral("Address Labels"));
    child<QPushButton>("cmdShow")->click();
    golden_test::compareWithReference(QStringLiteral("AddressLabel"), pages());
}

}  // namespace keylist_report_test
