// The admission window's save, the admission number proposed for a new student and the hidden
// register-number command.

#include "admission/AdmissionNumber.h"
#include "admission/StudentCodes.h"
#include "admission/frmStudents.h"

#include "common/AppState.h"
#include "common/NameHelpers.h"
#include "platform/db/RecordSet.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Collects the list's text, index and item data for saving; data is read only when an item is
// chosen, so with index -1 it keeps its default.
admission::FormList saveList(const QComboBox* list) {
    admission::FormList item;
    item.text = list->currentText();
    item.index = list->currentIndex();
    if (item.index >= 0) item.data = list->itemData(item.index).toLongLong();
    // A fixed list without a choice shows no text.
    if (item.index < 0 && !list->isEditable()) item.text.clear();
    return item;
}

}  // namespace

// Copies the window's controls into a StudentForm without checking them; storeEntry hands the
// result to CheckStudentForm. Each group of option buttons becomes one flag that is true when its
// first button is checked.
admission::StudentForm frmStudents::readForm() const {
    admission::StudentForm f;
    f.name = txtEName->text();
    f.kannadaName = txtKName->text();
    f.male = optSex[0]->isChecked();
    f.handicap = saveList(lstHandicap);
    f.dob = dtpDOB->value();
    f.birthPlace = txtBirthPlace->text();
    f.town = txtTown->text();
    f.taluk = saveList(lstTaluk);
    f.district = saveList(lstDistrict);
    f.nationality = txtNationality->text();
    f.religion = saveList(lstReligion);
    f.caste = saveList(lstCaste);
    f.category = saveList(lstCategory);
    f.motherTongue = saveList(lstMotherTounge);
    f.spokenLanguages = txtSpokenLang->text();
    f.height = txtHeight->text();
    f.weight = txtWeight->text();
    f.bloodGroup = txtBlood->text();
    f.healthInfo = txtHealthInfo->text();
    f.reservation = saveList(lstRes);

    f.pAddress = txtPAddress->text();
    f.pTaluk = saveList(lstPTaluk);
    f.pDistrict = saveList(lstPDistrict);
    f.pState = saveList(lstPState);
    f.pPin = txtPPin->text();
    f.pPhone = txtPPhone->text();
    f.pEmail = txtPEmail->text();
    f.cAddress = txtCAddress->text();
    f.cTaluk = saveList(lstCTaluk);
    f.cDistrict = saveList(lstCDistrict);
    f.cState = saveList(lstCState);
    f.cPin = txtCPin->text();
    f.cPhone = txtCPhone->text();
    f.cEmail = txtCEmail->text();
    f.guardian = txtGuardian->text();
    f.gAddress = txtGAddress->text();
    f.gPhone = txtGPhone->text();
    f.gEmail = txtGEmail->text();

    f.father = txtFather->text();
    f.tande = txtTande->text();
    f.fatherLiving = saveList(optfLiving);
    f.fatherQualification = txtFQualification->text();
    f.fatherJob = txtFJob->text();
    f.mother = txtMother->text();
    f.tayi = txtTayi->text();
    f.motherLiving = saveList(optMLiving);
    f.motherQualification = txtMQualification->text();
    f.motherJob = txtMJob->text();
    f.income = txtIncome->text();
    f.dependents = txtnDependents->text();
    // Reads exactly four brother lists, so lstBrothers must hold at least four.
    for (int i = 0; i < 4; ++i) f.brothers[i] = saveList(lstBrothers[i]);

    f.previousClass = saveList(txtPrevClass);
    f.classStudied = txtClsStudied->text();
    f.lastSchool = txtLastSchool->text();
    f.sslcRegister = txtSSLCReg->text();
    f.sslcYear = txtSSLCYr->text();
    f.eligibleToPromote = chkEligible2Promote->isChecked();
    f.studyMedium = saveList(lstStudyMedium);
    f.tcNumber = txtTCNumber->text();
    f.tcDate = dtpTCDate->value();
    f.crafts = txtCrafts->text();
    f.marks = txtMarks->text();
    f.maxMarks = txtMaxMarks->text();
    f.annualExam = optSession[0]->isChecked();

    f.transfer = chkTransfer->isChecked();
    f.managementSeat = chkMan->isChecked();
    f.admitNo = txtAdmitNo->text();
    f.admitDate = dtpDateAdmit->value();
    f.firstYear = optClass[0]->isChecked();
    f.mediumAdmitted = saveList(lstMediumAdmitted);
    f.finalised = optAdmType[0]->isChecked();
    f.language1 = saveList(lstLang1);
    f.language2 = saveList(lstLang2);
    f.scheme = saveList(lstScheme);
    f.feeCode = saveList(lstFeeCode);
    f.extra = saveList(lstExtra);
    return f;
}

