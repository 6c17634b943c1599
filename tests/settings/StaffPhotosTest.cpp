/*
 * Tests how the staff window finds, shows, attaches and removes each row's photo and signature
 * pictures, and the right-click menu that does it. Each StaffPhotosTest starts from one staff row,
 * Asha, and three source pictures drawn into the temporary folder: a red and a blue JPEG and a
 * green bitmap. Stored pictures are named from the row id, "<id>.jpg" for the photo and
 * "<id>S.jpg" for the signature, in a Staff folder under the photo folder. The tests open the
 * window through the fixture and switch to Edit where the menu is needed. They queue the file
 * dialog's answer in prompts_, trigger menu actions by object name, and then check the folder
 * contents, the stored bytes and the colour each box shows.
 */
#include "common/PictureFiles.h"
#include "StaffFixture.h"

#include "PictureChecks.h"

#include <QDir>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

namespace {

using staff_testing::StaffFixture;

// Each case pairs a photo folder setting with the folder expected when the data folder is
// "/college". Trailing slashes or backslashes are dropped before one "/Staff" is added. A relative
// setting such as "Photo" is placed under the data folder, and an empty setting falls back to
// "/college/Photo". The root "/" gives "/Staff", not "//Staff".
TEST(StaffPictureFolderTest, OneSeparatorBeforeStaff) {
    const struct {
        const char* photo;
        const char* expected;
    } cases[] = {
        {"/data/Photo", "/data/Photo/Staff"},
        {"/data/Photo/", "/data/Photo/Staff"},
        {"/data/Photo\\", "/data/Photo/Staff"},
        {"Photo", "/college/Photo/Staff"},  // relative to the data folder
        {"", "/college/Photo/Staff"},       // no folder set: the default one
        {"/", "/Staff"},
    };
    // Streaming the setting into each failure shows which case broke.
    for (const auto& c : cases)
        EXPECT_EQ(pictures::StaffPictureFolder(QString::fromLatin1(c.photo), QStringLiteral("/college")),
                  QString::fromLatin1(c.expected))
            << c.photo;
    // The photo file is the row id plus ".jpg", and the signature adds "S" before the extension:
    // id 12 gives "12.jpg" and "12S.jpg".
    EXPECT_EQ(pictures::PhotoFileName(12), QStringLiteral("12.jpg"));
    EXPECT_EQ(pictures::SignFileName(12), QStringLiteral("12S.jpg"));
}

// Adds one staff row and draws the three source pictures before each test. id_ holds that row's
// id, which names its stored files.
class StaffPhotosTest : public StaffFixture {
protected:
    void SetUp() override {
        StaffFixture::SetUp();
        id_ = addRow(QStringLiteral("Asha"), QStringLiteral("asha"));
        red_ = picture(QStringLiteral("red.jpg"), Qt::red, "JPG");
        blue_ = picture(QStringLiteral("blue.JPG"), Qt::blue, "JPG");
        bitmap_ = picture(QStringLiteral("green.bmp"), Qt::green, "BMP");
    }

