// The admission window's record display and the clearing of the form for a new student.

#include "admission/StudentCodes.h"
#include "admission/frmStudents.h"

#include "common/AppState.h"
#include "common/NumberWords.h"
#include "common/PictureFiles.h"
#include "platform/db/Database.h"
#include "platform/db/RecordSet.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>

namespace {

// A fixed list shows the entry of that text, or no entry when it has none.
void admShowEntry(QComboBox* list, const QString& text) {
    // findText returns -1 when there is no exact, case-sensitive match, which leaves the list
    // without a selection. For example, "kannada" does not select "Kannada".
    list->setCurrentIndex(list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// An editable list shows any text; an entry of that text becomes the selection.
void admShowText(QComboBox* list, const QString& text) {
    // The selection is made first and the edit text set after it, so text that has no entry still
    // appears in the field.
    list->setCurrentIndex(list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    list->setEditText(text);
}

// A fixed list at a position, or no entry when the position is none or outside the list.
void admShowPosition(QComboBox* list, std::optional<int> position) {
    // For example, position 5 in a three-entry list, or a negative position, gives no entry (-1).
    list->setCurrentIndex(position && *position >= 0 && *position < list->count() ? *position : -1);
}

void admShowPicture(QLabel* picture, const QImage& image) {
    // A null image clears the label, so a picture from an earlier row never stays.
    if (image.isNull())
        picture->clear();
    else
        picture->setPixmap(QPixmap::fromImage(image));
}

// The editable lists that stand empty when the row holds no text for them.
void admShowTextOrNone(QComboBox* list, const QString& text) {
    // Empty text gives no selection and a blank edit field.
    if (text.isEmpty()) {
        list->setCurrentIndex(-1);
        list->setEditText(QString());
    } else {
        admShowText(list, text);
    }
}

class AdmWaitCursor {
public:
    // The wait cursor is restored on every exit, including an exception from readCurrent or from a
    // later look-up.
    AdmWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~AdmWaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

void frmStudents::ShowStudentRecord() {
    // Without a current row the form is left unchanged.
    if (!set_.hasCurrent()) return;
    AdmWaitCursor wait;
    const db::RecordSet rs = set_.readCurrent(app_.db());
    // shownId_ is set only after the read succeeds, so a failed read keeps the previous id.
    shownId_ = set_.currentId();
    // T reads a column as text, giving the default when the column holds nothing.
    auto T = [&rs](const char* column, const QString& defaultText = QString()) {
        return db::FieldText(rs, QString::fromLatin1(column), defaultText);
    };

    // Radio button 0 is male; any other stored value selects button 1.
    optSex[admission::IsMale(T("Sex")) ? 0 : 1]->setChecked(true);
    admShowEntry(lstHandicap, admission::HandicapEntry(T("PH", QStringLiteral("No"))));

    // Date of birth; one the box cannot show leaves it without a date and is given in words.
    const QString dobText = T("DOB", QStringLiteral("?"));
    QPalette wordsPalette = txtDateWords->palette();
    // "?" is the default given above, so a missing birth date shows the warning picture and red
    // words.
    if (dobText == QLatin1String("?")) {
        dtpDOB->setValue(std::nullopt);
        imgDOB->show();
        txtDateWords->setText(QStringLiteral("Birth date not Set"));
        wordsPalette.setColor(QPalette::Text, Qt::red);
    } else {
        const std::optional<QDate> dob = admission::StoredDate(dobText);
        dtpDOB->setValue(dob);
        imgDOB->hide();
        // Text that StoredDate cannot read leaves the box without a date, and the words field
        // shows the stored text as it is.
        txtDateWords->setText(dob ? DateInWords(*dob) : dobText);
        // The window's text colour is restored, so the red from an earlier row does not carry
        // over.
        wordsPalette.setColor(QPalette::Text, palette().color(QPalette::Text));
    }
    txtDateWords->setPalette(wordsPalette);

    chkTransfer->setText(admission::TransferCaption(T("ext")));
    // The transfer box is unchecked on every display; only its caption comes from the row.
    chkTransfer->setChecked(false);

    txtRegNo->setText(T("regno", QStringLiteral("?")));
    txtEName->setText(T("Name"));
    txtKName->setText(T("Hesaru"));
    txtBirthPlace->setText(T("BirthPlace"));
    txtBirthPlace->setToolTip(txtBirthPlace->text());
    txtTown->setText(T("Town"));
    txtTown->setToolTip(txtTown->text());
    admShowTextOrNone(lstDistrict, T("District"));
    admShowTextOrNone(lstTaluk, T("Taluk"));
    txtNationality->setText(T("Nationality", QStringLiteral("Indian")));
    admShowText(lstReligion, T("Religion", QStringLiteral("Hindu")));
    admShowText(lstCaste, T("Caste"));
    admShowEntry(lstCategory, T("Category", QStringLiteral("None")));
    admShowText(lstMotherTounge, T("MotherTounge", QStringLiteral("Kannada")));
    txtSpokenLang->setText(T("SpokenLanguages"));
    txtHeight->setText(T("Height"));
    txtWeight->setText(T("Weight"));
    txtBlood->setText(T("BloodGroup"));
    txtHealthInfo->setText(T("HealthInfo"));

    txtPAddress->setText(T("pAdd"));
    admShowTextOrNone(lstPTaluk, T("pTaluk"));
    admShowTextOrNone(lstPDistrict, T("pDist"));
    admShowText(lstPState, T("pState", QStringLiteral("Karnataka")));
    txtPPin->setText(T("pPin"));
    txtPPhone->setText(T("pPhone"));
    txtPEmail->setText(T("pEmail"));
    txtCAddress->setText(T("cAdd"));
    admShowTextOrNone(lstCTaluk, T("cTaluk"));
    admShowTextOrNone(lstCDistrict, T("cDist"));
    admShowText(lstCState, T("cState"));
    txtCPin->setText(T("cPin"));
    txtCPhone->setText(T("cPhone"));
    txtCEmail->setText(T("cEmail"));

    txtGuardian->setText(T("gName"));
    // The guardian frame is enabled only when a guardian name is stored.
    fraGuardian->setEnabled(!txtGuardian->text().isEmpty());
    txtGAddress->setText(T("gAdd"));
    txtGPhone->setText(T("gPhone"));
    txtGEmail->setText(T("gEmail"));

    txtFather->setText(T("fName"));
    txtTande->setText(T("Tande"));
    admShowPosition(optfLiving, admission::ListPosition(T("fLiving")));
    txtFQualification->setText(T("fQuali"));
    txtFJob->setText(T("fOccup"));
    txtMother->setText(T("mName"));
    txtTayi->setText(T("Taayi"));
    admShowPosition(optMLiving, admission::ListPosition(T("mLiving")));
    txtMQualification->setText(T("mQuali"));
    txtMJob->setText(T("mOccup"));
    txtIncome->setText(T("income"));
    txtnDependents->setText(T("dependents", QStringLiteral("0")));
    const char* siblings[4] = {"SBro", "BBro", "SSis", "BSis"};
    // The four sibling columns fill lstBrothers in order, each defaulting to "0".
    for (int i = 0; i < 4; ++i) admShowEntry(lstBrothers[i], T(siblings[i], QStringLiteral("0")));

    admShowPosition(txtPrevClass, admission::ListPosition(T("CLS", QStringLiteral("1")), 1));
    txtLastSchool->setText(T("LastSchool"));
    txtClsStudied->setText(admission::ClassStudiedShown(T("ClassStudied")));
    txtSSLCReg->setText(T("SSLCRg"));
    txtSSLCYr->setText(T("SSLCYr"));
    chkEligible2Promote->setChecked(admission::ListPosition(T("QualifiedForPromotion")) == 1);
    admShowText(lstStudyMedium, T("LMOI"));
    txtTCNumber->setText(T("TCNumber"));
    dtpTCDate->setValue(admission::StoredDate(T("TCDate")));
    txtCrafts->setText(T("Crafts"));
    admShowPosition(lstRes, admission::ListPosition(T("RS", QStringLiteral("0"))));
    txtMarks->setText(T("MO", QStringLiteral("0")));
    txtMaxMarks->setText(T("MM", QStringLiteral("0")));

    txtAdmitNo->setText(T("AdmitNo"));
    const QString admitText = T("AdmitDate");
    const std::optional<QDate> admitted = admission::StoredDate(admitText);
    // An empty admission date shows today, while stored text that cannot be read shows no date.
    dtpDateAdmit->setValue(admitText.isEmpty() ? std::optional<QDate>(QDate::currentDate()) : admitted);
    optClass[admission::ListPosition(T("AdmitClass", QStringLiteral("1"))) == 1 ? 0 : 1]->setChecked(true);
    admShowEntry(lstMediumAdmitted, T("CMOI", QStringLiteral("Kannada")));
    // Only a stored value of 1 selects the first option; any other value, or none, selects the
    // second. The session below uses the same rule.
    optAdmType[vb::Val(T("confirm")) == 1 && !T("confirm").isEmpty() ? 0 : 1]->setChecked(true);
    chkMan->setChecked(admission::IsManagementSeat(T("quota")));
    optSession[vb::Val(T("Sess")) == 1 && !T("Sess").isEmpty() ? 0 : 1]->setChecked(true);

    showRecordPosition();

    // Languages: each list shows its subject, or no entry when the look-up finds none.
    const auto languages = admission::LanguageIds(T("Lang"));
    // When no language ids are found, both lists show no entry.
    if (!languages) {
        lstLang1->setCurrentIndex(-1);
        lstLang2->setCurrentIndex(-1);
    } else {
        const int ids[2] = {languages->first, languages->second};
        QComboBox* lists[2] = {lstLang1, lstLang2};
        for (int i = 0; i < 2; ++i) {
            try {
                // Each entry text is "Code,  Title" with two spaces and must match a list item
                // exactly. A failed look-up only clears that one list.
                auto st = app_.db().prepare(QStringLiteral("SELECT Code, Title FROM Subjects WHERE ID=?"));
                st.bind(1, ids[i]);
                if (st.step())
                    admShowEntry(lists[i], st.text(0) + QStringLiteral(",  ") + st.text(1));
                else
                    lists[i]->setCurrentIndex(-1);
            } catch (const std::exception&) {
                lists[i]->setCurrentIndex(-1);
            }
        }
    }

    SelectScheme(T("Comb", QStringLiteral("None")));

    const admission::FeeCodeShown fee = admission::FeeCodeEntry(T("feecode"));
    // A fee code that needs repair is written back as 1 for the shown row.
    if (fee.repair) {
        try {
            app_.db().exec(QStringLiteral("UPDATE Students SET feecode=1 WHERE ID=?"), {shownId_});
        } catch (const std::exception&) {
            // The list still shows the repaired code; the row is repaired on the next display.
        }
    }
    admShowPosition(lstFeeCode, fee.position);
    admShowText(lstExtra, T("Extra", QStringLiteral("None")));

    bool pictureFailed = false;
    QString description;
    showPictures(rs, pictureFailed, description);

    bool tcFailed = false;
    bool tcRow = false;
    try {
        tcRow = showFinalTC(shownId_);
    } catch (const std::exception& e) {
        tcFailed = true;
        description = admission::FailureText(e);
        for (QLineEdit* box : {txtFinalTCNo, txtFinalTCDate, txtLastClass}) box->clear();
    }
    // The message appears when the TC look-up threw, or when a picture could not be read and the
    // student has no TC row. When the TC look-up fails, its text replaces any picture failure in
    // description.
    if (tcFailed || (pictureFailed && !tcRow))
        ui::msgBox(QStringLiteral("<#7524>Some entries are missing\r\n") + description, ui::Buttons::Ok,
                   ui::Icon::Information, QStringLiteral("Entry"), this);
}

void frmStudents::showPictures(const db::RecordSet& rs, bool& failed, QString& description) {
    // Both pictures are cleared first, so a row without pictures shows none.
    imgStudent->clear();
    imgSign->clear();
    const std::optional<PictureSpot> spot = pictureSpot(rs, shownId_);
    // No spot (no row or no admission date) leaves both pictures empty.
    if (!spot) return;
    // Both file names derive from sid: the photo goes to imgStudent and the signature to imgSign.
    const QString names[2] = {pictures::PhotoFileName(spot->sid), pictures::SignFileName(spot->sid)};
    QLabel* boxes[2] = {imgStudent, imgSign};
    for (int i = 0; i < 2; ++i) {
        const QString path = pictures::FindPicture(spot->folder, names[i]);
        // A missing file is not counted as a failure; only a file that exists but cannot be read
        // sets failed. description keeps the path of the last such file.
        if (path.isEmpty()) continue;
        const QImage image = pictures::ReadPicture(path);
        if (image.isNull()) {
            failed = true;
            description = QStringLiteral("The picture ") + QDir::toNativeSeparators(path) + QStringLiteral(" cannot be read");
            continue;
        }
        admShowPicture(boxes[i], image);
    }
}

bool frmStudents::showFinalTC(qint32 sid) {
    auto st = app_.db().prepare(QStringLiteral("SELECT tcno, fld14, fld4 FROM regTC WHERE StudentID=?"));
    st.bind(1, sid);
    // Without a TC row the three boxes are cleared and false tells the caller there is no TC.
    if (!st.step()) {
        for (QLineEdit* box : {txtFinalTCNo, txtFinalTCDate, txtLastClass}) box->clear();
        return false;
    }
    txtFinalTCNo->setText(st.text(0));
    const std::optional<QDate> issued = admission::StoredDate(st.text(1));
    // A readable date is shown as dd-MMM-yyyy; other text is shown as stored.
    txtFinalTCDate->setText(issued ? vb::FormatDate(*issued, u"dd-MMM-yyyy") : st.text(1));
    txtLastClass->setText(st.text(2));
    return true;
}

void frmStudents::ClearStudentFields() {
    optSex[0]->setChecked(true);
    for (QLineEdit* box : {txtEName, txtKName, txtBirthPlace, txtTown}) box->clear();
    txtNationality->setText(QStringLiteral("Indian"));
    for (QLineEdit* box : {txtHeight, txtWeight, txtBlood, txtPAddress}) box->clear();
    // The list defaults apply only when the set is empty. Otherwise these lists keep the values of
    // the student shown before New, and Category gets its last entry.
    if (set_.count() < 1) {
        lstCategory->setCurrentIndex(lstCategory->count() - 1);
        lstReligion->setCurrentIndex(0);
        lstLang1->setCurrentIndex(lstLang1->count() > 0 ? 0 : -1);
        // Each index is used only when the list has enough entries; otherwise the list shows none.
        lstLang2->setCurrentIndex(lstLang2->count() > 1 ? 1 : -1);
        lstScheme->setCurrentIndex(lstScheme->count() > 1 ? 1 : -1);
    }
    for (QLineEdit* box : {txtSSLCReg, txtPPin, txtPPhone, txtPEmail, txtCAddress, txtCPhone, txtCEmail, txtGuardian,
                           txtGAddress, txtGPhone, txtGEmail, txtFather})
        box->clear();
    optfLiving->setCurrentIndex(0);
    for (QLineEdit* box : {txtFQualification, txtFJob, txtMother}) box->clear();
    optMLiving->setCurrentIndex(0);
    for (QLineEdit* box : {txtMQualification, txtMJob, txtIncome, txtnDependents}) box->clear();
    // Each sibling count goes back to the "0" entry.
    for (QComboBox* list : lstBrothers) admShowEntry(list, QStringLiteral("0"));
    // A new student starts as eligible for promotion.
    chkEligible2Promote->setChecked(true);
    for (QLineEdit* box : {txtTCNumber, txtCrafts, txtAdmitNo}) box->clear();
    imgStudent->clear();
    // A new student never inherits the previous parents' Kannada names or signature.
    txtTande->clear();
    txtTayi->clear();
    imgSign->clear();
}
