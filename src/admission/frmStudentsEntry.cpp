// The admission window's field entry: Enter carries the focus along a fixed chain of fields,
// the Down arrow drops some lists down, a few boxes are tidied when they are left, the Kannada
// boxes switch Kannada typing, a district refills its taluks and an address taluk selects its
// district; and the marks percentage, the date of birth in words and the address copy.

#include "admission/EntryAids.h"
#include "admission/frmStudents.h"

#include "common/NameHelpers.h"
#include "common/NumberWords.h"
#include "platform/db/Database.h"
#include "common/AppState.h"
#include "platform/kannada/KannadaTyping.h"
#include "platform/ui/DateBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>

// Routes keyboard entry in the admission window. wireEntry fills two tables: enterChain_, which
// maps each field to the handler Enter runs there, and dropDownLists_, the combo boxes that the
// Down arrow opens. It then installs this window as the event filter on those fields and on a few
// more watched only for focus. entryEvent, given a watched object and its event, dispatches key
// presses through the tables; on focus changes it toggles Kannada typing and calls fieldLeft,
// which tidies or recomputes the field just left. Handlers move the caret with focusField, and the
// district and taluk lists update each other through districtChosen and talukChosen, with
// listGuard_ breaking the loop between them.
void frmStudents::wireEntry() {
    // `to` builds a handler that only moves the focus; `tabTo` switches the tab first, because
    // focusField skips controls that are not visible and would otherwise pass over a field on a
    // hidden page.
    auto to = [this](QWidget* target) { return [this, target] { focusField(target); }; };
    auto tabTo = [this](int tab, QWidget* target) {
        return [this, tab, target] {
            tabInfo->setCurrentIndex(tab);
            focusField(target);
        };
    };
    auto& chain = enterChain_;
    // Only browsing mode 1 searches, and not while loading_ is set; modes 2 and 3 go on to the
    // Kannada name. In any other mode Enter is still consumed here and does nothing.
    chain[txtEName] = [this] {
        if (mode_ == 1) {
            if (!loading_) nameSearch();
        } else if (mode_ == 2 || mode_ == 3) {
            focusField(txtKName);
        }
    };
    // Both sex radio buttons lead to the date of birth.
    chain[optSex[0]] = chain[optSex[1]] = to(dtpDOB);
    chain[txtBirthPlace] = to(txtTown);
    chain[txtTown] = to(lstDistrict);
    chain[lstDistrict] = to(lstTaluk);
    chain[lstTaluk] = to(txtNationality);
    chain[txtNationality] = to(lstReligion);
    chain[lstReligion] = to(lstCaste);
    chain[lstCaste] = to(lstCategory);
    chain[lstCategory] = to(lstMotherTounge);
    chain[lstMotherTounge] = to(txtSpokenLang);
    chain[txtSpokenLang] = to(txtHeight);
    chain[txtHeight] = to(txtWeight);
    chain[txtWeight] = to(txtBlood);
    chain[txtBlood] = to(txtHealthInfo);
    // The last personal field ends on the Address tab, page 1, after calling cmdNewClick when
    // mode_ is 2.
    chain[txtHealthInfo] = [this] {
        if (mode_ == 2) cmdNewClick();
        tabInfo->setCurrentIndex(1);
        focusField(txtPAddress);
    };
    chain[lstPDistrict] = to(lstPTaluk);
    chain[lstPTaluk] = to(lstPState);
    chain[lstPState] = to(txtPPin);
    chain[txtPPin] = to(txtPPhone);
    chain[txtPPhone] = to(txtPEmail);
    chain[txtPEmail] = to(cmdCopyAddress);
    // A checked Guardian box leads into the guardian frame, which its toggled connection below has
    // enabled. An unchecked one skips the frame and goes straight to the father on the Family tab,
    // page 2.
    chain[optGuardian] = [this] {
        if (optGuardian->isChecked()) {
            focusField(txtGuardian);
        } else {
            tabInfo->setCurrentIndex(2);
            focusField(txtFather);
        }
    };
    chain[txtGuardian] = to(txtGAddress);
    chain[txtGPhone] = to(txtGEmail);
    chain[txtGEmail] = tabTo(2, txtFather);
    chain[optfLiving] = to(txtFQualification);
    chain[txtFQualification] = to(txtFJob);
    chain[txtFJob] = to(txtMother);
    chain[optMLiving] = to(txtMQualification);
    chain[txtMQualification] = to(txtMJob);
    chain[txtMJob] = to(txtIncome);
    chain[txtIncome] = to(txtnDependents);
    chain[txtnDependents] = to(lstBrothers[0]);
    // Links brother and sister lists 0 to 1, 1 to 2 and 2 to 3; list 3 leaves for the
    // Qualification tab on the next line.
    for (int i = 0; i < 3; ++i) chain[lstBrothers[i]] = to(lstBrothers[i + 1]);
    chain[lstBrothers[3]] = tabTo(3, txtPrevClass);
    chain[txtPrevClass] = to(txtLastSchool);
    chain[txtLastSchool] = to(chkEligible2Promote);
    chain[lstStudyMedium] = to(txtTCNumber);
    chain[txtTCNumber] = to(dtpTCDate);
    // In mode 2 cmdNewClick runs and the tab is not switched here; in other modes the Admission
    // tab, page 4, is shown before the admission number takes the focus.
    chain[txtCrafts] = [this] {
        if (mode_ == 2)
            cmdNewClick();
        else
            tabInfo->setCurrentIndex(4);
        focusField(txtAdmitNo);
    };
    // Works like the name box: mode 1 searches by admission number unless loading_ is set, and
    // modes 2 and 3 go on to the admission date.
    chain[txtAdmitNo] = [this] {
        if (mode_ == 1) {
            if (!loading_) admitNoSearch();
        } else if (mode_ == 2 || mode_ == 3) {
            focusField(dtpDateAdmit);
        }
    };
    chain[lstMediumAdmitted] = to(optAdmType[1]);
    chain[lstLang1] = to(lstLang2);
    chain[lstLang2] = to(lstScheme);

    // These are the combo boxes whose popup opens on a plain Down arrow in entryEvent; the set
    // holds nothing but combo boxes, so entryEvent casts to QComboBox.
    for (QComboBox* list : {lstCategory, lstDistrict, lstTaluk, lstReligion, lstMotherTounge, lstPDistrict, lstPTaluk,
                            lstCDistrict, lstCTaluk, optfLiving, optMLiving, lstStudyMedium, lstMediumAdmitted, lstLang1,
                            lstLang2})
        dropDownLists_.insert(list);

    // Every field with a handler is watched.
    QSet<QObject*> watched(dropDownLists_);
    // Adds every field that has an Enter handler, so a field with only a Down arrow entry or only
    // an Enter entry is still watched.
    for (auto it = chain.cbegin(); it != chain.cend(); ++it) watched.insert(it.key());
    // These are watched mainly for their focus events: the Kannada boxes switch typing, and the
    // rest are tidied or recomputed in fieldLeft.
    for (QWidget* w : std::initializer_list<QWidget*>{txtKName, txtTande, txtTayi, txtFather, txtMother, txtMarks,
                                                      txtMaxMarks, dtpDOB, txtBlood, txtCEmail, dtpDateAdmit})
        watched.insert(w);
    for (QObject* o : watched) o->installEventFilter(this);

    // The guardian frame is enabled exactly while the box is checked; the layout creates it
    // disabled, to match the unchecked box.
    connect(optGuardian, &QCheckBox::toggled, this, [this](bool on) { fraGuardian->setEnabled(on); });
    connect(cmdCopyAddress, &QPushButton::clicked, this, [this] { cmdCopyAddressClick(); });
    // A push button of the keyboard path answers Enter as it answers the space bar.
    cmdCopyAddress->setAutoDefault(true);

    // Each district list refills its own taluk list through districtChosen, for the personal,
    // permanent and correspondence blocks.
    const std::pair<QComboBox*, QComboBox*> blocks[] = {
        {lstDistrict, lstTaluk}, {lstPDistrict, lstPTaluk}, {lstCDistrict, lstCTaluk}};
    for (const auto& [district, taluk] : blocks) {
        connect(district, &QComboBox::currentIndexChanged, this,
                [this, district = district, taluk = taluk] { districtChosen(district, taluk); });
        // A district the user picks does not keep a taluk of another district.
        connect(district, &QComboBox::activated, this, [taluk = taluk] {
            // When a district is picked, the refill runs first; if the shown taluk is not one of
            // the new district's (index -1), its text is cleared here.
            if (taluk->currentIndex() < 0) taluk->setEditText(QString());
        });
    }
    // Only the permanent and correspondence taluks select their district; the personal-tab taluk
    // has no such link.
    for (const auto& [taluk, district] : {std::pair{lstPTaluk, lstPDistrict}, std::pair{lstCTaluk, lstCDistrict}})
        connect(taluk, &QComboBox::currentIndexChanged, this,
                [this, taluk = taluk, district = district] { talukChosen(taluk, district); });

    // The Tab key follows the Enter chain and fills its gaps; the boxes the window fills itself
    // are left out of it.
    txtDateWords->setFocusPolicy(Qt::ClickFocus);
    // Both boxes are filled by the window itself, from DateInWords and computeMarks, so they take
    // the focus only on a click.
    txtPercentage->setFocusPolicy(Qt::ClickFocus);
    QWidget* const order[] = {
        txtEName, txtKName,
        optSex[0], optSex[1], lstHandicap, dtpDOB, txtBirthPlace, txtTown, lstDistrict, lstTaluk, txtNationality,
        lstReligion, lstCaste, lstCategory, lstMotherTounge, txtSpokenLang, lstRes, txtHeight, txtWeight, txtBlood,
        txtHealthInfo,
        txtPAddress, lstPDistrict, lstPTaluk, lstPState, txtPPin, txtPPhone, txtPEmail, cmdCopyAddress, txtCAddress,
        lstCDistrict, lstCTaluk, lstCState, txtCPin, txtCPhone, txtCEmail, optGuardian, txtGuardian, txtGAddress,
        txtGPhone, txtGEmail,
        txtFather, txtTande, optfLiving, txtFQualification, txtFJob, txtMother, txtTayi, optMLiving, txtMQualification,
        txtMJob, txtIncome, txtnDependents, lstBrothers[0], lstBrothers[1], lstBrothers[2], lstBrothers[3],
        txtPrevClass, txtLastSchool, chkEligible2Promote, txtClsStudied, txtSSLCReg, txtSSLCYr, lstStudyMedium,
        txtTCNumber, dtpTCDate, txtMarks, txtMaxMarks, optSession[0], optSession[1], txtCrafts,
        txtAdmitNo, dtpDateAdmit, txtRegNo, chkTransfer, optClass[0], optClass[1], lstMediumAdmitted, optAdmType[0],
        optAdmType[1], chkMan, lstLang1, lstLang2, lstScheme, lstFeeCode, lstExtra};
    // Links each control to the next one in the list, so the Tab order runs the list from txtEName
    // to lstExtra.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

bool frmStudents::entryEvent(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // A field with no Enter handler gets the key back, with its normal behaviour.
            const auto handler = enterChain_.constFind(watched);
            if (handler == enterChain_.cend()) return false;
            // Returning true consumes Enter, so a combo box or line edit does not act on it as
            // well.
            handler.value()();
            return true;
        }
        // Only a bare Down arrow counts; with any modifier held the key goes on to the widget.
        if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier) {
            // In the name box, Down jumps to the name list and is consumed only in mode 1; in any
            // other mode the line edit keeps the key.
            if (watched == txtEName) {
                if (mode_ == 1) focusField(lstEName);
                return mode_ == 1;
            }
            if (dropDownLists_.contains(watched)) {
                static_cast<QComboBox*>(watched)->showPopup();
                return true;
            }
        }
        return false;
    }
    case QEvent::FocusIn:
        // Kannada typing stays on only while one of the three Kannada name boxes holds the focus,
        // and it is switched off again on focus out.
        if (watched == txtKName || watched == txtTande || watched == txtTayi)
            kannada::setKannadaTyping(static_cast<QWidget*>(watched), true);
        return false;
    case QEvent::FocusOut: {
        if (watched == txtKName || watched == txtTande || watched == txtTayi)
            kannada::setKannadaTyping(static_cast<QWidget*>(watched), false);
        // Only a move to another control of this window is the field's validation: a message
        // box, a drop-down or another window taking the focus runs no handler.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) fieldLeft(watched);
        return false;
    }
    default:
        return false;
    }
}