    // Writes a 70 by 90 picture of one colour into the temporary root in the given format and
    // returns its path. A failed save fails the test, but the path is still returned. The
    // extension need not match the format, so "blue.JPG" supplies an upper-case extension.
    QString picture(const QString& name, Qt::GlobalColor colour, const char* format) {
        QImage image(70, 90, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = folders_.root() + u'/' + name;
        EXPECT_TRUE(image.save(path, format));
        return path;
    }

    // Stored pictures live in a Staff folder directly under the application's photo folder.
    QString staffFolder() { return app_.gPhotoFolder + QStringLiteral("/Staff"); }
    QLabel* photoBox() { return child<QLabel>(QStringLiteral("imgStaff")); }
    QLabel* signBox() { return child<QLabel>(QStringLiteral("imgSign")); }
    QMenu* menu() { return child<QMenu>(QStringLiteral("mnuPhoto")); }
    void trigger(const QString& item) { menu()->findChild<QAction*>(item)->trigger(); }
    void rightPress(QLabel* box) { QTest::mousePress(box, Qt::RightButton); }

    static QColor shown(const QLabel* box) { return testing_support::shownColour(box); }
    static bool near(const QColor& c, Qt::GlobalColor expected) { return testing_support::nearColour(c, expected); }
    // Lists only files, sorted by name, so expected lists can be compared in order.
    QStringList staffFiles() { return QDir(staffFolder()).entryList(QDir::Files, QDir::Name); }
    // A file that cannot be opened reads as an empty array. The tests compare stored copies with
    // their sources byte for byte, to show that attaching copies files unchanged.
    QByteArray bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    qint64 id_ = 0;
    QString red_, blue_, bitmap_;
};

// A plain path and a slash-ended deep path must both end in one Staff folder. Opening the window
// creates that folder with all missing parents, and shows no message.
TEST_F(StaffPhotosTest, LoadMakesTheFolderWithItsParents) {
    for (const QString& photo : {QStringLiteral("/deep/er/Photo"), QStringLiteral("/deep/er/Photo/")}) {
        app_.gPhotoFolder = folders_.root() + photo;
        frmStaff& w = open();
        EXPECT_EQ(w.staffPictureFolder(), folders_.root() + QStringLiteral("/deep/er/Photo/Staff"));
        EXPECT_TRUE(QFileInfo(w.staffPictureFolder()).isDir());
    }
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

// Three rows are stored, and the next button steps through them in the order added. An upper-case
// ".JPG" is still found. A bitmap under a ".jpg" name is shown by its content. A file that is no
// picture leaves its box empty.
TEST_F(StaffPhotosTest, PicturesShownByRowIgnoringCaseAndByContent) {
    const qint64 second = addRow(QStringLiteral("Bala"), QStringLiteral("bala"));
    const qint64 third = addRow(QStringLiteral("Chandra"), QStringLiteral("chandra"));
    ASSERT_TRUE(QDir().mkpath(staffFolder()));
    // Asha: a photo stored in capitals and no signature; Bala: a signature only; Chandra: a
    // bitmap under the ".jpg" name and a file that is no picture.
    ASSERT_TRUE(QFile::copy(red_, staffFolder() + QStringLiteral("/%1.JPG").arg(id_)));
    ASSERT_TRUE(QFile::copy(blue_, staffFolder() + QStringLiteral("/%1S.jpg").arg(second)));
    ASSERT_TRUE(QFile::copy(bitmap_, staffFolder() + QStringLiteral("/%1.jpg").arg(third)));
    QFile junk(staffFolder() + QStringLiteral("/%1S.jpg").arg(third));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();

    open();
    EXPECT_TRUE(near(shown(photoBox()), Qt::red));
    // The tests treat an invalid colour as a box that shows no picture.
    EXPECT_FALSE(shown(signBox()).isValid());
    click(QStringLiteral("cmdMove_2"));
    EXPECT_FALSE(shown(photoBox()).isValid());
    EXPECT_TRUE(near(shown(signBox()), Qt::blue));
    click(QStringLiteral("cmdMove_2"));
    EXPECT_TRUE(near(shown(photoBox()), Qt::green));
    EXPECT_FALSE(shown(signBox()).isValid());
    EXPECT_EQ(photoBox()->toolTip(), QStringLiteral("Right Click to Modify Photo"));
    EXPECT_EQ(signBox()->toolTip(), QStringLiteral("Right Click to Modify Sign"));
}

// In Browse mode a right press opens no menu and shows no message, so the other tests press Edit
// first.
TEST_F(StaffPhotosTest, NoMenuInBrowse) {
    open();
    rightPress(photoBox());
    EXPECT_FALSE(menu()->isVisible());
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

// After Edit, a right press shows the five menu items in this order. The menu is then hidden, and
// later actions are triggered directly by object name.
TEST_F(StaffPhotosTest, AttachReplaceBitmapAndCancel) {
    open();
    click(QStringLiteral("cmdEdit"));
    rightPress(photoBox());
    ASSERT_TRUE(menu()->isVisible());
    QStringList captions;
    for (QAction* a : menu()->actions()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{"Attach Photo", "Remove Photo", "Attach Sign", "Remove Sign", "Instrcution"}));
    menu()->hide();

    prompts_.setNextFileName(red_);
    // Attaching opens a file dialog titled "Browse Staff Photo", copies the picked file byte for
    // byte as "<id>.jpg" and shows it.
    trigger(QStringLiteral("mnuPhotoAttach"));
    EXPECT_EQ(prompts_.last().kind, testing_support::Shown::Kind::OpenFile);
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Browse Staff Photo"));
    EXPECT_EQ(staffFiles(), QStringList{QStringLiteral("%1.jpg").arg(id_)});
    EXPECT_EQ(bytes(staffFolder() + QStringLiteral("/%1.jpg").arg(id_)), bytes(red_));
    EXPECT_TRUE(near(shown(photoBox()), Qt::red));

    prompts_.setNextFileName(blue_);
    // A second attach replaces the first: there is still one file, and it now shows blue.
    trigger(QStringLiteral("mnuPhotoAttach"));
    EXPECT_EQ(staffFiles().size(), 1);
    EXPECT_TRUE(near(shown(photoBox()), Qt::blue));

    // A bitmap for the signature: kept unchanged under the ".jpg" name and shown from it.
    prompts_.setNextFileName(bitmap_);
    trigger(QStringLiteral("mnuSignAttach"));
    // The signature attach uses the same dialog title as the photo.
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Browse Staff Photo"));
    EXPECT_EQ(bytes(staffFolder() + QStringLiteral("/%1S.jpg").arg(id_)), bytes(bitmap_));
    EXPECT_TRUE(near(shown(signBox()), Qt::green));

    // Cancelling the dialog changes nothing.
    prompts_.setNextFileName(QString());
    // An empty file name stands for a cancelled dialog. Both files stay, the blue photo stays
    // shown and no message appears.
    trigger(QStringLiteral("mnuPhotoAttach"));
    EXPECT_TRUE(near(shown(photoBox()), Qt::blue));
    EXPECT_EQ(staffFiles().size(), 2);
    EXPECT_EQ(prompts_.messageTexts().size(), 0);
}

// An existing "<id>.JPG" is overwritten under its own name, rather than a second "<id>.jpg" being
// added beside it.
TEST_F(StaffPhotosTest, AttachReplacesAFileOfAnotherLetterCase) {
    ASSERT_TRUE(QDir().mkpath(staffFolder()));
    ASSERT_TRUE(QFile::copy(red_, staffFolder() + QStringLiteral("/%1.JPG").arg(id_)));
    open();
    click(QStringLiteral("cmdEdit"));
    prompts_.setNextFileName(blue_);
    trigger(QStringLiteral("mnuPhotoAttach"));
    EXPECT_EQ(staffFiles(), QStringList{QStringLiteral("%1.JPG").arg(id_)});
    EXPECT_EQ(bytes(staffFolder() + QStringLiteral("/%1.JPG").arg(id_)), bytes(blue_));
}

// Each bracketed group of the filter is split at spaces into wildcard patterns, and every sample
// name must match at least one of them. QRegularExpression matches case-sensitively by default, so
// each letter case of an extension needs a matching pattern.
TEST_F(StaffPhotosTest, DialogFilterMatchesBothLetterCases) {
    const QString filter = pictures::PictureDialogFilter();
    EXPECT_TRUE(filter.startsWith(QStringLiteral("JPEG Image Files (")));
    QStringList patterns;
    const QRegularExpression group(QStringLiteral("\\(([^)]*)\\)"));
    // Capture group 1 is the text between one pair of brackets. All groups are collected, not just
    // the first.
    for (auto it = group.globalMatch(filter); it.hasNext();) patterns << it.next().captured(1).split(u' ');
    for (const char* name : {"a.jpg", "a.JPG", "b.bmp", "b.BMP"}) {
        bool matched = false;
        for (const QString& p : patterns)
            matched = matched || QRegularExpression(QRegularExpression::wildcardToRegularExpression(p))
                                     .match(QString::fromLatin1(name))
                                     .hasMatch();
        EXPECT_TRUE(matched) << name;
    }
}

// A photo stored as "<id>.Jpg" is removed despite its mixed case. The row itself stays and nothing
// is asked. Removing the signature, which has no file, then shows an Error message instead.
TEST_F(StaffPhotosTest, RemoveWithAndWithoutAFile) {
    ASSERT_TRUE(QDir().mkpath(staffFolder()));
    ASSERT_TRUE(QFile::copy(red_, staffFolder() + QStringLiteral("/%1.Jpg").arg(id_)));
    open();
    click(QStringLiteral("cmdEdit"));
    ASSERT_TRUE(shown(photoBox()).isValid());
    trigger(QStringLiteral("mnuPhotoDetach"));
    EXPECT_TRUE(staffFiles().isEmpty());
    EXPECT_FALSE(shown(photoBox()).isValid());
    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_EQ(rowCount(), 1);

    trigger(QStringLiteral("mnuSignDetach"));
    EXPECT_EQ(prompts_.last().text, QStringLiteral("<#7513> Sorry failed to remove student photo"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Error"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
    EXPECT_FALSE(shown(signBox()).isValid());

    // The instruction item reports the size and resolution each picture should have.
    trigger(QStringLiteral("mnuInstruction"));
    EXPECT_EQ(prompts_.last().text,
              QStringLiteral("Staff photo: Size 3.5cm x 4.5cm @ 300dpi\r\nSignature : Size 3.5cm x 1cm @ 300dpi"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Instruction - Photo & Sign"));
}

// Pressing a picture box while a new row is being typed saves the row first, so that its id can
// name the files. Without a user id the save is refused with the Save message, and no menu opens.
TEST_F(StaffPhotosTest, PressInNewSavesTheRowOnce) {
    frmStaff& w = open();
    click(QStringLiteral("cmdNew"));
    edit(QStringLiteral("txtName"))->setText(QStringLiteral("Bala"));

    // Without a user id: the message, nothing saved, no menu.
    rightPress(photoBox());
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Specify User ID to this staff before saving"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Save"));
    EXPECT_FALSE(menu()->isVisible());
    EXPECT_EQ(rowCount(), 1);

    edit(QStringLiteral("txtUID"))->setText(QStringLiteral("bala"));
    QTest::mousePress(signBox(), Qt::LeftButton);  // saves, but opens no menu
    EXPECT_EQ(rowCount(), 2);
    // After this save the window is in Edit, the user id box is locked, and the new row's id is
    // read from the current list entry.
    EXPECT_EQ(w.mode(), frmStaff::Mode::Edit);
    EXPECT_FALSE(menu()->isVisible());
    EXPECT_TRUE(edit(QStringLiteral("txtUID"))->isReadOnly());
    const qint64 bala = w.staffList().current().id;

    rightPress(photoBox());
    EXPECT_EQ(rowCount(), 2);
    EXPECT_TRUE(menu()->isVisible());
    menu()->hide();
    prompts_.setNextFileName(red_);
    trigger(QStringLiteral("mnuPhotoAttach"));
    EXPECT_TRUE(QFileInfo::exists(staffFolder() + QStringLiteral("/%1.jpg").arg(bala)));

    // The later save corrects the same row.
    edit(QStringLiteral("txtEmpCode"))->setText(QStringLiteral("B7"));
    click(QStringLiteral("cmdOK"));
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(column(bala, QStringLiteral("ECD")).toString(), QStringLiteral("B7"));
}

// A failed attach shows a warning and leaves both the stored picture and the shown one as they
// were.
TEST_F(StaffPhotosTest, FailedCopyKeepsTheOldPicture) {
    ASSERT_TRUE(QDir().mkpath(staffFolder()));
    const QString photo = staffFolder() + QStringLiteral("/%1.jpg").arg(id_);
    ASSERT_TRUE(QFile::copy(red_, photo));
    open();
    click(QStringLiteral("cmdEdit"));

    // An unreadable source.
    prompts_.setNextFileName(folders_.root() + QStringLiteral("/gone.jpg"));
    trigger(QStringLiteral("mnuPhotoAttach"));
    EXPECT_TRUE(prompts_.last().text.startsWith(QStringLiteral("The picture could not be attached.")));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Exclamation);
    EXPECT_EQ(bytes(photo), bytes(red_));
    EXPECT_TRUE(near(shown(photoBox()), Qt::red));

    // A picture folder that cannot be written (a file stands in its place).
    ASSERT_TRUE(QDir(staffFolder()).removeRecursively());
    QFile blocker(staffFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    prompts_.clear();
    prompts_.setNextFileName(blue_);
    trigger(QStringLiteral("mnuSignAttach"));
    ASSERT_EQ(prompts_.messageTexts().size(), 1);
    EXPECT_TRUE(prompts_.last().text.startsWith(QStringLiteral("The picture could not be attached.")));
    EXPECT_FALSE(shown(signBox()).isValid());
}

}  // namespace

namespace {

// Answering Yes deletes the row from the table but leaves both of its picture files in the folder.
TEST_F(StaffPhotosTest, DeletingTheRowLeavesItsPictures) {
    ASSERT_TRUE(QDir().mkpath(staffFolder()));
    ASSERT_TRUE(QFile::copy(red_, staffFolder() + QStringLiteral("/%1.jpg").arg(id_)));
    ASSERT_TRUE(QFile::copy(blue_, staffFolder() + QStringLiteral("/%1S.jpg").arg(id_)));
    open();
    prompts_.setNextAnswer(ui::Answer::Yes);
    click(QStringLiteral("cmdDelete"));
    EXPECT_EQ(rowCount(), 0);
    EXPECT_EQ(staffFiles(), (QStringList{QStringLiteral("%1.jpg").arg(id_), QStringLiteral("%1S.jpg").arg(id_)}));
}

}  // namespace