// Checks the form first and returns false without touching the database when it is refused. After
// a successful store it updates the name set, the shown id and the position display, enables
// editing and sets mode_ to 3. Any failure leaves mode_ as it was, so a new entry stays in mode 2
// and the next picture click tries the save again.
bool frmStudents::storeEntry() {
    const bool newEntry = mode_ == 2;
    const admission::StudentForm form = readForm();
    // Today's date goes to the check, so any date rule is judged against the day of saving.
    if (const auto refusal = admission::CheckStudentForm(form, newEntry, QDate::currentDate())) {
        // A negative tab in the refusal leaves the current tab open; the control is found by
        // object name, and when none matches, only the message is shown.
        if (refusal->tab >= 0) tabInfo->setCurrentIndex(refusal->tab);
        if (auto* control = findChild<QWidget*>(refusal->control)) control->setFocus();
        ui::msgBox(QStringLiteral("Enter ") + refusal->label + QStringLiteral(" properly"), ui::Buttons::Ok,
                   ui::Icon::Exclamation, QStringLiteral("Incomplete Entry"), this);
        return false;
    }
    try {
        // A new row joins the register being worked on; a stored row starts from its own
        // register, whatever register the last menu chose.
        int startExt = static_cast<int>(app_.gExt);
        if (!newEntry) {
            const QString stored =
                db::FieldText(app_.db().scalar(QStringLiteral("SELECT ext FROM Students WHERE ID=?"), {shownId_}),
                              QStringLiteral("INTEGER"), QString());
            // An empty result, such as a missing row, keeps the global register from gExt as the
            // start.
            if (!stored.isEmpty()) startExt = static_cast<int>(vb::Val(stored));
        }
        // An id of 0 asks for a new row; the returned id is used from here on for both the name
        // set and shownId_.
        const qint32 id = admission::StoreStudentRow(app_.db(), newEntry ? 0 : shownId_,
                                                     admission::StudentColumnValues(form, startExt));
        const QString name = TrimBlanks(form.name).toUpper();
        const QString hesaru = TrimBlanks(form.kannadaName);
        // The name set holds the trimmed, upper-cased English name and the trimmed Kannada name;
        // an edited row's names are changed only when that row is the set's current one.
        if (newEntry) {
            set_.add({id, name, hesaru});
        } else if (set_.currentId() == id) {
            set_.setCurrentNames(name, hesaru);
        }
        shownId_ = id;
        showRecordPosition();
    } catch (const std::exception& e) {
        ui::msgBox(QStringLiteral("The student record could not be saved.\n") + admission::FailureText(e),
                   ui::Buttons::Ok, ui::Icon::Exclamation, ui::kAppTitle, this);
        return false;
    }
    cmdEdit->setEnabled(true);
    mode_ = 3;
    return true;
}

// ---- admission number ------------------------------------------------------------------------

void frmStudents::proposeAdmissionNumber() {
    // Only a new entry (mode 2) with an admission date set gets a proposal; the number depends on
    // the admission year and the current register in gExt.
    if (mode_ != 2) return;
    const std::optional<QDate> admitted = dtpDateAdmit->value();
    if (!admitted) return;
    try {
        txtAdmitNo->setText(
            admission::ProposeAdmissionNumber(app_.db(), admitted->year(), static_cast<int>(app_.gExt)));
    } catch (const std::exception&) {
        // The proposal reports nothing: the box keeps what the user typed.
    }
}

// Does nothing until an admission date is set, and nothing unless the user confirms for that year.
void frmStudents::cmdAutoNoClick() {
    const std::optional<QDate> admitted = dtpDateAdmit->value();
    if (!admitted) return;
    const int year = admitted->year();
    if (!ui::askYesNo(QStringLiteral("Auto Generate Student register number Admition number for all students clearing "
                                     "previous entries for ") +
                          QString::number(year),
                      QStringLiteral("Admit no"), ui::Icon::None, this))
        return;
    // The button stays disabled while the numbering runs, so a second click cannot start another
    // run; it is enabled again whether the run succeeds or throws a std::exception.
    cmdAutoNo->setEnabled(false);
    try {
        // The college code from the application state goes to the numbering with the year.
        admission::SetRegisterNumbersFromAdmission(app_.db(), year, app_.gCollegeCode);
    } catch (const std::exception& e) {
        ui::warn(admission::FailureText(e), ui::kAppTitle, this);
    }
    cmdAutoNo->setEnabled(true);
}