void frmStudents::fieldLeft(QObject* field) {
    // Parents' names are passed through FormatPersonName and upper-cased when left; the student's
    // English name follows the same rule below.
    if (field == txtFather || field == txtMother) {
        auto* box = static_cast<QLineEdit*>(field);
        box->setText(FormatPersonName(box->text()).toUpper());
    } else if (field == txtEName) {
        txtEName->setText(FormatPersonName(txtEName->text()).toUpper());
    } else if (field == txtMarks || field == txtMaxMarks) {
        // Leaving either marks box recomputes the percentage, so it stays current whichever box
        // was edited last.
        computeMarks();
    } else if (field == dtpDOB) {
        // An empty date, with no value, leaves the words box as it was.
        if (const std::optional<QDate> dob = dtpDOB->value()) txtDateWords->setText(DateInWords(*dob));
    } else if (field == txtBlood) {
        txtBlood->setText(txtBlood->text().toUpper());
    } else if (field == txtPEmail || field == txtCEmail) {
        auto* box = static_cast<QLineEdit*>(field);
        box->setText(box->text().toLower());
    } else if (field == txtGEmail) {
        if (mode_ == 2) tabInfo->setCurrentIndex(2);
    } else if (field == dtpDateAdmit) {
        // Leaving the admission date calls proposeAdmissionNumber.
        proposeAdmissionNumber();
    }
}

