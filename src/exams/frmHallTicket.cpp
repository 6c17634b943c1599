/*
 * Builds the hall-ticket window and drives its chain of choices: choosing a course or a register
 * refills the classes, choosing a class refills the students, and Print turns the selected
 * students into hall-ticket rows before the report opens. Item data carries what the database
 * calls need: the course number 1 to 3 on the course list and the student's sid on each student
 * item, while the register is passed as its index. A database failure is shown in a message under
 * the window's title, and the list being refilled is left as it was.
 */
#include "exams/frmHallTicket.h"

#include "exams/HallTickets.h"
#include "platform/db/Database.h"
#include "platform/ui/Prompts.h"
#include "reports/ReportLaunchers.h"
#include "common/AppState.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kHallTicketTitle = QStringLiteral("Hall Ticket Printing");

void reportHallTicketFailure(const QString& what, const QString& why, QWidget* parent) {
    // The first line says which step failed; the second gives the error text.
    ui::msgBox(what + QStringLiteral("\r\n") + why, ui::Buttons::Ok, ui::Icon::Exclamation, kHallTicketTitle, parent);
}

}  // namespace

frmHallTicket::frmHallTicket(AppState& app, QWidget* parent) : QDialog(parent), app_(app) {
    setObjectName(QStringLiteral("frmHallTicket"));
    setWindowTitle(kHallTicketTitle);

    // The examination text starts from the academic year's default and is passed, trimmed, to the
    // report on Print.
    txtExam_ = new QLineEdit(exams::DefaultExamText(app_.gAcademicYear), this);
    txtExam_->setObjectName(QStringLiteral("txtExam"));
    lblExam_ = new QLabel(QStringLiteral("Exam for"), this);
    lblExam_->setObjectName(QStringLiteral("lblExam"));

    lstCourse_ = new QComboBox(this);
    lstCourse_->setObjectName(QStringLiteral("lstCourse"));
    const char* courses[] = {"Arts", "Commerce", "Science"};
    // The item data is the course number, 1 for Arts to 3 for Science, read back with currentData
    // in the fills.
    for (int i = 0; i < 3; ++i) lstCourse_->addItem(QString::fromLatin1(courses[i]), i + 1);
    lstExt_ = new QComboBox(this);
    lstExt_->setObjectName(QStringLiteral("lstExt"));
    lstExt_->addItems({QStringLiteral("Regular Admission"), QStringLiteral("External Admission")});
    lstClass_ = new QComboBox(this);
    lstClass_->setObjectName(QStringLiteral("lstClass"));
    // The lists open without a choice.
    for (QComboBox* list : {lstCourse_, lstExt_, lstClass_}) {
        // With index -1 the current text is empty, which is what the fills test to tell that
        // nothing has been chosen yet.
        list->setCurrentIndex(-1);
        list->setMinimumContentsLength(18);
    }
    connect(lstCourse_, &QComboBox::activated, this, [this] { FillClasses(); });
    // The register list refills the classes too, but only once a course is chosen, because
    // FillClasses returns on an empty course.
    connect(lstExt_, &QComboBox::activated, this, [this] { FillClasses(); });
    connect(lstClass_, &QComboBox::activated, this, [this] { FillStudents(); });

    lstStudents_ = new QListWidget(this);
    lstStudents_->setObjectName(QStringLiteral("lstStudents"));
    // MultiSelection makes each click toggle one student without Ctrl, so several tickets can be
    // printed at once.
    lstStudents_->setSelectionMode(QAbstractItemView::MultiSelection);
    chkSelAll_ = new QCheckBox(QStringLiteral("&Select All"), this);
    chkSelAll_->setObjectName(QStringLiteral("chkSelAll"));
    connect(chkSelAll_, &QCheckBox::clicked, this, [this] { chkSelAll_Click(); });

    cmdPrint_ = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint_->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose_ = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    // Neither button is auto-default, so pressing Return in the examination text neither prints
    // nor closes the dialog.
    cmdPrint_->setAutoDefault(false);
    cmdClose_->setAutoDefault(false);
    connect(cmdPrint_, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::close);

    auto* form = new QFormLayout;
    form->addRow(lblExam_, txtExam_);
    form->addRow(QStringLiteral("Course"), lstCourse_);
    form->addRow(QString(), lstExt_);
    form->addRow(QStringLiteral("Class"), lstClass_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkSelAll_);
    buttons->addStretch();
    buttons->addWidget(cmdPrint_);
    buttons->addWidget(cmdClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lstStudents_, 1);
    layout->addLayout(buttons);
    resize(420, 480);
}

