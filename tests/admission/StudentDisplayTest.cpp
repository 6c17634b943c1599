// The record display: every coding of the field table, the neutral state of a control whose
// column cannot be shown, the fee-code repair, the final TC details, the pictures and when
// "Some entries are missing" appears; and the clearing of the form for a new student.

#include "AdmissionFixture.h"

#include "common/PictureFiles.h"
#include "platform/ui/DateBox.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QRadioButton>

namespace {

using admission_test::AdmissionFixture;

// Builds on AdmissionFixture. Controls are found by object name, so the tests can list them in
// tables of strings and report a failing control by that name.
class StudentDisplayTest : public AdmissionFixture {
protected:
    // A Students row with every column filled. Most values differ from the defaults the Nulls row
    // shows (Nepali, Jain, SC, Tulu, Kerala), so a shown value proves the column was read rather
    // than defaulted. Coded columns such as RS 2 and feecode 2 are checked through the captions
    // the lists show for them.
    QVariantMap fullRow() {
        return {{"Name", "Full"}, {"Hesaru", "kaa"}, {"Sex", 1}, {"PH", "Blind"}, {"DOB", "2000-05-17"},
                {"ext", 0}, {"RegNo", "R1"}, {"BirthPlace", "Belur"}, {"Town", "Hassan"}, {"District", "Hassan"},
                {"Taluk", "Arsikere"}, {"Nationality", "Nepali"}, {"Religion", "Jain"}, {"Caste", "Jain"},
                {"Category", "SC"}, {"MotherTounge", "Tulu"}, {"SpokenLanguages", "Hindi"}, {"RS", 2},
                {"Height", 160}, {"Weight", 50.5}, {"BloodGroup", "O+"}, {"HealthInfo", "none"},
                {"pAdd", "1 Road"}, {"pTaluk", "Hunsur"}, {"pDist", "Mysore"}, {"pState", "Kerala"},
                {"pPin", "573201"}, {"pPhone", "9000000001"}, {"pEmail", "a@b"}, {"cAdd", "2 Road"},
                {"cTaluk", "Sakleshpur"}, {"cDist", "Hassan"}, {"cState", "Goa"}, {"cPin", "573202"},
                {"cPhone", "9000000002"}, {"cEmail", "c@d"}, {"gName", "Uncle"}, {"gAdd", "3 Road"},
                {"gPhone", "9000000003"}, {"gEmail", "e@f"}, {"fName", "Father"}, {"Tande", "tande"},
                {"fLiving", 1}, {"fQuali", "BA"}, {"fOccup", "Farmer"}, {"mName", "Mother"}, {"Taayi", "tayi"},
                {"mLiving", 0}, {"mQuali", "MA"}, {"mOccup", "Teacher"}, {"income", "50000"}, {"dependents", 3},
                {"SBro", 2}, {"BBro", 1}, {"SSis", 0}, {"BSis", 12}, {"CLS", "3"}, {"ClassStudied", "10,ICSE"},
                {"LastSchool", "KV"}, {"SSLCRg", "12345"}, {"SSLCYr", "2012 March"}, {"QualifiedForPromotion", 1},
                {"LMOI", "English"}, {"TCNumber", "T9"}, {"TCDate", "2012-04-01"}, {"Crafts", "Clay"},
                {"MO", 500}, {"MM", 625}, {"AdmitNo", "0001/2012-13"}, {"AdmitDate", "2012-06-01"},
                {"AdmitClass", "2"}, {"CMOI", "English"}, {"confirm", 1}, {"quota", "M"}, {"Sess", 1},
                {"Lang", "0103"}, {"Comb", "21222324"}, {"feecode", 2}, {"Extra", "NCC"}};
    }
    // A radio button of that name is tried first. Any other name is taken as a check box, so
    // optfLiving and optMLiving must be read with position instead.
    bool on(const char* name) {
        if (auto* r = window_->findChild<QRadioButton*>(QString::fromLatin1(name))) return r->isChecked();
        return child<QCheckBox>(QString::fromLatin1(name))->isChecked();
    }
    // Returns the combo's current index; -1 is the neutral state, with no item selected, that the
    // null tests expect.
    int position(const char* name) { return child<QComboBox>(QString::fromLatin1(name))->currentIndex(); }
    // The 2012 picture folder is derived from the application's photo and data folders and created
    // if absent. The picture tests write each student's files here for rows admitted on
    // 2012-06-01.
    QString yearFolder() {
        const QString folder = pictures::StudentPictureFolder(app_.gPhotoFolder, app_.gDataFolder, 2012);
        QDir().mkpath(folder);
        return folder;
    }
    // Writes a 12x16 solid blue image. The format argument may differ from the file's extension,
    // so the display is shown to decode by content, not by name.
    void writePicture(const QString& path, const char* format) {
        QImage image(12, 16, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(path, format)) << path.toStdString();
    }
};

// Each control's shown text is compared with the value stored in the full row. That includes the
// regTC row for the final TC boxes and the record counter "1/1", since this is the only student.
TEST_F(StudentDisplayTest, ShowsEveryColumnOfAFullRow) {
    const qint32 id = addStudent(fullRow());
    // fld14 and fld4 of the regTC row feed txtFinalTCDate and txtLastClass. The date 2014-04-30 is
    // expected back as "30-Apr-2014".
    db().exec(QStringLiteral("INSERT INTO regTC (TCNo, StudentID, fld14, fld4) VALUES ('TC7', ?, '2014-04-30', 'II PUC')"), {id});
    openRegister();
    frmStudents& w = openWindow();
    // ClassStudied "10,ICSE" is split at the comma into txtClsStudied "10" and txtPrevClass
    // "ICSE". Lang "0103" is split into two two-digit codes, shown as "01,  Kannada" and "03,
    // Hindi".
    const struct {
        const char* control;
        const char* shown;
    } texts[] = {
        {"txtEName", "Full"}, {"txtKName", "kaa"}, {"lstHandicap", "Blind"}, {"txtRegNo", "R1"},
        {"txtBirthPlace", "Belur"}, {"txtTown", "Hassan"}, {"lstDistrict", "Hassan"}, {"lstTaluk", "Arsikere"},
        {"txtNationality", "Nepali"}, {"lstReligion", "Jain"}, {"lstCaste", "Jain"}, {"lstCategory", "SC"},
        {"lstMotherTounge", "Tulu"}, {"txtSpokenLang", "Hindi"}, {"lstRes", "Ex-Military"}, {"txtHeight", "160"},
        {"txtWeight", "50.5"}, {"txtBlood", "O+"}, {"txtHealthInfo", "none"}, {"txtPAddress", "1 Road"},
        {"lstPTaluk", "Hunsur"}, {"lstPDistrict", "Mysore"}, {"lstPState", "Kerala"}, {"txtPPin", "573201"},
        {"txtPPhone", "9000000001"}, {"txtPEmail", "a@b"}, {"txtCAddress", "2 Road"}, {"lstCTaluk", "Sakleshpur"},
        {"lstCDistrict", "Hassan"}, {"lstCState", "Goa"}, {"txtCPin", "573202"}, {"txtCPhone", "9000000002"},
        {"txtCEmail", "c@d"}, {"txtGuardian", "Uncle"}, {"txtGAddress", "3 Road"}, {"txtGPhone", "9000000003"},
        {"txtGEmail", "e@f"}, {"txtFather", "Father"}, {"txtTande", "tande"}, {"optfLiving", "Living"},
        {"txtFQualification", "BA"}, {"txtFJob", "Farmer"}, {"txtMother", "Mother"}, {"txtTayi", "tayi"},
        {"optMLiving", "Past"}, {"txtMQualification", "MA"}, {"txtMJob", "Teacher"}, {"txtIncome", "50000"},
        {"txtnDependents", "3"}, {"lstBrothers_0", "2"}, {"lstBrothers_1", "1"}, {"lstBrothers_2", "0"},
        {"lstBrothers_3", "12"}, {"txtPrevClass", "ICSE"}, {"txtClsStudied", "10"}, {"txtLastSchool", "KV"},
        {"txtSSLCReg", "12345"}, {"txtSSLCYr", "2012 March"}, {"lstStudyMedium", "English"},
        {"txtTCNumber", "T9"}, {"txtCrafts", "Clay"}, {"txtMarks", "500"}, {"txtMaxMarks", "625"},
        {"txtAdmitNo", "0001/2012-13"}, {"lstMediumAdmitted", "English"}, {"lstLang1", "01,  Kannada"},
        {"lstLang2", "03,  Hindi"}, {"lstScheme", "21222324, Science:- PCMB"}, {"lstFeeCode", "Girls"},
        {"lstExtra", "NCC"}, {"txtFinalTCNo", "TC7"}, {"txtFinalTCDate", "30-Apr-2014"}, {"txtLastClass", "II PUC"},
        {"lblRecPos", "1/1"},
    };
    for (const auto& t : texts) EXPECT_EQ(text(QString::fromLatin1(t.control)), QString::fromUtf8(t.shown)) << t.control;
    // The birth date 2000-05-17 spelled out; the text is trimmed before comparison.
    EXPECT_EQ(text(QStringLiteral("txtDateWords")).trimmed(), QStringLiteral("Seventeen May Two Thousand"));
    EXPECT_EQ(w.txtBirthPlace->toolTip(), QStringLiteral("Belur"));
    // quota "M" is expected to check chkMan and QualifiedForPromotion 1 to check
    // chkEligible2Promote. In the Odd row a lower-case "m" leaves chkMan unchecked, so the quota
    // letter is matched case-sensitively.
    for (const char* o : {"optSex_0", "optClass_1", "optAdmType_0", "optSession_0", "chkMan", "chkEligible2Promote"})
        EXPECT_TRUE(on(o)) << o;
    EXPECT_FALSE(on("chkTransfer"));
    // Besides staying unchecked, the transfer box must keep its caption.
    EXPECT_EQ(w.chkTransfer->text(), QStringLiteral("Transfer to External Admission Register"));
    EXPECT_EQ(w.dtpDOB->value(), QDate(2000, 5, 17));
    EXPECT_EQ(w.dtpTCDate->value(), QDate(2012, 4, 1));
    EXPECT_EQ(w.dtpDateAdmit->value(), QDate(2012, 6, 1));
    // Enabled for this full row; the Odd row, which sets no guardian columns, is expected to show
    // the frame disabled.
    EXPECT_TRUE(w.fraGuardian->isEnabled());
    // The birth-date warning image stays hidden while a valid birth date is shown. The Nulls row
    // shows it, together with red words.
    EXPECT_TRUE(w.imgDOB->isHidden());
    // prompts_ records every message box; a full row must display without any.
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

// Rows are shown in ID order: full, Odd, Zero, Nulls. Each follows a row with more values, so any
// value the display failed to reset would show up.
TEST_F(StudentDisplayTest, NullAndUnshowableColumnsGiveTheirDefaultsOrANeutralState) {
    addStudent(fullRow());  // shown first, so that nothing of it may stay
    // Odd holds values no list contains. DOB 1945-01-01, TCDate 1965-01-01 and AdmitDate
    // 1959-06-01 leave their date boxes empty. Lang "0199" keeps "01" but matches nothing for
    // "99". feecode 7 selects nothing rather than being repaired.
    QVariantMap odd = {{"Name", "Odd"}, {"Sex", 2}, {"PH", "Limp"}, {"DOB", "1945-01-01"}, {"CLS", "0"},
                       {"Category", "XYZ"}, {"RS", 9}, {"quota", "m"}, {"Lang", "0199"}, {"TCDate", "1965-01-01"},
                       {"AdmitDate", "1959-06-01"}, {"feecode", 7}, {"ClassStudied", ",SSLC"},
                       {"QualifiedForPromotion", 0}};
    addStudent(odd);
    // Zero tests edge values: PH "0", a birth date after today, a three-digit Lang and an empty
    // admission date.
    addStudent({{"Name", "Zero"}, {"PH", "0"}, {"DOB", "2100-01-01"}, {"Lang", "103"}, {"AdmitDate", ""}});
    // Only a name, so every other column is null and must show its default.
    addStudent({{"Name", "Nulls"}});
    // Ordering by ID makes cmdNext walk the rows in the order they were added, which the comments
    // on the clicks below rely on.
    openRegister(QStringLiteral("ID"));
    frmStudents& w = openWindow();

    click(QStringLiteral("cmdNext"));  // Odd
    EXPECT_TRUE(on("optSex_1"));
    EXPECT_EQ(position("lstHandicap"), -1);
    EXPECT_EQ(w.dtpDOB->value(), std::nullopt);
    // The date box rejects 1945-01-01, yet the words are still built from the stored date.
    EXPECT_EQ(text(QStringLiteral("txtDateWords")).trimmed(), QStringLiteral("One January One Thousand Nine Hundred Forty Five"));
    // ",SSLC" selects nothing in txtPrevClass and leaves txtClsStudied empty. The null
    // ClassStudied of the Nulls row, by contrast, defaults to "SSLC".
    EXPECT_EQ(position("txtPrevClass"), -1);
    EXPECT_EQ(position("lstCategory"), -1);
    EXPECT_EQ(position("lstRes"), -1);
    EXPECT_FALSE(on("chkMan"));
    EXPECT_FALSE(on("chkEligible2Promote"));
    EXPECT_EQ(text(QStringLiteral("lstLang1")), QStringLiteral("01,  Kannada"));
    EXPECT_EQ(position("lstLang2"), -1);
    EXPECT_EQ(w.dtpTCDate->value(), std::nullopt);
    EXPECT_EQ(w.dtpDateAdmit->value(), std::nullopt);
    EXPECT_EQ(position("lstFeeCode"), -1);
    EXPECT_EQ(text(QStringLiteral("txtClsStudied")), QString());
    // Columns the row leaves empty do not keep the previous student's values.
    for (const char* c : {"lstDistrict", "lstTaluk", "lstPTaluk", "lstPDistrict", "lstCTaluk", "lstCDistrict", "txtFinalTCNo"})
        EXPECT_EQ(text(QString::fromLatin1(c)), QString()) << c;
    // The parents' living state is neutral (-1) here, not the "Past" that clearing for a new
    // student sets.
    EXPECT_EQ(position("optfLiving"), -1);
    EXPECT_EQ(position("optMLiving"), -1);
    // Disabled because this row sets no guardian columns, unlike the full row shown before it.
    EXPECT_FALSE(w.fraGuardian->isEnabled());

    click(QStringLiteral("cmdNext"));  // Zero
    EXPECT_EQ(text(QStringLiteral("lstHandicap")), QStringLiteral("No"));
    EXPECT_EQ(w.dtpDOB->value(), std::nullopt);  // after today
    // "103" still yields "03,  Hindi" as the second language.
    EXPECT_EQ(text(QStringLiteral("lstLang2")), QStringLiteral("03,  Hindi"));
    // An empty admission date shows today's date instead of staying blank.
    EXPECT_EQ(w.dtpDateAdmit->value(), QDate::currentDate());

    click(QStringLiteral("cmdNext"));  // Nulls
    // Defaults for null columns. The permanent state defaults to "Karnataka" while the
    // correspondence state stays empty, and the first language stays empty while the medium
    // admitted defaults to "Kannada".
    const struct {
        const char* control;
        const char* shown;
    } defaults[] = {{"lstHandicap", "No"}, {"txtDateWords", "Birth date not Set"}, {"txtRegNo", "?"},
                    {"txtNationality", "Indian"}, {"lstReligion", "Hindu"}, {"lstCategory", "None"},
                    {"lstMotherTounge", "Kannada"}, {"lstRes", "None"}, {"lstPState", "Karnataka"},
                    {"lstCState", ""}, {"txtnDependents", "0"}, {"lstBrothers_0", "0"}, {"lstBrothers_3", "0"},
                    {"txtPrevClass", "SSLC"}, {"txtMarks", "0"}, {"txtMaxMarks", "0"}, {"lstMediumAdmitted", "Kannada"},
                    {"lstScheme", "None"}, {"lstFeeCode", "None"}, {"lstExtra", "None"}, {"lstLang1", ""},
                    {"txtKName", ""}};
    for (const auto& d : defaults) EXPECT_EQ(text(QString::fromLatin1(d.control)), QString::fromLatin1(d.shown)) << d.control;
    // Null coded columns select these options.
    for (const char* o : {"optSex_1", "optClass_0", "optAdmType_1", "optSession_1"}) EXPECT_TRUE(on(o)) << o;
    EXPECT_EQ(w.dtpDOB->value(), std::nullopt);
    // With no birth date, the warning image is shown and the words turn red.
    EXPECT_FALSE(w.imgDOB->isHidden());
    EXPECT_EQ(w.txtDateWords->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(w.dtpDateAdmit->value(), QDate::currentDate());
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

// Both rows hold negative fee codes, but only the row actually displayed is rewritten.
TEST_F(StudentDisplayTest, ANegativeFeeCodeIsRepairedInTheRow) {
    const qint32 id = addStudent({{"Name", "Neg"}, {"feecode", -1}});
    const qint32 other = addStudent({{"Name", "Other"}, {"feecode", -3}});
    openRegister(QStringLiteral("ID"));
    openWindow();
    // The first row's -1 is shown as "General" and written back to the database as 1.
    EXPECT_EQ(text(QStringLiteral("lstFeeCode")), QStringLiteral("General"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT feecode FROM Students WHERE ID=?"), {id}).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT feecode FROM Students WHERE ID=?"), {other}).toInt(), -3);  // not shown yet
}

TEST_F(StudentDisplayTest, PicturesAndWhenEntriesAreReportedMissing) {
    // Names run from A to E so the default order of the register visits these rows in that
    // sequence; the navigation below depends on it.
    const qint32 both = addStudent({{"Name", "A both"}, {"AdmitDate", "2012-06-01"}});
    const qint32 none = addStudent({{"Name", "B none"}, {"AdmitDate", "2012-06-01"}});
    const qint32 broken = addStudent({{"Name", "C broken"}, {"AdmitDate", "2012-06-01"}});
    const qint32 brokenTC = addStudent({{"Name", "D broken with TC"}, {"AdmitDate", "2012-06-01"}});
    addStudent({{"Name", "E no date"}});
    const QString folder = yearFolder();
    // The photo is "<id>.JPG" with an upper-case extension. The signature is "<id>S.jpg" holding
    // BMP data. Both are expected to load.
    writePicture(folder + QStringLiteral("/%1.JPG").arg(both), "JPG");
    writePicture(folder + QStringLiteral("/%1S.jpg").arg(both), "BMP");  // a bitmap under ".jpg"
    // Files whose content no image reader accepts.
    for (qint32 id : {broken, brokenTC}) {
        QFile f(folder + QStringLiteral("/%1.jpg").arg(id));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    // Only brokenTC gets a TC row. This is what decides whether its unreadable photo is reported.
    db().exec(QStringLiteral("INSERT INTO regTC (TCNo, StudentID) VALUES ('T1', ?)"), {brokenTC});
    openRegister();
    frmStudents& w = openWindow();
    EXPECT_FALSE(w.imgStudent->pixmap().isNull());
    EXPECT_FALSE(w.imgSign->pixmap().isNull());
    // "B none" has no picture files. Its blank pictures raise no message.
    click(QStringLiteral("cmdNext"));
    EXPECT_TRUE(w.imgStudent->pixmap().isNull());
    EXPECT_TRUE(w.imgSign->pixmap().isNull());
    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_EQ(none, w.shownId());

    click(QStringLiteral("cmdMoveFirst"));
    click(QStringLiteral("cmdMoveLast"));  // no admission date: blank pictures, not the first student's
    EXPECT_TRUE(w.imgStudent->pixmap().isNull());
    EXPECT_TRUE(w.imgSign->pixmap().isNull());

    click(QStringLiteral("cmdPrev"));  // unreadable photo, TC row: no message
    EXPECT_TRUE(prompts_.shown().isEmpty());
    click(QStringLiteral("cmdPrev"));  // unreadable photo, no TC row
    // Exactly one message is expected, for "C broken", which has an unreadable photo and no TC
    // row.
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_TRUE(prompts_.last().text.startsWith(QStringLiteral("<#7524>Some entries are missing\r\n")));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Entry"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
    EXPECT_TRUE(w.imgStudent->pixmap().isNull());

    // A failed TC look-up empties the boxes and is reported.
    db().execScript(QStringLiteral("DROP TABLE regTC"));
    // Cleared so that only the message from the failed look-up is counted.
    prompts_.clear();
    // Showing a student now queries the dropped regTC table, and that query fails.
    click(QStringLiteral("cmdMoveFirst"));
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_TRUE(prompts_.last().text.startsWith(QStringLiteral("<#7524>")));
    EXPECT_EQ(text(QStringLiteral("txtFinalTCNo")), QString());
}

// Clearing is called directly on a displayed full row. The table lists which controls are reset
// and which keep the previous student's values.
TEST_F(StudentDisplayTest, ClearingForANewStudentResetsSomeFieldsAndKeepsOthers) {
    addStudent(fullRow());
    openRegister();
    frmStudents& w = openWindow();
    ASSERT_EQ(text(QStringLiteral("txtEName")), QStringLiteral("Full"));
    // A signature pixmap is put in first, so the clearing is seen to blank it.
    w.imgSign->setPixmap(QPixmap(4, 4));
    w.ClearStudentFields();
    const struct {
        const char* control;
        const char* shown;
    } after[] = {
        // reset
        {"txtEName", ""}, {"txtKName", ""}, {"txtBirthPlace", ""}, {"txtTown", ""}, {"txtNationality", "Indian"},
        {"txtHeight", ""}, {"txtWeight", ""}, {"txtBlood", ""}, {"txtPAddress", ""}, {"txtSSLCReg", ""},
        {"txtPPin", ""}, {"txtPPhone", ""}, {"txtPEmail", ""}, {"txtCAddress", ""}, {"txtCPhone", ""},
        {"txtCEmail", ""}, {"txtGuardian", ""}, {"txtGAddress", ""}, {"txtGPhone", ""}, {"txtGEmail", ""},
        {"txtFather", ""}, {"optfLiving", "Past"}, {"txtFQualification", ""}, {"txtFJob", ""}, {"txtMother", ""},
        {"optMLiving", "Past"}, {"txtMQualification", ""}, {"txtMJob", ""}, {"txtIncome", ""},
        {"txtnDependents", ""}, {"lstBrothers_3", "0"}, {"txtTCNumber", ""}, {"txtCrafts", ""},
        {"txtAdmitNo", ""}, {"txtTande", ""}, {"txtTayi", ""},
        // kept
        {"lstCategory", "SC"}, {"lstReligion", "Jain"}, {"txtCPin", "573202"}, {"txtMarks", "500"},
        {"txtLastSchool", "KV"}, {"lstLang1", "01,  Kannada"}, {"lstScheme", "21222324, Science:- PCMB"},
        {"txtBirthPlace", ""}, {"lstHandicap", "Blind"}, {"lstExtra", "NCC"},
    };
    for (const auto& a : after) EXPECT_EQ(text(QString::fromLatin1(a.control)), QString::fromLatin1(a.shown)) << a.control;
    // The sex option, the promotion check box and the class option keep their values through the
    // clearing.
    EXPECT_TRUE(on("optSex_0"));
    EXPECT_TRUE(on("chkEligible2Promote"));
    EXPECT_TRUE(on("optClass_1"));  // kept
    EXPECT_EQ(w.txtBirthPlace->toolTip(), QStringLiteral("Belur"));  // tool tip kept
    // The birth date is kept as well.
    EXPECT_EQ(w.dtpDOB->value(), QDate(2000, 5, 17));
    // Both pictures are blanked.
    EXPECT_TRUE(w.imgStudent->pixmap().isNull());
    EXPECT_TRUE(w.imgSign->pixmap().isNull());
}

}  // namespace
