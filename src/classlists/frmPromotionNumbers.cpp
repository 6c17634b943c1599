// The roll-number frame and the register numbers of the class-list window.
#include "classlists/frmPromotion.h"

#include "classlists/RegisterNumbers.h"
#include "classlists/RollNumbers.h"
#include "common/AppState.h"
#include "common/DatabaseStep.h"
#include "platform/db/Database.h"
#include "platform/ui/Prompts.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Column 4 is the starting roll number, edited through the Text1_ overlay; column 5 holds the
// course number passed as core to SetStartNumber.
constexpr int kStartColumn = 4;
constexpr int kCoreColumn = 5;

}  // namespace

// Builds the roll-number page that buildLayout places as page 1 of frames_. Starting numbers are
// edited through an overlay line edit instead of the tree's own editors.
void frmPromotion::buildRollNoFrame() {
    Frame3_ = new QGroupBox(this);
    Frame3_->setObjectName(QStringLiteral("Frame3"));
    lstRollNoDistro_ = new QTreeWidget(Frame3_);
    lstRollNoDistro_->setObjectName(QStringLiteral("lstRollNoDistro"));
    lstRollNoDistro_->setHeaderLabels({QStringLiteral("Course"), QStringLiteral("Class"),
                                       QStringLiteral("Max Strength/ Intake"), QStringLiteral("Total Admitted"),
                                       QStringLiteral("Starting Roll No"), QStringLiteral("Core")});
    lstRollNoDistro_->setRootIsDecorated(false);
    // Cells are edited only through Text1_, placed by lstRollNoDistro_DblClick.
    lstRollNoDistro_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Five widths for the visible columns; the sixth is hidden below.
    const int widths[] = {160, 80, 150, 120, 130};
    for (int c = 0; c < 5; ++c) lstRollNoDistro_->setColumnWidth(c, widths[c]);
    // The course number rides along unseen.
    lstRollNoDistro_->setColumnHidden(kCoreColumn, true);
    // The list stays disabled until the custom allotment option enables it; double-clicks on a
    // disabled list do nothing.
    lstRollNoDistro_->setEnabled(false);

    // A child of the viewport, so the viewport-relative rectangle from visualRect places it
    // exactly over a cell.
    Text1_ = new QLineEdit(lstRollNoDistro_->viewport());
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setStyleSheet(QStringLiteral("QLineEdit { background-color: #FFFFC0; }"));
    Text1_->hide();
    // The filter watches focus loss, which discards the edit.
    Text1_->installEventFilter(this);
    connect(Text1_, &QLineEdit::returnPressed, this, [this] { saveStartNumber(); });

    optRollNo_[0] = new QRadioButton(QStringLiteral("Allot Roll Numbers Independently to each class"), Frame3_);
    optRollNo_[1] = new QRadioButton(QStringLiteral("Custom Allot Roll Numbers Allotment"), Frame3_);
    for (int i = 0; i < 2; ++i) {
        optRollNo_[i]->setObjectName(QStringLiteral("optRollNo_%1").arg(i));
        // Only the custom option (index 1) enables the list; the independent option disables it
        // again.
        connect(optRollNo_[i], &QRadioButton::clicked, this, [this, i] { lstRollNoDistro_->setEnabled(i == 1); });
    }
    optRollNo_[0]->setChecked(true);
    cmdAutoRoll_ = new QPushButton(QStringLiteral("Allot Roll No"), Frame3_);
    cmdAutoRoll_->setObjectName(QStringLiteral("cmdAutoRoll"));
    cmdCancel_ = new QPushButton(QStringLiteral("Close"), Frame3_);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {cmdAutoRoll_, cmdCancel_}) b->setAutoDefault(false);
    connect(lstRollNoDistro_, &QTreeWidget::itemDoubleClicked, this, [this] { lstRollNoDistro_DblClick(); });
    connect(cmdAutoRoll_, &QPushButton::clicked, this, [this] { cmdAutoRoll_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    auto* options = new QVBoxLayout;
    options->addWidget(optRollNo_[0]);
    options->addWidget(optRollNo_[1]);
    auto* buttons = new QHBoxLayout;
    buttons->addLayout(options);
    buttons->addStretch();
    buttons->addWidget(cmdAutoRoll_);
    buttons->addWidget(cmdCancel_);
    auto* layout = new QVBoxLayout(Frame3_);
    layout->addWidget(lstRollNoDistro_, 1);
    layout->addLayout(buttons);
}

// After confirmation, shows the roll-number page and reloads one row per class of the current
// year, dropping any edit in progress. A null intake or start number shows as an empty cell.
void frmPromotion::cmdRollNo_Click() {
    if (!ui::askYesNo(QStringLiteral("Now roll number is alloted to student keylist automatically based on alphabetic "
                                     "order\r\nIt will reset previously given roll numbers\r\nAre you sure to allot "
                                     "roll numbers ?"),
                      QStringLiteral("Roll Number allotment"), ui::Icon::Critical, this))
        return;
    frames_->setCurrentWidget(Frame3_);
    Text1_->hide();
    editedRow_ = nullptr;
    lstRollNoDistro_->clear();
    try {
        for (const classlists::DistributionRow& r : classlists::RollNumberDistribution(app_.db(), app_.gAcademicYear)) {
            auto* item = new QTreeWidgetItem(lstRollNoDistro_);
            item->setText(0, r.course);
            item->setText(1, r.classCode);
            item->setText(2, r.intake.isNull() ? QString() : r.intake.toString());
            item->setText(3, QString::number(r.admitted));
            item->setText(kStartColumn, r.startNo.isNull() ? QString() : r.startNo.toString());
            item->setText(kCoreColumn, QString::number(r.core));
        }
    } catch (const db::Error& e) {
        reportFailure(QStringLiteral("The classes of the year could not be read."), e.message(),
                      QStringLiteral("Roll Number allotment"));
    }
}

// Opens the overlay only on an enabled, non-empty list whose current row is also selected. The row
// is remembered in editedRow_ for saveStartNumber.
void frmPromotion::lstRollNoDistro_DblClick() {
    if (!lstRollNoDistro_->isEnabled() || lstRollNoDistro_->topLevelItemCount() == 0) return;
    QTreeWidgetItem* row = lstRollNoDistro_->currentItem();
    if (!row || !row->isSelected()) return;
    editedRow_ = row;
    const QRect cell = lstRollNoDistro_->visualRect(lstRollNoDistro_->indexFromItem(row, kStartColumn));
    Text1_->setGeometry(cell);
    Text1_->setText(row->text(kStartColumn));
    Text1_->show();
    Text1_->setFocus();
}

// editedRow_ is cleared before the editor is hidden, because hiding removes focus and the
// focus-out filter clears it as well. The typed text goes into the cell first and stays there even
// when the save fails.
void frmPromotion::saveStartNumber() {
    QTreeWidgetItem* row = editedRow_;
    editedRow_ = nullptr;
    if (row) {
        row->setText(kStartColumn, Text1_->text());
        try {
            classlists::SetStartNumber(app_.db(), app_.gAcademicYear, row->text(kCoreColumn).toInt(), row->text(1),
                                       Text1_->text());
        } catch (const db::Error& e) {
            reportFailure(QStringLiteral("The starting roll number could not be saved."), e.message(),
                          QStringLiteral("Roll Number"));
        }
    }
    Text1_->hide();
}

// Passes every event on unchanged; focus loss only clears the edited row and hides the overlay.
bool frmPromotion::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the editor without Enter discards what was typed.
    if (watched == Text1_ && event->type() == QEvent::FocusOut) {
        editedRow_ = nullptr;
        Text1_->hide();
    }
    return QWidget::eventFilter(watched, event);
}

