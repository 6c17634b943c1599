// The photo import: the numbers of file names, the opening choices, the source folder and its
// files, and runs by admission and by serial number in both registers with the overwrite rule,
// the log, the progress bar and failing copies.

#include "AdmissionFixture.h"

#include "admission/PhotoImport.h"
#include "admission/frmPhotoImport.h"
#include "WholeTexts.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>

namespace {

using admission_test::AdmissionFixture;

// Each case traces the parse of a file name: leading digits give the number, so leading zeros drop
// out ("0012.jpg" gives 12) and anything after the digits is ignored ("7 copy.jpg" gives 7). A
// name that does not start with a digit gives 0, and so does a sign or a leading space. Twenty
// nines are beyond qint64 and also give 0, so 0 stands for every name without a usable number.
TEST(PhotoImportNumbers, LeadingNumberOfAFileName) {
    const struct {
        const char* name;
        qint64 number;
    } cases[] = {
        {"12.jpg", 12}, {"0012.jpg", 12}, {"12abc.JPG", 12}, {"7 copy.jpg", 7},   {"abc.jpg", 0},
        {"0.jpg", 0},   {"000.jpg", 0},   {"-5.jpg", 0},      {" 5.jpg", 0},      {"99999999999999999999.jpg", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(admission::LeadingFileNumber(QString::fromLatin1(c.name)), c.number) << c.name;
}

// Each test gets an empty "camera" source folder and at most one open import form at a time, held
// in import_.
class PhotoImportTest : public AdmissionFixture {
protected:
    void SetUp() override {
        AdmissionFixture::SetUp();
        // Start-up adds the serial number to the register.
        if (!db().columnExists(QStringLiteral("Students"), QStringLiteral("slno")))
            db().exec(QStringLiteral("ALTER TABLE Students ADD COLUMN slno INTEGER"));
        source_ = folders_.root() + QStringLiteral("/camera");
        ASSERT_TRUE(QDir().mkpath(source_));
    }
    void TearDown() override {
        // import_ is a QPointer, so a form the test has already deleted reads as null here, and
        // deleting null does nothing.
        delete import_.data();
        AdmissionFixture::TearDown();
    }

    // ext picks the register a student belongs to: ext 0 is found with lstAdmReg index 0 and ext 1
    // with index 1 ("External Admission"). The name is "S" plus the admission number.
    qint32 student(const QString& admitNo, int slno, const QString& admitDate, int ext) {
        return addStudent({{QStringLiteral("Name"), QStringLiteral("S") + admitNo}, {QStringLiteral("AdmitNo"), admitNo},
                           {QStringLiteral("slno"), slno}, {QStringLiteral("AdmitDate"), admitDate},
                           {QStringLiteral("ext"), ext}});
    }
    // A small picture in the source folder; its colour tells the copies apart.
    QString photo(const QString& name, int shade = 0) {
        // The shade goes into the red channel, so pictures saved with different shades have
        // different bytes. The byte comparisons below rely on this to tell which source became
        // which target. The picture is saved as JPEG whatever the extension in its name.
        QImage image(30, 40, QImage::Format_RGB32);
        image.fill(QColor(shade, 100, 200));
        const QString path = source_ + u'/' + name;
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    }
    // targets lists only files, sorted by name, so a folder standing at a target path is not
    // counted.
    QString yearFolder(int year) { return folders_.dataFolder() + QStringLiteral("/Photo/") + QString::number(year); }
    QStringList targets(int year) { return QDir(yearFolder(year)).entryList(QDir::Files, QDir::Name); }
    // A file that cannot be opened reads as an empty array.
    static QByteArray bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Dir1Change points the new form at source_ without the folder picker, so the file list is
    // filled before the test chooses anything.
    frmPhotoImport& openImport() {
        import_ = new frmPhotoImport(app_);
        import_->Dir1Change(source_);
        return *import_;
    }
    // Runs an import with the choices (indexes of lstImport and lstAdmReg, -1 none) on year.
    QString run(int numbering, int registerIndex, const QString& year, bool overwrite) {
        frmPhotoImport& w = openImport();
        w.lstImport->setCurrentIndex(numbering);
        w.lstAdmReg->setCurrentIndex(registerIndex);
        w.lstAdmYear->setCurrentIndex(w.lstAdmYear->findText(year));
        w.chkOverWrite->setChecked(overwrite);
        w.cmdImport->click();
        return w.txtLog->toPlainText();
    }

    QString source_;
    QPointer<frmPhotoImport> import_;
};

// Admission years come from the students' admission dates. Duplicates collapse, and a student with
// no date adds no year. Only picture-named files are listed, sorted without regard to case. A file
// that is broken but named like a picture is still listed.
TEST_F(PhotoImportTest, OpensWithTheYearsNewestFirstAndListsTheFolder) {
    student(QStringLiteral("0001/2011-12"), 1, QStringLiteral("2011-06-01"), 0);
    student(QStringLiteral("0001/2012-13"), 1, QStringLiteral("2012-06-01"), 1);
    student(QStringLiteral("0002/2012-13"), 2, QStringLiteral("2012-06-02"), 0);
    addStudent({{QStringLiteral("Name"), QStringLiteral("Undated")}});
    photo(QStringLiteral("b.JPG"));
    photo(QStringLiteral("A.jpg"));
    photo(QStringLiteral("c.jpg"));
    QFile text(source_ + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("x");
    text.close();
    // A folder named like a picture must not appear in the list.
    ASSERT_TRUE(QDir().mkpath(source_ + QStringLiteral("/folder.jpg")));
    QFile broken(source_ + QStringLiteral("/d.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();

    // The form is built without Dir1Change, so the file label carries no count yet.
    import_ = new frmPhotoImport(app_);
    frmPhotoImport& w = *import_;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Import Student Photo"));
    EXPECT_EQ(w.lblFiles->text(), QStringLiteral("Total Files:"));
    // Three dated students give two years, because 2012 appears twice.
    EXPECT_EQ(w.lstAdmYear->count(), 2);
    EXPECT_EQ(w.lstAdmYear->itemText(0), QStringLiteral("2012"));
    EXPECT_EQ(w.lstAdmYear->itemText(1), QStringLiteral("2011"));
    EXPECT_EQ(w.lstAdmYear->currentIndex(), 0);
    for (QComboBox* list : {w.lstImport, w.lstAdmReg}) EXPECT_EQ(list->currentIndex(), -1) << list->objectName().toStdString();
    EXPECT_EQ(w.lstImport->itemText(1), QStringLiteral("Serial Number"));
    EXPECT_EQ(w.lstAdmReg->itemText(1), QStringLiteral("External Admission"));

    // The folder picker chooses the source.
    prompts_.setNextFolder(source_);
    // The first action on the folder field opens the folder prompt. The prompt returns source_,
    // and the list is filled from that folder.
    w.Dir1->actions().first()->trigger();
    EXPECT_EQ(prompts_.last().kind, testing_support::Shown::Kind::Folder);
    EXPECT_EQ(w.Dir1->text(), source_);
    QStringList listed;
    for (int i = 0; i < w.File1->count(); ++i) listed << w.File1->item(i)->text();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("A.jpg"), QStringLiteral("b.JPG"), QStringLiteral("c.jpg"), QStringLiteral("d.jpg")}));
    EXPECT_EQ(w.lblFiles->text(), QStringLiteral("Total Files: 4"));

    // A click previews the picture; a file that is not one shows nothing.
    w.show();
    QTest::mouseClick(w.File1->viewport(), Qt::LeftButton, {}, w.File1->visualItemRect(w.File1->item(0)).center());
    // Row 0 (A.jpg) decodes into a preview. Row 3 (d.jpg) holds text, so the preview is cleared
    // rather than left showing A.jpg.
    EXPECT_FALSE(w.Image1->pixmap().isNull());
    QTest::mouseClick(w.File1->viewport(), Qt::LeftButton, {}, w.File1->visualItemRect(w.File1->item(3)).center());
    EXPECT_TRUE(w.Image1->pixmap().isNull());
    EXPECT_EQ(testing_support::CutTexts(&w).join(u'\n').toStdString(), "");

    w.cmdHelp->click();
    EXPECT_EQ(prompts_.last().text,
              QStringLiteral("The selected photos are attached to the students admission register of selected year "));
    EXPECT_EQ(prompts_.last().title, ui::kAppTitle);
    EXPECT_EQ(prompts_.last().icon, ui::Icon::None);
    EXPECT_EQ(prompts_.last().buttons, ui::Buttons::Ok);
}

// Each file's leading number is looked up by admission number or by serial number, restricted to
// the chosen register and year. A log line reads number=>sid (matches). Files whose number is 0
// (abc.jpg, 0.jpg) get no log line but still count on the progress bar. Numbered files log in name
// order, so 0012 comes before 5, 77 and 9.
TEST_F(PhotoImportTest, MatchesByNumberingRegisterAndYear) {
    const qint32 regular12 = student(QStringLiteral("0012/2012-13"), 5, QStringLiteral("2012-06-01"), 0);
    const qint32 external12 = student(QStringLiteral("0012/2012-13"), 7, QStringLiteral("2012-06-02"), 1);
    student(QStringLiteral("0012/2011-12"), 5, QStringLiteral("2011-06-01"), 0);
    const qint32 firstNine = student(QStringLiteral("0030/2012-13"), 9, QStringLiteral("2012-06-03"), 0);
    const qint32 secondNine = student(QStringLiteral("0031/2012-13"), 9, QStringLiteral("2012-06-04"), 0);
    // A sid of its own, to show that the target is named by sid.
    db().exec(QStringLiteral("UPDATE Students SET sid=9001 WHERE ID=?"), {secondNine});
    db().exec(QStringLiteral("UPDATE Students SET sid=9000 WHERE ID=?"), {firstNine});
    const QString twelve = photo(QStringLiteral("0012.jpg"), 10);
    photo(QStringLiteral("5.jpg"), 50);
    photo(QStringLiteral("9.JPG"), 90);
    photo(QStringLiteral("77.jpg"), 70);
    photo(QStringLiteral("abc.jpg"));
    photo(QStringLiteral("0.jpg"));

    const struct {
        const char* name;
        int numbering, registerIndex;
        QString log;
        QStringList copied;
    } cases[] = {
        {"admission number, regular", 0, 0,
         QStringLiteral("12=>%1 (1)\n5=> (0)\n77=> (0)\n9=> (0)\n").arg(regular12), {QStringLiteral("%1.jpg").arg(regular12)}},
        {"admission number, external", 0, 1, QStringLiteral("12=>%1 (1)\n5=> (0)\n77=> (0)\n9=> (0)\n").arg(external12),
         {QStringLiteral("%1.jpg").arg(external12)}},
        {"nothing chosen: serial number, no register", -1, -1, QStringLiteral("12=> (0)\n5=> (0)\n77=> (0)\n9=> (0)\n"), {}},
        {"serial number, regular: the first of two by ID", 1, 0,
         QStringLiteral("12=> (0)\n5=>%1 (1)\n77=> (0)\n9=>9000 (2)\n").arg(regular12),
         {QStringLiteral("%1.jpg").arg(regular12), QStringLiteral("9000.jpg")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The photo folder is removed before each case, so targets shows only that case's copies.
        QDir(folders_.dataFolder() + QStringLiteral("/Photo")).removeRecursively();
        EXPECT_EQ(run(c.numbering, c.registerIndex, QStringLiteral("2012"), false), c.log);
        QStringList expected = c.copied;
        expected.sort();
        EXPECT_EQ(targets(2012), expected);
        // The progress bar: 0 to n, the last value n - 1.
        EXPECT_EQ(import_->prgBar->maximum(), 6);
        EXPECT_EQ(import_->prgBar->value(), 5);
        EXPECT_TRUE(prompts_.shown().isEmpty());
        // Each case opens a fresh form through run, so the previous one is deleted here.
        delete import_.data();
    }
    // After the loop, the 2012 folder holds the serial case's copies. The target extension is
    // lower case even though the source was 9.JPG.
    EXPECT_EQ(bytes(yearFolder(2012) + QStringLiteral("/9000.jpg")), bytes(source_ + QStringLiteral("/9.JPG")));
    EXPECT_EQ(bytes(yearFolder(2012) + QStringLiteral("/%1.jpg").arg(regular12)), bytes(source_ + QStringLiteral("/5.jpg")));
    // The other year finds its own student.
    EXPECT_EQ(run(0, 0, QStringLiteral("2011"), false), QStringLiteral("12=>%1 (1)\n5=> (0)\n77=> (0)\n9=> (0)\n").arg(regular12 + 2));
    EXPECT_EQ(bytes(yearFolder(2011) + QStringLiteral("/%1.jpg").arg(regular12 + 2)), bytes(twelve));
}

// The existing target has the old bytes and a capitalised extension. An unticked run still logs
// the match but leaves the file as it is. A ticked run writes the new bytes into that same name
// and makes no second lower-case file.
TEST_F(PhotoImportTest, OverwriteOnlyWhenTicked) {
    const qint32 id = student(QStringLiteral("0012/2012-13"), 1, QStringLiteral("2012-06-01"), 0);
    const QString fresh = photo(QStringLiteral("12.jpg"), 200);
    const QString old = photo(QStringLiteral("old.png"), 0);
    ASSERT_TRUE(QDir().mkpath(yearFolder(2012)));
    // The existing photo is spelt in capitals: it is the same file all the same.
    const QString existing = yearFolder(2012) + QStringLiteral("/%1.JPG").arg(id);
    ASSERT_TRUE(QFile::copy(old, existing));

    EXPECT_EQ(run(0, 0, QStringLiteral("2012"), false), QStringLiteral("12=>%1 (1)\n").arg(id));
    EXPECT_EQ(bytes(existing), bytes(old));
    delete import_.data();
    EXPECT_EQ(run(0, 0, QStringLiteral("2012"), true), QStringLiteral("12=>%1 (1)\n").arg(id));
    EXPECT_EQ(targets(2012), QStringList{QStringLiteral("%1.JPG").arg(id)});
    EXPECT_EQ(bytes(existing), bytes(fresh));
}

// Source and existing target are both readable and writable by everyone. After the run, the new
// copy and the replaced file both carry only owner read and write. The mask drops the user bits,
// which Qt reports alongside the owner bits for the current user.
TEST_F(PhotoImportTest, ImportedPhotosAreTheUsersAloneWhateverTheSourceMode) {
    const qint32 fresh = student(QStringLiteral("0001/2012-13"), 1, QStringLiteral("2012-06-01"), 0);
    const qint32 replaced = student(QStringLiteral("0002/2012-13"), 2, QStringLiteral("2012-06-02"), 0);
    // World-readable and writable sources (a memory stick), a new photo and one replacing another.
    const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                          QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    for (const char* name : {"1.jpg", "2.jpg"}) ASSERT_TRUE(QFile::setPermissions(photo(QString::fromLatin1(name)), open));
    ASSERT_TRUE(QDir().mkpath(yearFolder(2012)));
    const QString existing = yearFolder(2012) + QStringLiteral("/%1.jpg").arg(replaced);
    ASSERT_TRUE(QFile::copy(source_ + QStringLiteral("/2.jpg"), existing));
    ASSERT_TRUE(QFile::setPermissions(existing, open));
    run(0, 0, QStringLiteral("2012"), true);
    for (const qint32 id : {fresh, replaced}) {
        SCOPED_TRACE(id);
        const QString target = yearFolder(2012) + QStringLiteral("/%1.jpg").arg(id);
        ASSERT_TRUE(QFileInfo::exists(target));
        EXPECT_EQ(QFile::permissions(target) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

// The log still shows both matches, because matching and copying are counted apart. The second
// copy is made after the first fails, and one exclamation prompt reports the failure count.
TEST_F(PhotoImportTest, AFailingCopyIsCountedAndTheRunGoesOn) {
    const qint32 blocked = student(QStringLiteral("0001/2012-13"), 1, QStringLiteral("2012-06-01"), 0);
    const qint32 fine = student(QStringLiteral("0002/2012-13"), 2, QStringLiteral("2012-06-02"), 0);
    photo(QStringLiteral("1.jpg"));
    photo(QStringLiteral("2.jpg"));
    // A folder stands where the first photo would go.
    ASSERT_TRUE(QDir().mkpath(yearFolder(2012) + QStringLiteral("/%1.jpg").arg(blocked)));
    EXPECT_EQ(run(0, 0, QStringLiteral("2012"), true), QStringLiteral("1=>%1 (1)\n2=>%2 (1)\n").arg(blocked).arg(fine));
    EXPECT_TRUE(QFileInfo(yearFolder(2012) + QStringLiteral("/%1.jpg").arg(fine)).isFile());
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_TRUE(prompts_.last().text.startsWith(QStringLiteral("1 photo files could not be copied")));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Exclamation);

    // The year folder cannot be made (a file stands in its place): every copy fails, none is made.
    prompts_.clear();
    delete import_.data();
    student(QStringLiteral("0001/2013-14"), 1, QStringLiteral("2013-06-01"), 0);
    QFile blocker(yearFolder(2013));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Only the 2013 student (ID fine + 1) matches admission number 1. 0002/2012-13 is not a 2013
    // number, so 2 finds nobody. The one matched copy fails because a file stands where the year
    // folder should be, and the prompt counts it.
    EXPECT_EQ(run(0, 0, QStringLiteral("2013"), false), QStringLiteral("1=>%1 (1)\n2=> (0)\n").arg(fine + 1));
    EXPECT_TRUE(prompts_.last().text.startsWith(QStringLiteral("1 photo files could not be copied")));
}

// No admission year is listed because no student exists yet. Clicking Import then leaves the log
// as it was and the bar at its default maximum of 100.
TEST_F(PhotoImportTest, NothingToImportDoesNothing) {
    // No year listed.
    photo(QStringLiteral("1.jpg"));
    frmPhotoImport& w = openImport();
    w.txtLog->setPlainText(QStringLiteral("previous"));
    w.cmdImport->click();
    EXPECT_EQ(w.txtLog->toPlainText(), QStringLiteral("previous"));
    EXPECT_EQ(w.prgBar->maximum(), 100);
    delete import_.data();
    // An empty folder.
    student(QStringLiteral("0001/2012-13"), 1, QStringLiteral("2012-06-01"), 0);
    QFile::remove(source_ + QStringLiteral("/1.jpg"));
    frmPhotoImport& empty = openImport();
    EXPECT_EQ(empty.lblFiles->text(), QStringLiteral("Total Files: 0"));
    empty.txtLog->setPlainText(QStringLiteral("previous"));
    empty.cmdImport->click();
    EXPECT_EQ(empty.txtLog->toPlainText(), QStringLiteral("previous"));
    // With no files to copy, the year folder is never made and no prompt is shown.
    EXPECT_FALSE(QDir(yearFolder(2012)).exists());
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

}  // namespace