void frmStudents::focusField(QWidget* target) {
    // A field in a locked frame passes the focus on to the next control that can take it.
    QWidget* w = target;
    // Walks Qt's focus chain from the target, at most 1000 steps, stopping at a null link or on a
    // full circle back to the target, in which case nothing is focused.
    for (int steps = 0; w && steps < 1000; ++steps) {
        // The control must be enabled, visible, reachable by Tab and in this window; this skips a
        // locked frame's fields and the pages of hidden tabs.
        if (w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus) && w->window() == window()) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
        w = w->nextInFocusChain();
        if (w == target) return;
    }
}

void frmStudents::districtChosen(QComboBox* district, QComboBox* taluk) {
    // Set by talukChosen while it selects a district, so that selection does not refill, and so
    // clear, the taluk list the user has just chosen from.
    if (listGuard_) return;
    // The text is read before the list is cleared, so it can be put back afterwards.
    const QString shown = taluk->currentText();
    // Blocks the taluk's signals while it is emptied and refilled, so talukChosen does not fire
    // for every index change.
    const QSignalBlocker quiet(taluk);
    taluk->clear();
    try {
        auto st = app_.db().prepare(
            QStringLiteral("SELECT eTaluk, DistrictId FROM native_taluk WHERE DistrictId=? ORDER BY kTaluk"));
        // DistrictId is the district's row plus one: row 0 binds 1, and an empty district (row -1)
        // binds 0.
        st.bind(1, district->currentIndex() + 1);
        while (st.step()) taluk->addItem(st.text(0), st.value(1).toLongLong());
    } catch (const std::exception&) {
        // The list stays as far as it was filled.
    }
    // The taluk shown stays shown, chosen when it is one of the district's.
    taluk->setCurrentIndex(taluk->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // The text is set again because selecting index -1 clears an editable combo box's text;
    // without this a typed taluk from another district would vanish.
    taluk->setEditText(shown);
}

void frmStudents::talukChosen(QComboBox* taluk, QComboBox* district) {
    const int index = taluk->currentIndex();
    if (index < 0) return;
    // Reverses districtChosen's plus one: a taluk stored with DistrictId 3 selects district row 2.
    const qint64 position = taluk->itemData(index).toLongLong() - 1;
    // Ids outside the district list leave the district unchanged.
    if (position < 0 || position >= district->count()) return;
    listGuard_ = true;
    district->setCurrentIndex(static_cast<int>(position));
    listGuard_ = false;
}

void frmStudents::computeMarks() {
    const admission::MarksShown shown = admission::MarksPercentage(txtMarks->text(), txtMaxMarks->text());
    // The marks boxes are rewritten with the texts MarksPercentage returns, along with the
    // percentage.
    txtMarks->setText(shown.marks);
    txtMaxMarks->setText(shown.maxMarks);
    txtPercentage->setText(shown.percentage);
}

void frmStudents::cmdCopyAddressClick() {
    txtCAddress->setText(txtPAddress->text());
    // The lists take the texts as typed: nothing is looked up or refilled.
    if (!lstPTaluk->currentText().isEmpty()) lstCTaluk->setEditText(lstPTaluk->currentText());
    if (!lstPDistrict->currentText().isEmpty()) lstCDistrict->setEditText(lstPDistrict->currentText());
    txtCPin->setText(txtPPin->text());
    txtCPhone->setText(txtPPhone->text());
    txtCEmail->setText(txtPEmail->text());
    // The focus ends on the Guardian box, the next stop in the Enter chain after the copy button.
    focusField(optGuardian);
}