// Answering No still allots the numbers, only without separating girls and boys; the success
// message appears only when no database error occurred.
void frmPromotion::cmdAutoRoll_Click() {
    const bool girlsFirst =
        ui::askYesNo(QStringLiteral("Sort Girls and Boys Seperately ?\r\n'YES' to allot roll number for girls and "
                                    "boys seperately"),
                     QStringLiteral("Roll No"), ui::Icon::None, this);
    try {
        classlists::AllotRollNumbers(app_.db(), app_.gAcademicYear, girlsFirst);
    } catch (const db::Error& e) {
        reportFailure(QStringLiteral("No roll number was changed."), e.message(), QStringLiteral("Roll Numbers"));
        return;
    }
    ui::msgBox(QStringLiteral("Roll Numbers alloted successfully"), ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("Roll Numbers"), this);
}

// Leaves the roll-number page and rereads the target list from the database.
void frmPromotion::cmdCancel_Click() {
    Text1_->hide();
    frames_->setCurrentIndex(0);
    ShowTargetKeyList();
}

// After confirmation, allots the register numbers for the current year. The button is disabled for
// the duration and enabled again on success or failure.
void frmPromotion::cmdRegNo_Click() {
    if (!ui::askYesNo(QStringLiteral("Auto Generate Student register number Admition number for all students clearing "
                                     "previous entries for ") +
                          QString::number(classlists::FirstCalendarYear(app_.gAcademicYear)),
                      QStringLiteral("Admit no"), ui::Icon::None, this))
        return;
    cmdRegNo_->setEnabled(false);
    try {
        classlists::AllotRegisterNumbers(app_.db(), app_.gCollegeCode, app_.gAcademicYear);
    } catch (const db::Error& e) {
        reportFailure(QStringLiteral("No register number was changed."), e.message(), QStringLiteral("Admit no"));
    }
    cmdRegNo_->setEnabled(true);
}

// The DatabaseStep object lives until the method returns. processEvents lets the disabled button
// be redrawn before the reset runs.
void frmPromotion::cmdSetRegNo_Click() {
    const DatabaseStep step(app_);
    cmdSetRegNo_->setEnabled(false);
    QApplication::processEvents();
    try {
        classlists::ResetAdmissionNumbers(app_.db(), app_.gAcademicYear);
    } catch (const db::Error& e) {
        reportFailure(QStringLiteral("No admission number was changed."), e.message(), windowTitle());
    }
    cmdSetRegNo_->setEnabled(true);
}