void frmHallTicket::FillClasses() {
    if (lstCourse_->currentText().isEmpty()) return;
    try {
        const QStringList classes = exams::HallTicketClasses(app_.db(), lstCourse_->currentData().toInt(),
                                                             lstExt_->currentIndex(), app_.gAcademicYear);
        lstClass_->clear();
        lstClass_->addItems(classes);
        // The new class list opens without a choice, so the students are refilled only when the
        // user picks a class.
        lstClass_->setCurrentIndex(-1);
    } catch (const db::Error& e) {
        reportHallTicketFailure(QStringLiteral("The classes could not be read."), e.message(), this);
    }
}

void frmHallTicket::FillStudents() {
    // Both a class and a register are needed; the register list can still be at index -1 when a
    // course was chosen first.
    if (lstClass_->currentText().isEmpty() || lstExt_->currentIndex() < 0) return;
    try {
        const auto students = exams::HallTicketStudents(app_.db(), app_.gAcademicYear, lstClass_->currentText(),
                                                        lstCourse_->currentData().toInt(), lstExt_->currentIndex());
        lstStudents_->clear();
        for (const exams::HallTicketStudent& s : students) {
            auto* item = new QListWidgetItem(s.text, lstStudents_);
            // The sid is kept in the item, so Print collects the selected students without reading
            // the shown text.
            item->setData(Qt::UserRole, s.sid);
        }
    } catch (const db::Error& e) {
        reportHallTicketFailure(QStringLiteral("The students could not be read."), e.message(), this);
    }
}

void frmHallTicket::chkSelAll_Click() {
    if (chkSelAll_->isChecked())
        lstStudents_->selectAll();
    else
        lstStudents_->clearSelection();
    // Lets the list repaint its new selection before the handler returns.
    QApplication::processEvents();
}

void frmHallTicket::cmdPrint_Click() {
    // Print stays disabled for the whole step, so a second press cannot start another write; both
    // catch branches fall through to the re-enable below.
    cmdPrint_->setEnabled(false);
    std::vector<qint64> students;
    for (int n = 0; n < lstStudents_->count(); ++n)
        if (lstStudents_->item(n)->isSelected()) students.push_back(lstStudents_->item(n)->data(Qt::UserRole).toLongLong());
    try {
        exams::WriteHallTicketRows(app_.db(), students, lstClass_->currentText(), app_.gAcademicYear,
                                   app_.gCollegeCode);
        // Pending events are handled between the write and the opening of the report, so the
        // window repaints.
        QApplication::processEvents();
        ShowHallTicketReport(app_, txtExam_->text().trimmed(), this);
    } catch (const db::Error& e) {
        reportHallTicketFailure(QStringLiteral("The hall tickets could not be prepared."), e.message(), this);
    } catch (const std::exception& e) {
        reportHallTicketFailure(QStringLiteral("The hall tickets could not be shown."), QString::fromUtf8(e.what()),
                                this);
    }
    cmdPrint_->setEnabled(true);
}

QWidget* MakeHallTicketWindow(AppState& app, QWidget* parent) {
    auto* w = new frmHallTicket(app, parent);
    // The window deletes itself when closed, so the caller keeps no ownership of it.
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
}
