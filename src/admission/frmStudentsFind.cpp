// Finding a student in the admission window: Enter in the name box or the admission-number box
// while browsing opens the students found as the browsed set.

#include "admission/EntryAids.h"
#include "admission/StudentCodes.h"
#include "admission/frmStudents.h"

#include "common/AppState.h"
#include "platform/db/RecordSet.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/ui/Prompts.h"

#include <QLineEdit>

void frmStudents::nameSearch() {
    const admission::StudentQuery query =
        admission::NameSearchQuery(txtEName->text(), static_cast<int>(vb::Val(property("Tag").toString())),
                                   static_cast<int>(app_.gExt), order_);
    runSearch(query.sql, query.values);
}

void frmStudents::admitNoSearch() {
    // An empty box keeps the browsed set.
    if (const auto query = admission::AdmitNoSearchQuery(txtAdmitNo->text(), static_cast<int>(app_.gExt), order_))
        runSearch(query->sql, query->values);
}

void frmStudents::runSearch(const QString& sql, const QVariantList& values) {
    auto failed = [this](const std::exception& e) {
        ui::msgBox(QStringLiteral("<#7521>") + QString::number(admission::FailureNumber(e)), ui::Buttons::Ok,
                   ui::Icon::Exclamation, ui::kAppTitle, this);
    };
    db::RecordSet found;
    try {
        found.open(app_.db(), sql, values);
    } catch (const std::exception& e) {
        // The set browsed before stays, with its lists.
        failed(e);
        return;
    }
    app_.gRsStudent = std::move(found);
    set_.take(app_.gRsStudent);
    if (set_.count() == 0) {
        ui::msgBox(QStringLiteral("No such records found"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("Admission Register"), this);
        ClearStudentFields();
        shownId_ = 0;
        showRecordPosition();
        return;
    }
    try {
        FillNameList();
        ShowStudentRecord();
    } catch (const std::exception& e) {
        failed(e);
    }
}
