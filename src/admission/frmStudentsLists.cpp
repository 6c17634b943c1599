// The admission window's lists: districts, taluks, languages, combinations, castes and the two
// name lists, and the move to a student chosen from a name list.

#include "admission/AdmissionLists.h"
#include "admission/StudentCodes.h"
#include "admission/frmStudents.h"

#include "common/AppState.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace {

// A fill is no choice: the lists' choice handlers stay quiet while it runs.
void admFill(QComboBox* list, const QVector<admission::ListItem>& items) {
    const QSignalBlocker quiet(list);
    list->clear();
    for (const admission::ListItem& item : items) list->addItem(item.text, item.data);
    list->setCurrentIndex(-1);
}

// An editable list keeps the text it showed when it is filled anew.
void admRefill(QComboBox* list, const QStringList& entries) {
    const QSignalBlocker quiet(list);
    const QString text = list->currentText();
    list->clear();
    list->addItems(entries);
    list->setCurrentIndex(-1);
    list->setEditText(text);
}

}  // namespace

void frmStudents::LoadDistrictInfo(int) {
    const QStringList names = admission::DistrictNames(app_.db());
    for (QComboBox* list : {lstDistrict, lstPDistrict, lstCDistrict}) admRefill(list, names);
}

void frmStudents::LoadTalukInfo(int selector) {
    QVector<QComboBox*> lists;
    switch (selector) {
    case 0: lists = {lstTaluk, lstPTaluk, lstCTaluk}; break;
    case 1: lists = {lstTaluk}; break;
    case 2: lists = {lstPTaluk}; break;
    case 3: lists = {lstCTaluk}; break;
    default: return;
    }
    try {
        const QVector<admission::ListItem> items = admission::TalukItems(app_.db());
        for (QComboBox* list : lists) {
            const QString text = list->currentText();
            admFill(list, items);
            list->setEditText(text);
        }
    } catch (const std::exception& e) {
        ui::msgBox(QStringLiteral("<#7525>") + QString::number(admission::FailureNumber(e)), ui::Buttons::Ok,
                   ui::Icon::Information, QStringLiteral("Entry"), this);
    }
}

void frmStudents::LoadSubjectsAndSchemes() {
    const QVector<admission::ListItem> languages = admission::LanguageItems(app_.db());
    admFill(lstLang1, languages);
    admFill(lstLang2, languages);
    admFill(lstScheme, admission::SchemeItems(app_.db()));
}

void frmStudents::SelectScheme(const QString& code) {
    QStringList items;
    for (int i = 0; i < lstScheme->count(); ++i) items << lstScheme->itemText(i);
    lstScheme->setCurrentIndex(admission::SchemeIndex(items, code));
}

void frmStudents::LoadCasteList() {
    const QStringList castes = admission::CasteNames(app_.db());
    // With no caste stored the list keeps what it had.
    if (!castes.isEmpty()) admRefill(lstCaste, castes);
}

void frmStudents::clearNameLists() {
    lstEName->clear();
    lstKName->clear();
}

void frmStudents::FillNameList() {
    lstEName->blockSignals(true);
    lstKName->blockSignals(true);
    admFill(lstEName, admission::EnglishNameItems(set_.entries()));
    admFill(lstKName, admission::KannadaNameItems(set_.entries(), order_ == QLatin1String(" ORDER BY Name")));
    lstEName->blockSignals(false);
    lstKName->blockSignals(false);
}

void frmStudents::GotoStudent(int position) {
    if (set_.count() == 0) return;
    if (!set_.moveTo(position + 1)) return;
    ShowStudentRecord();
}
