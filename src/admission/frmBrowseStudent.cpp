// The student picker: the choices of register, course, year and class, and the list of students.

#include "admission/frmBrowseStudent.h"

#include "admission/StudentPicker.h"
#include "common/AppState.h"
#include "platform/kannada/KannadaTyping.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Each list row keeps its student's sid under this role, and cmdOKClick reads it back.
constexpr int kPickerSidRole = Qt::UserRole;

// Empties a list without running its choice handler; nothing is chosen afterwards.
void clearPickerList(QComboBox* list) {
    // The blocker keeps currentIndexChanged from running the list's click handler while it is
    // emptied.
    const QSignalBlocker quiet(list);
    list->clear();
    list->setCurrentIndex(-1);
}

// Adds the first column of every row of gRs to a list (nothing chosen) and closes gRs.
void fillPickerList(AppState& app, QComboBox* list) {
    const QSignalBlocker quiet(list);
    // gRs is the shared recordset of AppState; closing it here leaves it free for the next query.
    db::RecordSet& rs = app.gRs;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) list->addItem(db::FieldText(rs, 0, QString()));
    list->setCurrentIndex(-1);
    rs.close();
}

}  // namespace

frmBrowseStudent::frmBrowseStudent(AppState& app, QWidget* parent) : QDialog(parent), app_(app) {
    buildWindow();
    // Every list change runs inside guarded, so a failed query shows a message instead of leaving
    // the slot as an exception.
    connect(lstCourse, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { lstCourseClick(); }); });
    connect(lstAdmReg, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { lstAdmRegClick(); }); });
    connect(lstAccYear, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { lstAccYearClick(); }); });
    connect(lstClass, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { lstClassClick(); }); });
    // toggled also fires for the button being switched off; only the one switched on acts.
    for (int i = 0; i < 2; ++i)
        connect(optRegister[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) optRegisterClick(i);
        });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
    // A double-click selects just as the Select button does.
    connect(lstSrcKeyList, &QTreeWidget::itemDoubleClicked, this, [this] { cmdOKClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmBrowseStudent::buildWindow() {
    setObjectName(QStringLiteral("frmBrowseStudent"));
    setWindowTitle(QStringLiteral("Student"));
    setModal(true);

    auto* lblCourse = new QLabel(QStringLiteral("Course"), this);
    lstCourse = new QComboBox(this);
    lstCourse->setObjectName(QStringLiteral("lstCourse"));
    lblCourse->setBuddy(lstCourse);
    optRegister[0] = new QRadioButton(QStringLiteral("Admission Register"), this);
    optRegister[0]->setObjectName(QStringLiteral("optRegister_0"));
    optRegister[0]->setToolTip(QStringLiteral("Admission Register"));
    // The register choice is on at start, matching the disabled key-list lists set by load.
    optRegister[0]->setChecked(true);
    optRegister[1] = new QRadioButton(QStringLiteral("Key List"), this);
    optRegister[1]->setObjectName(QStringLiteral("optRegister_1"));
    optRegister[1]->setToolTip(QStringLiteral("Student Key list"));
    lstAdmReg = new QComboBox(this);
    lstAdmReg->setObjectName(QStringLiteral("lstAdmReg"));
    lstAdmReg->setToolTip(QStringLiteral("Year of Admission Year"));
    lstAccYear = new QComboBox(this);
    lstAccYear->setObjectName(QStringLiteral("lstAccYear"));
    lstAccYear->setToolTip(QStringLiteral("Accademic Year"));
    auto* lblClass = new QLabel(QStringLiteral("Class"), this);
    lstClass = new QComboBox(this);
    lstClass->setObjectName(QStringLiteral("lstClass"));
    lblClass->setBuddy(lstClass);
    for (QComboBox* list : {lstCourse, lstAdmReg, lstAccYear, lstClass})
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    // Serial number, name and father, headed in Kannada.
    lstSrcKeyList = new QTreeWidget(this);
    lstSrcKeyList->setObjectName(QStringLiteral("lstSrcKeyList"));
    lstSrcKeyList->setRootIsDecorated(false);
    lstSrcKeyList->setAllColumnsShowFocus(true);
    lstSrcKeyList->setColumnCount(3);
    lstSrcKeyList->setHeaderLabels({QString::fromLatin1("C. \xB8\xC0" "AS\xC9\xE5"),
                                    QString::fromLatin1("\xBA\xC9\xB8\xC0g\xC0\xC4"),
                                    QString::fromLatin1("v\xC0" "Az\xC9")});
    QTreeWidgetItem* heading = lstSrcKeyList->headerItem();
    const QStringList keys = {QStringLiteral("lstNo"), QStringLiteral("lstName"), QStringLiteral("lstFather")};
    for (int c = 0; c < keys.size(); ++c) {
        // Each heading keeps a key under UserRole and gets the Kannada font.
        heading->setData(c, Qt::UserRole, keys[c]);
        heading->setFont(c, kannada::font(lstSrcKeyList->font()));
    }
    lstSrcKeyList->setColumnWidth(0, 80);
    lstSrcKeyList->setColumnWidth(1, 210);
    lstSrcKeyList->setColumnWidth(2, 170);

    lblCount = new QLabel(QStringLiteral("Total Strength : 0"), this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    cmdOK = new QPushButton(QStringLiteral("Select"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Enter presses Select.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cacncel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* choices = new QGridLayout;
    choices->addWidget(lblCourse, 0, 0);
    choices->addWidget(lstCourse, 0, 1, 1, 3);
    choices->addWidget(optRegister[0], 1, 0);
    choices->addWidget(lstAdmReg, 1, 1);
    choices->addWidget(optRegister[1], 2, 0);
    choices->addWidget(lstAccYear, 2, 1);
    choices->addWidget(lblClass, 2, 2);
    choices->addWidget(lstClass, 2, 3);
    choices->setColumnStretch(4, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblCount);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(lstSrcKeyList, 1);
    layout->addLayout(buttons);
    resize(500, 420);
}

template <typename Step>
void frmBrowseStudent::guarded(Step step) {
    try {
        step();
    } catch (const db::Error& e) {
        // gRs is closed on failure so a half-read query is not fed into the next list fill.
        app_.gRs.close();
        ui::critical(e.message(), windowTitle(), this);
    }
}

qint32 frmBrowseStudent::DisplayDialog(bool multiSelect) {
    // The selection mode is set anew on each show.
    lstSrcKeyList->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection
                                                : QAbstractItemView::SingleSelection);
    // A failed load shows its message, and the window still opens with whatever was filled.
    guarded([this] { load(); });
    exec();
    // chosen_ is set only by Select or a double-click; Cancel or closing returns its earlier
    // value, 0 on a new picker.
    return chosen_;
}

void frmBrowseStudent::load() {
    clearPickerList(lstCourse);
    admission::OpenPickerCourses(app_);
    {
        const QSignalBlocker quiet(lstCourse);
        // The loop reads gRs from its current row, with no moveFirst; column 1 becomes the item
        // data that course() returns.
        for (db::RecordSet& rs = app_.gRs; !rs.eof(); rs.moveNext())
            lstCourse->addItem(db::FieldText(rs, 0, QString()), rs.field(1));
        lstCourse->setCurrentIndex(-1);
    }
    clearPickerList(lstAdmReg);
    admission::OpenPickerAdmissionYears(app_);
    fillPickerList(app_, lstAdmReg);
    // These choices are made outside any blocker. The course change finds no year chosen yet and
    // returns; the year change then runs lstAdmRegClick, which fills the student list once.
    if (lstCourse->count() > 0) lstCourse->setCurrentIndex(0);
    if (lstAdmReg->count() > 0) lstAdmReg->setCurrentIndex(0);
    lstClass->setEnabled(false);
    lstAccYear->setEnabled(false);
}

bool frmBrowseStudent::hasCourse() const { return lstCourse->currentIndex() >= 0; }

int frmBrowseStudent::course() const { return lstCourse->currentData().toInt(); }

bool frmBrowseStudent::openYearStudents() {
    if (lstAdmReg->currentIndex() < 0 || !hasCourse()) return false;
    // The year is the list text read as a number; text that is not a number gives 0.
    admission::OpenPickerYearStudents(app_, lstAdmReg->currentText().toInt(), course());
    return true;
}

bool frmBrowseStudent::openClassStudents() {
    if (lstClass->currentText().isEmpty() || !hasCourse()) return false;
    admission::OpenPickerClassStudents(app_, lstAccYear->currentText(), lstClass->currentText(), course());
    return true;
}

void frmBrowseStudent::lstCourseClick() {
    if (!hasCourse()) return;
    // In register mode a course change repeats the year query, but only when a year is chosen.
    if (optRegister[0]->isChecked()) {
        if (lstAdmReg->currentIndex() >= 0) lstAdmRegClick();
        return;
    }
    admission::OpenPickerCourseYears(app_, course());
    clearPickerList(lstAccYear);
    clearPickerList(lstClass);
    fillPickerList(app_, lstAccYear);
    // Choosing the first year fires lstAccYearClick, which fills the classes. With no years, gRs
    // was already closed by fillPickerList, so the student list is emptied.
    if (lstAccYear->count() > 0)
        lstAccYear->setCurrentIndex(0);
    else
        FillStudentList();
}

void frmBrowseStudent::lstAdmRegClick() {
    if (!openYearStudents()) return;
    FillStudentList();
}

void frmBrowseStudent::lstAccYearClick() {
    if (lstAccYear->currentText().isEmpty() || !hasCourse()) return;
    admission::OpenPickerClasses(app_, course(), lstAccYear->currentText());
    clearPickerList(lstClass);
    fillPickerList(app_, lstClass);
    // Choosing the first class fires lstClassClick; with no classes, the student list is emptied
    // the same way.
    if (lstClass->count() > 0)
        lstClass->setCurrentIndex(0);
    else
        FillStudentList();
}

void frmBrowseStudent::lstClassClick() {
    if (lstClass->currentText().isEmpty() || !hasCourse()) return;
    // The class and course checks above already pass, so this query always opens.
    openClassStudents();
    FillStudentList();
}

void frmBrowseStudent::optRegisterClick(int index) {
    // busy_ keeps a second call from starting while one is running. It is cleared after guarded,
    // which catches any db::Error.
    if (busy_) return;
    busy_ = true;
    guarded([this, index] {
        // Rows left from an earlier query are dropped, so they cannot feed the list when the query
        // below does not open.
        app_.gRs.close();
        if (index == 0) {
            lstAdmReg->setEnabled(true);
            lstClass->setEnabled(false);
            lstAccYear->setEnabled(false);
            if (lstAdmReg->count() > 0) {
                // The blocker keeps lstAdmRegClick from filling the list on its own, so the list
                // is filled once, at the end.
                const QSignalBlocker quiet(lstAdmReg);
                lstAdmReg->setCurrentIndex(0);
            }
            openYearStudents();
            lstAdmReg->setFocus();
        } else {
            lstAdmReg->setEnabled(false);
            lstClass->setEnabled(true);
            lstAccYear->setEnabled(true);
            clearPickerList(lstAccYear);
            clearPickerList(lstClass);
            admission::OpenPickerKeyListYears(app_);
            fillPickerList(app_, lstAccYear);
            // Only a single year is chosen by itself. That change is not blocked, so
            // lstAccYearClick fills the classes, and the query and fill below then run again on
            // the choices it made.
            if (lstAccYear->count() == 1) lstAccYear->setCurrentIndex(0);
            openClassStudents();
        }
        // The list shows the students of the choices now made, none when no class or year is chosen.
        FillStudentList();
    });
    busy_ = false;
}

void frmBrowseStudent::FillStudentList() {
    // The rows are read before the old items are cleared.
    const QVector<admission::PickerRow> rows = admission::PickerRows(app_);
    lstSrcKeyList->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const admission::PickerRow& row : rows) {
        auto* item = new QTreeWidgetItem({QString::number(row.position), row.name, row.father});
        item->setData(0, kPickerSidRole, row.sid);
        items.append(item);
    }
    lstSrcKeyList->addTopLevelItems(items);
    lblCount->setText(QStringLiteral("Total Strength : ") + QString::number(rows.size()));
    // The list holds its own copy of the rows, so gRs is closed for the next query.
    app_.gRs.close();
}

void frmBrowseStudent::cmdOKClick() {
    // Every row is scanned, so the last selected row in list order wins; with none selected, 0 is
    // returned and the window still closes.
    chosen_ = 0;
    for (int i = 0; i < lstSrcKeyList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lstSrcKeyList->topLevelItem(i);
        if (item->isSelected()) chosen_ = item->data(0, kPickerSidRole).toInt();
    }
    accept();
}
