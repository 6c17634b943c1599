// The admission window's picture menu: when it opens (by mode and button, the save of a new
// student first), attaching a photo or signature into the year folder of the stored admission
// date, replacing, bitmaps, cancelling and failures, removing, and the instruction.

#include "AdmissionFixture.h"

#include "platform/ui/DateBox.h"

#include "PictureChecks.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>

namespace {

using admission_test::AdmissionFixture;
using testing_support::Shown;

class StudentPhotosTest : public AdmissionFixture {
protected:
    void SetUp() override {
        AdmissionFixture::SetUp();
        red_ = paint(QStringLiteral("red.jpg"), Qt::red, "JPG");
        blue_ = paint(QStringLiteral("blue.JPG"), Qt::blue, "JPG");
        bitmap_ = paint(QStringLiteral("green.bmp"), Qt::green, "BMP");
        notPicture_ = folders_.root() + QStringLiteral("/notes.jpg");
        QFile f(notPicture_);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write("not a picture") > 0);
    }

    QString paint(const QString& name, Qt::GlobalColor colour, const char* format) {
        QImage image(70, 90, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = folders_.root() + u'/' + name;
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    QString yearFolder(int year) { return folders_.dataFolder() + QStringLiteral("/Photo/") + QString::number(year); }
    QStringList files(int year) { return QDir(yearFolder(year)).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name); }
    static QByteArray bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QColor shown(const QLabel* box) { return testing_support::shownColour(box); }
    static bool near(const QColor& c, Qt::GlobalColor expected) { return testing_support::nearColour(c, expected); }
    void trigger(QAction* item) { item->trigger(); }
    int rows() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Students")).toInt(); }

    // A window on one student admitted on admitDate (none when it is null).
    frmStudents& onStudent(const QVariant& admitDate) {
        id_ = addStudent({{QStringLiteral("Name"), QStringLiteral("Asha")}, {QStringLiteral("AdmitDate"), admitDate},
                          {QStringLiteral("ext"), 0}});
        openRegister();
        return openWindow();
    }
    void expectFailedToLoad() {
        EXPECT_EQ(prompts_.last().text, QStringLiteral("Failed to load photo"));
        EXPECT_EQ(prompts_.last().title, QStringLiteral("Student Photo"));
        EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
    }

    QString red_, blue_, bitmap_, notPicture_;
    qint32 id_ = 0;
};

TEST_F(StudentPhotosTest, MenuByModeAndButton) {
    const struct {
        const char* name;
        int mode;  // 0 empty window, 1 browse, 3 edit
        Qt::MouseButton button;
        bool menu;
    } cases[] = {
        {"browse, right", 1, Qt::RightButton, false}, {"browse, left", 1, Qt::LeftButton, false},
        {"edit, right", 3, Qt::RightButton, true},    {"edit, left", 3, Qt::LeftButton, false},
        {"empty, right", 0, Qt::RightButton, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(QStringLiteral("DELETE FROM Students"));
        if (c.mode != 0) addNamed(QStringLiteral("Asha"));
        openRegister();
        frmStudents& w = openWindow();
        if (c.mode == 3) click(QStringLiteral("cmdEdit"));
        ASSERT_EQ(w.mode(), c.mode);
        for (QLabel* box : {w.imgStudent, w.imgSign}) {
            QTest::mouseClick(box, c.button);
            EXPECT_EQ(w.mnuPhoto->isVisible(), c.menu);
            w.mnuPhoto->hide();
        }
        EXPECT_EQ(w.mode(), c.mode);
        EXPECT_TRUE(prompts_.shown().isEmpty());
        delete window_.data();
    }
}

TEST_F(StudentPhotosTest, NewStudentIsSavedFirstWhicheverButton) {
    openRegister();
    frmStudents& w = openWindow();
    QStringList captions;
    for (QAction* a : w.mnuPhoto->actions()) captions << a->objectName() + u'=' + a->text();
    EXPECT_EQ(captions, (QStringList{"mnuStudent=Attach Photo", "mnuStudentRem=Remove Photo", "mnuSign=Attach Signature",
                                     "mnuSignRem=Remove Sign", "mnuInstruction=Instruction"}));

    // A date of birth in this year: the save refuses with its own message; no menu.
    click(QStringLiteral("cmdNew"));
    w.txtEName->setText(QStringLiteral("New Student"));
    w.dtpDOB->setValue(QDate(QDate::currentDate().year(), 1, 1));
    QTest::mouseClick(w.imgStudent, Qt::RightButton);
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Incomplete Entry"));
    EXPECT_FALSE(w.mnuPhoto->isVisible());
    EXPECT_EQ(w.mode(), 2);
    EXPECT_EQ(rows(), 0);

    // A left click saves the student and opens nothing.
    w.dtpDOB->setValue(QDate(2000, 5, 17));
    QTest::mouseClick(w.imgSign, Qt::LeftButton);
    EXPECT_EQ(w.mode(), 3);
    EXPECT_EQ(rows(), 1);
    EXPECT_FALSE(w.mnuPhoto->isVisible());
    // Later clicks do not save again; the right button opens the menu.
    QTest::mouseClick(w.imgStudent, Qt::RightButton);
    EXPECT_TRUE(w.mnuPhoto->isVisible());
    w.mnuPhoto->hide();
    EXPECT_EQ(rows(), 1);

    // A right click in new mode saves and opens the menu.
    click(QStringLiteral("cmdCancel"));
    click(QStringLiteral("cmdNew"));
    ASSERT_EQ(w.mode(), 2);
    w.txtEName->setText(QStringLiteral("Second Student"));
    w.dtpDOB->setValue(QDate(2001, 1, 2));
    QTest::mouseClick(w.imgStudent, Qt::RightButton);
    EXPECT_EQ(rows(), 2);
    EXPECT_TRUE(w.mnuPhoto->isVisible());
    w.mnuPhoto->hide();
}

TEST_F(StudentPhotosTest, AttachIntoTheYearFolderReplaceBitmapAndCancel) {
    frmStudents& w = onStudent(QStringLiteral("2012-06-12"));
    db().exec(QStringLiteral("UPDATE Students SET sid=1234 WHERE ID=?"), {id_});
    ASSERT_FALSE(QDir(yearFolder(2012)).exists());

    prompts_.setNextFileName(red_);
    trigger(w.mnuStudent);
    EXPECT_EQ(prompts_.last().kind, Shown::Kind::OpenFile);
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Browse Student Photo"));
    EXPECT_EQ(files(2012), QStringList{QStringLiteral("1234.jpg")});
    EXPECT_EQ(bytes(yearFolder(2012) + QStringLiteral("/1234.jpg")), bytes(red_));
    EXPECT_TRUE(near(shown(w.imgStudent), Qt::red));

    // Attaching again replaces the file, even one of another letter case.
    ASSERT_TRUE(QFile::rename(yearFolder(2012) + QStringLiteral("/1234.jpg"), yearFolder(2012) + QStringLiteral("/1234.JPG")));
    prompts_.setNextFileName(blue_);
    trigger(w.mnuStudent);
    EXPECT_EQ(files(2012), QStringList{QStringLiteral("1234.JPG")});
    EXPECT_EQ(bytes(yearFolder(2012) + QStringLiteral("/1234.JPG")), bytes(blue_));
    EXPECT_TRUE(near(shown(w.imgStudent), Qt::blue));

    // A bitmap for the signature: kept as it is under the ".jpg" name and shown from it.
    prompts_.setNextFileName(bitmap_);
    trigger(w.mnuSign);
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Browse Student Photo"));
    EXPECT_EQ(bytes(yearFolder(2012) + QStringLiteral("/1234S.jpg")), bytes(bitmap_));
    EXPECT_TRUE(near(shown(w.imgSign), Qt::green));

    // Cancelling changes nothing.
    prompts_.setNextFileName(QString());
    trigger(w.mnuSign);
    EXPECT_EQ(files(2012).size(), 2);
    EXPECT_TRUE(near(shown(w.imgSign), Qt::green));
    EXPECT_TRUE(prompts_.messageTexts().isEmpty());

    // The record display finds both again.
    w.ShowStudentRecord();
    EXPECT_TRUE(near(shown(w.imgStudent), Qt::blue));
    EXPECT_TRUE(near(shown(w.imgSign), Qt::green));
}

TEST_F(StudentPhotosTest, FailuresKeepTheShownPicture) {
    frmStudents& w = onStudent(QStringLiteral("2012-06-12"));
    prompts_.setNextFileName(red_);
    trigger(w.mnuStudent);
    ASSERT_TRUE(near(shown(w.imgStudent), Qt::red));
    const QString target = yearFolder(2012) + u'/' + QString::number(id_) + QStringLiteral(".jpg");

    // A source that is not a picture: the copy stays on disk, the message shows, the old picture stays.
    prompts_.setNextFileName(notPicture_);
    trigger(w.mnuStudent);
    expectFailedToLoad();
    EXPECT_EQ(bytes(target), bytes(notPicture_));
    EXPECT_TRUE(near(shown(w.imgStudent), Qt::red));

    // A copy that cannot be written (a folder stands where the signature would go).
    prompts_.clear();
    ASSERT_TRUE(QDir().mkpath(yearFolder(2012) + u'/' + QString::number(id_) + QStringLiteral("S.jpg")));
    prompts_.setNextFileName(bitmap_);
    trigger(w.mnuSign);
    expectFailedToLoad();
    EXPECT_FALSE(shown(w.imgSign).isValid());

    // A missing source file.
    prompts_.clear();
    prompts_.setNextFileName(folders_.root() + QStringLiteral("/gone.jpg"));
    trigger(w.mnuStudent);
    expectFailedToLoad();
    EXPECT_TRUE(near(shown(w.imgStudent), Qt::red));
}

TEST_F(StudentPhotosTest, AttachWithoutAYearFolderOrAdmissionDateFails) {
    // The year folder cannot be made: a file stands in its place.
    {
        frmStudents& w = onStudent(QStringLiteral("2013-06-01"));
        ASSERT_TRUE(QDir().mkpath(folders_.dataFolder() + QStringLiteral("/Photo")));
        QFile blocker(yearFolder(2013));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        prompts_.setNextFileName(red_);
        trigger(w.mnuStudent);
        expectFailedToLoad();
        EXPECT_FALSE(shown(w.imgStudent).isValid());
        delete window_.data();
    }
    // No admission date: nothing is written anywhere under the photo folder.
    db().exec(QStringLiteral("DELETE FROM Students"));
    prompts_.clear();
    frmStudents& w = onStudent(QVariant());
    const QStringList before = QDir(folders_.dataFolder() + QStringLiteral("/Photo")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    prompts_.setNextFileName(red_);
    trigger(w.mnuStudent);
    expectFailedToLoad();
    EXPECT_EQ(QDir(folders_.dataFolder() + QStringLiteral("/Photo")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
    // And in the empty window (no row at all) as well.
    delete window_.data();
    db().exec(QStringLiteral("DELETE FROM Students"));
    prompts_.clear();
    openRegister();
    frmStudents& empty = openWindow();
    prompts_.setNextFileName(red_);
    trigger(empty.mnuSign);
    expectFailedToLoad();
}

TEST_F(StudentPhotosTest, RemoveWithAndWithoutAFileAndTheInstruction) {
    frmStudents& w = onStudent(QStringLiteral("2012-06-12"));
    ASSERT_TRUE(QDir().mkpath(yearFolder(2012)));
    ASSERT_TRUE(QFile::copy(red_, yearFolder(2012) + u'/' + QString::number(id_) + QStringLiteral(".JPG")));
    w.ShowStudentRecord();
    ASSERT_TRUE(near(shown(w.imgStudent), Qt::red));

    trigger(w.mnuStudentRem);
    EXPECT_TRUE(files(2012).isEmpty());
    EXPECT_FALSE(shown(w.imgStudent).isValid());
    EXPECT_TRUE(prompts_.shown().isEmpty());

    // Nothing to remove: the picture is cleared all the same and the failure reported.
    prompts_.setNextFileName(bitmap_);
    trigger(w.mnuSign);
    ASSERT_TRUE(QFile::remove(yearFolder(2012) + u'/' + QString::number(id_) + QStringLiteral("S.jpg")));
    ASSERT_TRUE(near(shown(w.imgSign), Qt::green));
    trigger(w.mnuSignRem);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("<#7513> Sorry failed to remove student photo"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Error"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
    EXPECT_FALSE(shown(w.imgSign).isValid());

    trigger(w.mnuInstruction);
    EXPECT_EQ(prompts_.last().text,
              QStringLiteral("Student photo: Size 3.5cm x 4.5cm @ 300dpi\r\nSignature : Size 3.5cm x 1cm @ 300dpi"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Instruction - Photo & Sign"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
}

}  // namespace
