/*
 * Builds and runs the "Student Keylist" browser window: a set of choice lists decides which query
 * the list shows, and a pop-up menu over the list acts on the student picked last. Changes of the
 * lists go through their signals to refreshList, which asks classlists for a query built from
 * choice(), reads its rows and shows them sorted by the column and order kept in sortColumn_ and
 * sortOrder_. Loading fills the lists with their signals blocked and then sets single indexes on
 * purpose, so that exactly those changes fire their handlers. Two panels share the list's cell:
 * the search panel, hidden by a one-second timer once focus leaves it, and the export panel, whose
 * "Tag" property records whether it is open.
 */
#include "classlists/frmKeyList.h"

#include "admission/StudentOpeners.h"
#include "classlists/ClassLists.h"
#include "classlists/NamedControls.h"
#include "classlists/QueryExport.h"
#include "common/AppState.h"
#include "common/CommonDialog.h"
#include "common/ShellOpen.h"
#include "common/frmProgress.h"
#include "platform/db/Database.h"
#include "platform/kannada/KannadaTyping.h"
#include "platform/runtime/UserStore.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/ui/Prompts.h"
#include "platform/workbook/WorkbookError.h"
#include "shell/MainWindowServices.h"
#include "shell/mdiMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Used both as the export panel's title and as the title of its warning.
const QString kExportTitle = QStringLiteral("Export to Excel");

// A list row whose cells sort as texts, without regard to letter case.
class KeyListItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Compares the texts of the list's current sort column, so dates and numbers sort as text too:
    // "10" comes before "9" because '1' is below '9'.
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

// Makes a named button that is not auto-default.
QPushButton* browserButton(const QString& caption, const char* name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// Adds a named action to a menu and returns it so that the caller can connect it.
QAction* menuItem(QMenu* menu, const QString& caption, const char* name) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// The captions of the export panel's boxes; the two Kannada ones are Nudi-font text.
QString exportCaption(int index) {
    switch (index) {
    case 0: return QStringLiteral("&Admition Number");
    case 1: return QStringLiteral("Admition &Date");
    case 2: return QStringLiteral("&Admition Class");
    case 3: return QStringLiteral("&Registeration Number");
    case 4: return QString::fromLatin1("\xAB" "z\xC1\xE5y\xF0" "Ai\xC0\xC4 \xBA\xC9\xB8\xC0g\xC0\xC4");
    case 5: return QStringLiteral("&Sex");
    case 6: return QStringLiteral("Date of Birth");
    case 7: return QStringLiteral("&Parents Name");
    case 8: return QString::fromLatin1("\xA5\xC1\xAE" "P\xC0g\xC0\xC4");
    case 9: return QStringLiteral("Annual &Income");
    case 10: return QStringLiteral("&Religion");
    case 11: return QStringLiteral("&Caste and Category");
    case 12: return QStringLiteral("P&ermanent Address");
    case 13: return QStringLiteral("&Correspondance Address");
    case 14: return QStringLiteral("Previous Razuvo");
    case 15: return QStringLiteral("TC Number and Date");
    case 16: return QStringLiteral("&Medium of Instruction (Previous)");
    default: return QStringLiteral("&Medium of Instruction (Present)");
    }
}

}  // namespace

// WA_DeleteOnClose makes closing the window also delete it; the layout and menu must exist before
// load() sets indexes, because those changes run the handlers.
frmKeyList::frmKeyList(AppState& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("frmKeyList"));
    setWindowTitle(QStringLiteral("Student Keylist"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildLayout();
    buildMenu();
    load();
}

void frmKeyList::buildLayout() {
    lstExternal_ = classlists::NamedList("lstExternal", 19, this);
    lstExternal_->addItems({QStringLiteral("Regular Admission"), QStringLiteral("External Admission")});
    lstExternal_->setCurrentIndex(-1);
    lstCourse_ = classlists::NamedList("lstCourse", 12, this);
    lstScheme_ = classlists::NamedList("lstScheme", 26, this);
    chkSortDOB_ = new QCheckBox(QStringLiteral("Sort by Birth Date"), this);
    chkSortDOB_->setObjectName(QStringLiteral("chkSortDOB"));
    optRegister_[0] = new QRadioButton(QStringLiteral("Admission Register"), this);
    optRegister_[1] = new QRadioButton(QStringLiteral("Key List     Academic Year"), this);
    for (int i = 0; i < 2; ++i) optRegister_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("optRegister_%1").arg(i));
    lstAdmReg_ = classlists::NamedList("lstAdmReg", 6, this);
    lstAccYear_ = classlists::NamedList("lstAccYear", 8, this);
    Label1_1_ = new QLabel(QStringLiteral("Year"), this);
    Label1_1_->setObjectName(QStringLiteral("Label1_1"));
    lstClass_ = classlists::NamedList("lstClass", 6, this);

    lstSrcKeyList_ = new QTreeWidget(this);
    lstSrcKeyList_->setObjectName(QStringLiteral("lstSrcKeyList"));
    // The eighth column has an empty heading.
    lstSrcKeyList_->setHeaderLabels({QStringLiteral("Sl No"), QStringLiteral("Admition No"), QStringLiteral("Student Name"),
                                     QStringLiteral("Father Name"), QStringLiteral("Birth Date"), QStringLiteral("Sex"),
                                     QStringLiteral("Combination"), QString()});
    lstSrcKeyList_->setRootIsDecorated(false);
    lstSrcKeyList_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view's own sorting stays off; sortBy sorts on header clicks and after each fill.
    lstSrcKeyList_->setSortingEnabled(false);
    lstSrcKeyList_->header()->setSectionsClickable(true);
    lstSrcKeyList_->header()->setSortIndicatorShown(true);
    lstSrcKeyList_->header()->setSortIndicator(0, Qt::AscendingOrder);
    const int widths[] = {55, 95, 190, 170, 80, 45, 110, 40};
    for (int c = 0; c < 8; ++c) lstSrcKeyList_->setColumnWidth(c, widths[c]);
    // Mouse releases on the list's viewport pick the student and open the pop-up menu, in
    // eventFilter.
    lstSrcKeyList_->viewport()->installEventFilter(this);
    connect(lstSrcKeyList_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Each header click flips the order, whichever column is clicked: from the first ascending
        // order, one click gives descending, a second ascending again.
        sortOrder_ = sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        sortBy(column);
    });
    connect(lstSrcKeyList_, &QTreeWidget::itemDoubleClicked, this, [this] { mnuAdmDetails_Click(); });

    lblStdStrength_ = new QLabel(QStringLiteral("Total Students :"), this);
    lblStdStrength_->setObjectName(QStringLiteral("lblStdStrength"));
    // Made wide enough for the longer count text that ShowKeyList writes later.
    lblStdStrength_->setMinimumWidth(lblStdStrength_->fontMetrics().horizontalAdvance(QStringLiteral("Student Strength : 00000")) + 4);
    cmdExport_ = browserButton(QStringLiteral("Export"), "cmdExport", this);
    cmdExport_->setEnabled(false);
    cmdExit_ = browserButton(QStringLiteral("Close"), "cmdExit", this);
    cmdExit_->setToolTip(QStringLiteral("Exit"));
    connect(cmdExport_, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    connect(cmdExit_, &QPushButton::clicked, this, [this] { cmdExit_Click(); });

    buildExportPanel();
    buildSearchPanel();

    auto* choices = new QGridLayout;
    choices->addWidget(lstExternal_, 0, 0);
    choices->addWidget(lstCourse_, 0, 1);
    choices->addWidget(lstScheme_, 0, 2, 1, 3);
    choices->addWidget(optRegister_[0], 1, 0);
    choices->addWidget(lstAdmReg_, 1, 1);
    choices->addWidget(chkSortDOB_, 1, 2);
    choices->addWidget(optRegister_[1], 2, 0);
    choices->addWidget(lstAccYear_, 2, 1);
    choices->addWidget(Label1_1_, 2, 2, Qt::AlignRight);
    choices->addWidget(lstClass_, 2, 3);
    choices->setColumnStretch(4, 1);

    // The two panels lie over the list.
    auto* listArea = new QGridLayout;
    listArea->addWidget(lstSrcKeyList_, 0, 0);
    listArea->addWidget(fraExport_, 0, 0);
    listArea->addWidget(fraInput_, 0, 0, Qt::AlignCenter);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblStdStrength_);
    buttons->addStretch();
    buttons->addWidget(cmdExport_);
    buttons->addWidget(cmdExit_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(listArea, 1);
    layout->addLayout(buttons);

    connect(lstExternal_, &QComboBox::currentIndexChanged, this, [this] { lstExternal_Click(); });
    connect(lstCourse_, &QComboBox::currentIndexChanged, this, [this] { lstCourse_Click(); });
    for (QComboBox* list : {lstScheme_, lstAdmReg_, lstClass_})
        connect(list, &QComboBox::currentIndexChanged, this, [this](int index) {
            // Clearing a list sets its index to -1, which must not run a query.
            if (index >= 0) refreshList();
        });
    connect(lstAccYear_, &QComboBox::currentIndexChanged, this, [this] { lstAccYear_Click(); });
    for (int i = 0; i < 2; ++i)
        connect(optRegister_[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            // toggled fires for the button turned off as well; only the one turned on acts.
            if (on) optRegister_Click(i);
        });
    // Wide enough for the longest combination the subject catalogue makes in its list.
    resize(940, 540);
}

void frmKeyList::buildExportPanel() {
    fraExport_ = new QGroupBox(kExportTitle, this);
    fraExport_->setObjectName(QStringLiteral("fraExport"));
    // "0" means the panel is closed, "1" open; cmdExit_Click reads it to decide what Close does.
    fraExport_->setProperty("Tag", QStringLiteral("0"));
    fraExport_->setAutoFillBackground(true);
    auto* grid = new QGridLayout(fraExport_);
    const QFont kannadaFont = kannada::font(font());
    for (int i = 0; i < classlists::kExportFieldGroups; ++i) {
        auto* box = new QCheckBox(exportCaption(i), fraExport_);
        box->setObjectName(QStringLiteral("chkFields_%1").arg(i));
        // Boxes 4 and 8 get the Kannada font because their captions are Nudi-font text.
        if (i == 4 || i == 8) box->setFont(kannadaFont);
        chkFields_[static_cast<size_t>(i)] = box;
        // Two columns of nine boxes: box 12 goes to row 12 % 9 = 3, column 12 / 9 = 1.
        grid->addWidget(box, i % 9, i / 9);
    }
    auto* Label2 = new QLabel(QStringLiteral("Order the Excel Sheet By"), fraExport_);
    Label2->setObjectName(QStringLiteral("Label2"));
    lstSortOrder_ = classlists::NamedList("lstSortOrder", 16, fraExport_);
    lstSortOrder_->addItems({QStringLiteral("Name"), QStringLiteral("Date of Birth"), QStringLiteral("Registration No")});
    // No order is chosen until the user picks one; the export gets -1 then.
    lstSortOrder_->setCurrentIndex(-1);
    grid->addWidget(Label2, 0, 2);
    grid->addWidget(lstSortOrder_, 1, 2);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(9, 1);
    // The window keeps room for the panel while it is hidden, so that it opens whole.
    QSizePolicy keepRoom = fraExport_->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    fraExport_->setSizePolicy(keepRoom);
    fraExport_->hide();
}

void frmKeyList::buildSearchPanel() {
    fraInput_ = new QGroupBox(this);
    fraInput_->setObjectName(QStringLiteral("fraInput"));
    fraInput_->setAutoFillBackground(true);
    auto* Label3_0 = new QLabel(QStringLiteral("Student"), fraInput_);
    Label3_0->setObjectName(QStringLiteral("Label3_0"));
    txtStud_ = new QLineEdit(fraInput_);
    txtStud_->setObjectName(QStringLiteral("txtStud"));
    txtStud_->setMinimumWidth(220);
    chkReg_ = new QCheckBox(QStringLiteral("Search Whole Register"), fraInput_);
    chkReg_->setObjectName(QStringLiteral("chkReg"));
    cmdSearch_ = browserButton(QStringLiteral("Search"), "cmdSearch", fraInput_);
    auto* grid = new QGridLayout(fraInput_);
    grid->addWidget(Label3_0, 0, 0);
    grid->addWidget(txtStud_, 0, 1, 1, 2);
    grid->addWidget(chkReg_, 1, 1);
    grid->addWidget(cmdSearch_, 1, 2);
    // Focus entering or leaving any of the three widgets updates searchFocus_, which the timer
    // checks.
    for (QWidget* w : std::initializer_list<QWidget*>{txtStud_, chkReg_, cmdSearch_}) w->installEventFilter(this);
    connect(cmdSearch_, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(txtStud_, &QLineEdit::returnPressed, this, [this] { cmdSearch_Click(); });
    fraInput_->hide();
    // Ticks once a second while running; each tick hides the search panel if none of its widgets
    // has focus.
    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setInterval(1000);
    connect(Timer1_, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

void frmKeyList::buildMenu() {
    // The menu bar's one item has no caption; the pop-up menu "Print" opens over the list.
    auto* mnuOptions = new QAction(this);
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    // Built as a pop-up menu, not attached to a menu bar; eventFilter opens it on a right click
    // over the list.
    mnuPrint_ = new QMenu(QStringLiteral("Print"), this);
    mnuPrint_->setObjectName(QStringLiteral("mnuPrint"));
    // This action is added without a handler.
    menuItem(mnuPrint_, QStringLiteral("TC Printing"), "mnuPrnTC");
    connect(menuItem(mnuPrint_, QStringLiteral("Admission Details"), "mnuAdmDetails"), &QAction::triggered, this,
            [this] { mnuAdmDetails_Click(); });
    mnuAdmStat_ = menuItem(mnuPrint_, QStringLiteral("Admission Statistics"), "mnuAdmStat");
    connect(mnuAdmStat_, &QAction::triggered, this, [this] { mnuAdmStat_Click(); });
    QMenu* mnuFilter = mnuPrint_->addMenu(QStringLiteral("Filter "));
    mnuFilter->setObjectName(QStringLiteral("mnuFilter"));
    mnuFilter->menuAction()->setObjectName(QStringLiteral("mnuFilter"));
    connect(menuItem(mnuFilter, QStringLiteral("Students"), "mnuFilStudents"), &QAction::triggered, this,
            [this] { mnuFilStudents_Click(); });
    connect(menuItem(mnuFilter, QStringLiteral("Boys"), "mnuFilBoys"), &QAction::triggered, this,
            [this] { filterSex(true); });
    connect(menuItem(mnuFilter, QStringLiteral("Girls"), "mnuFilGirls"), &QAction::triggered, this,
            [this] { filterSex(false); });
    connect(menuItem(mnuPrint_, QStringLiteral("Export to Excel"), "mnuExcelExport"), &QAction::triggered, this,
            [this] { mnuExcelExport_Click(); });
    mnuPayFee_ = menuItem(mnuPrint_, QStringLiteral("Pay Fee"), "mnuPayFee");
    connect(mnuPayFee_, &QAction::triggered, this, [this] { mnuPayFee_Click(); });
    // The statistics and the receipt book come from their own subsystems.
    mnuAdmStat_->setEnabled(static_cast<bool>(mainWindowServices().buildAdmStatByCategory));
    mnuPayFee_->setEnabled(static_cast<bool>(mainWindowServices().showFeeReceiptForm));
}

void frmKeyList::load() {
    // The stored setting decides the register: 1 chooses External Admission, anything else
    // Regular.
    const double admit = vb::Val(settings::text(QStringLiteral("ADMIT"), QStringLiteral("0")));
    // Setting the register counts as choosing it: the setting is written back and a list is tried.
    lstExternal_->setCurrentIndex(admit == 1 ? 1 : 0);
    try {
        {
            const QSignalBlocker quiet(lstAdmReg_);
            // Adding items to an empty combo box selects the first one, so the index is reset to
            // -1 while the signal is blocked, leaving no year chosen.
            lstAdmReg_->addItems(classlists::AdmissionYears(app_.db()));
            lstAdmReg_->setCurrentIndex(-1);
        }
        const QVector<classlists::Course> courses = classlists::Courses(app_.db());
        {
            const QSignalBlocker quiet(lstCourse_);
            // The course number rides as item data; choice() reads it back.
            for (const classlists::Course& c : courses) lstCourse_->addItem(c.title, c.number);
            lstCourse_->setCurrentIndex(-1);
        }
        // This change is left unblocked on purpose: it runs lstCourse_Click, which fills the
        // combinations and chooses the first, which in turn refreshes the list.
        if (lstCourse_->count() > 0) lstCourse_->setCurrentIndex(0);
        else lstScheme_->clear();
    } catch (const db::Error& e) {
        reportFailure(QStringLiteral("The lists could not be read."), e.message());
    }
    {
        const QSignalBlocker quiet(optRegister_[0]);
        // Checked quietly, so optRegister_Click(0) does not run; the three hide calls below do its
        // work by hand, without a refresh.
        optRegister_[0]->setChecked(true);
    }
    lstClass_->hide();
    lstAccYear_->hide();
    Label1_1_->hide();
}

classlists::BrowserChoice frmKeyList::choice() const {
    classlists::BrowserChoice c;
    // The year and class are read only in the key-list view, so a hidden year or class never
    // narrows the register view.
    c.view = optRegister_[1]->isChecked() ? classlists::BrowserView::KeyList : classlists::BrowserView::AdmissionRegister;
    c.ext = lstExternal_->currentIndex() == 1 ? 1 : 0;
    if (lstCourse_->currentIndex() >= 0) c.course = lstCourse_->currentData().toInt();
    if (lstScheme_->currentIndex() >= 0) c.comb = classlists::CombinationCode(lstScheme_->currentText());
    c.admissionYear = lstAdmReg_->currentIndex() >= 0 ? lstAdmReg_->currentText() : QString();
    if (c.view == classlists::BrowserView::KeyList) {
        c.academicYear = lstAccYear_->currentIndex() >= 0 ? lstAccYear_->currentText() : QString();
        c.classCode = lstClass_->currentIndex() >= 0 ? lstClass_->currentText() : QString();
    }
    c.sortByBirthDate = chkSortDOB_->isChecked();
    return c;
}

void frmKeyList::lstExternal_Click() {
    // Writes the index as chosen, so load() sees the same register next time.
    settings::setText(QStringLiteral("ADMIT"), QString::number(lstExternal_->currentIndex()));
    refreshList();
}

void frmKeyList::lstCourse_Click() {
    {
        const QSignalBlocker quiet(lstScheme_);
        lstScheme_->clear();
        // With no course chosen the combination list stays empty and the list is not refreshed.
        if (lstCourse_->currentIndex() < 0) return;
        try {
            lstScheme_->addItems(classlists::CombinationItems(app_.db(), lstCourse_->currentData().toInt()));
        } catch (const db::Error& e) {
            reportFailure(QStringLiteral("The combinations could not be read."), e.message());
            return;
        }
        // Back to -1 while still blocked, so that choosing the first item below is a real change
        // and its signal runs refreshList.
        lstScheme_->setCurrentIndex(-1);
    }
    // Choosing "-" is a change of the combination.
    lstScheme_->setCurrentIndex(0);
}

bool frmKeyList::OpenKeyList(QVector<classlists::BrowserRow>* rows) {
    // Handlers can fire before both lists exist; reading nothing then keeps the list as it is.
    if (!lstCourse_ || !lstScheme_) return false;
    const std::optional<classlists::BoundQuery> query = classlists::KeyListQuery(choice());
    // No query means a choice it needs is missing, and nothing is read.
    if (!query) return false;
    try {
        *rows = classlists::BrowserRows(app_.db(), *query);
    } catch (const db::Error& e) {
        reportFailure(QStringLiteral("The list could not be read."), e.message());
        return false;
    }
    return true;
}

void frmKeyList::refreshList() {
    QVector<classlists::BrowserRow> rows;
    // On failure the list keeps its previous rows.
    if (OpenKeyList(&rows)) ShowKeyList(rows);
}

void frmKeyList::lstAccYear_Click() {
    const QSignalBlocker quiet(lstClass_);
    lstClass_->clear();
    // With no year the class list stays empty.
    if (lstAccYear_->currentIndex() < 0) return;
    try {
        lstClass_->addItems(classlists::KeyListClasses(app_.db(), lstAccYear_->currentText()));
    } catch (const db::Error& e) {
        reportFailure(QStringLiteral("The classes could not be read."), e.message());
    }
    // No class is chosen, and the signal is blocked, so nothing is listed until the user picks a
    // class.
    lstClass_->setCurrentIndex(-1);
}

void frmKeyList::optRegister_Click(int index) {
    if (index == 0) {
        // Only the register view sets single selection; the key-list view keeps the mode already
        // set.
        lstSrcKeyList_->setSelectionMode(QAbstractItemView::SingleSelection);
        lstAdmReg_->show();
        lstClass_->hide();
        lstAccYear_->hide();
        Label1_1_->hide();
        refreshList();
        return;
    }
    lstAdmReg_->hide();
    lstClass_->show();
    lstAccYear_->show();
    Label1_1_->show();
    {
        const QSignalBlocker quietYears(lstAccYear_);
        const QSignalBlocker quietClasses(lstClass_);
        lstAccYear_->clear();
        lstClass_->clear();
        try {
            lstAccYear_->addItems(classlists::KeyListYears(app_.db()));
        } catch (const db::Error& e) {
            reportFailure(QStringLiteral("The academic years could not be read."), e.message());
        }
        lstAccYear_->setCurrentIndex(-1);
    }
    // The newest year is chosen, which lists its classes; the list waits for a class.
    if (lstAccYear_->count() > 0) lstAccYear_->setCurrentIndex(0);
}

void frmKeyList::ShowKeyList(const QVector<classlists::BrowserRow>& rows) {
    lstSrcKeyList_->clear();
    // An empty result leaves the list empty and the student count unchanged.
    if (rows.isEmpty()) return;
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const classlists::BrowserRow& row : rows) {
        auto* item = new KeyListItem(row.cells);
        // The student id is kept in column 0's user data, where pickStudent reads it.
        item->setData(0, Qt::UserRole, row.sid);
        items << item;
    }
    lstSrcKeyList_->addTopLevelItems(items);
    lblStdStrength_->setText(QStringLiteral("Student Strength : ") + QString::number(rows.size()));
    // New rows are sorted by the last column and order the user chose.
    sortBy(sortColumn_);
}

void frmKeyList::sortBy(int column) {
    sortColumn_ = column;
    lstSrcKeyList_->sortItems(column, sortOrder_);
    lstSrcKeyList_->header()->setSortIndicator(column, sortOrder_);
}

void frmKeyList::pickStudent() {
    // Cleared first, so a click off any row leaves no student picked.
    selected_ = 0;
    for (int n = 0; n < lstSrcKeyList_->topLevelItemCount(); ++n) {
        QTreeWidgetItem* item = lstSrcKeyList_->topLevelItem(n);
        if (!item->isSelected()) continue;
        const qint32 sid = item->data(0, Qt::UserRole).toInt();
        // A selected row with id 0 is passed over; the first selected row with an id wins.
        if (sid != 0) {
            selected_ = sid;
            return;
        }
    }
}

bool frmKeyList::eventFilter(QObject* watched, QEvent* event) {
    // Acts on release, after the press has updated the selection; the event still goes on to the
    // list.
    if (watched == lstSrcKeyList_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        pickStudent();
        if (mouse->button() == Qt::RightButton) mnuPrint_->popup(mouse->globalPosition().toPoint());
    } else if (watched == txtStud_ || watched == chkReg_ || watched == cmdSearch_) {
        if (event->type() == QEvent::FocusIn) searchFocus_ = true;
        else if (event->type() == QEvent::FocusOut) searchFocus_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

void frmKeyList::mnuAdmDetails_Click() {
    // With no student picked, nothing opens.
    if (selected_ == 0) return;
    try {
        admission::OpenStudentDetails(app_, {selected_});
    } catch (const db::Error& e) {
        reportFailure(QStringLiteral("The admission record could not be opened."), e.message());
    }
}

void frmKeyList::mnuAdmStat_Click() {
    const auto& build = mainWindowServices().buildAdmStatByCategory;
    if (!build) return;
    // Set to 1 for External Admission and 0 for Regular before the statistics are built.
    app_.gExt = static_cast<float>(lstExternal_->currentIndex() == 1 ? 1 : 0);
    const bool detailed = ui::msgBox(QStringLiteral("Prepare Detailed admission statistics ?"), ui::Buttons::YesNo,
                                     ui::Icon::None, QStringLiteral("Admission Statistics"), this) == ui::Answer::Yes;
    // The year of the statistics is the current academic year's, not a year chosen here.
    const QString year = optRegister_[1]->isChecked() ? app_.gAcademicYear : app_.gAcademicYear.left(4);
    try {
        build(app_, year, detailed);
    } catch (const std::exception& e) {
        reportFailure(QStringLiteral("The admission statistics could not be built."), QString::fromUtf8(e.what()));
    }
}

void frmKeyList::mnuFilStudents_Click() {
    fraInput_->show();
    fraInput_->raise();
    // Set at once, so a tick arriving before the focus event does not hide the new panel.
    searchFocus_ = true;
    txtStud_->setFocus();
    // Started on the first opening; later openings find it running.
    if (!Timer1_->isActive()) Timer1_->start();
}

void frmKeyList::Timer1_Timer() {
    if (!searchFocus_) fraInput_->hide();
}

void frmKeyList::showFound(const std::optional<classlists::BoundQuery>& query) {
    // With no query, nothing is read and the panel just closes.
    if (query) {
        try {
            const QVector<classlists::BrowserRow> rows = classlists::BrowserRows(app_.db(), *query);
            // A filter or search that finds nobody leaves the current list on show.
            if (!rows.isEmpty()) ShowKeyList(rows);
        } catch (const db::Error& e) {
            reportFailure(QStringLiteral("The students could not be read."), e.message());
        }
    }
    fraInput_->hide();
}

void frmKeyList::filterSex(bool boys) {
    const classlists::BrowserChoice c = choice();
    // In the register view with no register years nothing is searched; the panel only closes.
    if (c.view == classlists::BrowserView::AdmissionRegister && lstAdmReg_->count() == 0) {
        fraInput_->hide();
        return;
    }
    showFound(classlists::SexFilterQuery(c, boys));
}

void frmKeyList::cmdSearch_Click() {
    const classlists::BrowserChoice c = choice();
    // Same guard as filterSex: no register years means no search.
    if (c.view == classlists::BrowserView::AdmissionRegister && lstAdmReg_->count() == 0) {
        fraInput_->hide();
        return;
    }
    showFound(classlists::NameSearchQuery(c, txtStud_->text(), chkReg_->isChecked()));
}

void frmKeyList::mnuExcelExport_Click() {
    // Marks the panel open, so Close shuts the panel rather than the window.
    fraExport_->setProperty("Tag", QStringLiteral("1"));
    cmdExport_->setEnabled(true);
    // The list is disabled while the panel covers it, and enabled again by closeExportPanel.
    lstSrcKeyList_->setEnabled(false);
    fraExport_->show();
    fraExport_->raise();
}

void frmKeyList::mnuPayFee_Click() {
    const auto& show = mainWindowServices().showFeeReceiptForm;
    if (selected_ == 0 || !show) return;
    try {
        show(app_, selected_);
    } catch (const std::exception& e) {
        reportFailure(QStringLiteral("The receipt book could not be opened."), QString::fromUtf8(e.what()));
    }
}

void frmKeyList::closeExportPanel() {
    fraExport_->setProperty("Tag", QStringLiteral("0"));
    fraExport_->hide();
    cmdExport_->setEnabled(false);
    lstSrcKeyList_->setEnabled(true);
}

void frmKeyList::cmdExport_Click() {
    const classlists::BrowserChoice browser = choice();
    classlists::ExportChoice c;
    c.keyListView = browser.view == classlists::BrowserView::KeyList;
    c.admissionYear = browser.admissionYear;
    c.academicYear = browser.academicYear;
    c.classCode = browser.classCode;
    c.course = browser.course;
    // An empty combination means none was chosen.
    c.comb = browser.comb.value_or(QString());
    for (int i = 0; i < classlists::kExportFieldGroups; ++i)
        c.fields[static_cast<size_t>(i)] = chkFields_[static_cast<size_t>(i)]->isChecked();
    c.order = lstSortOrder_->currentIndex();
    // A non-empty answer names the first missing choice; the panel closes and nothing is written.
    const QString missing = classlists::MissingExportChoice(c);
    if (!missing.isEmpty()) {
        ui::warn(QStringLiteral("Choose %1 first: nothing was exported.").arg(missing), kExportTitle, this);
        closeExportPanel();
        return;
    }
    // The college code gives the suggested file name.
    const QString suggested = app_.gCollegeCode + QStringLiteral(".xlsx");
    const QString filter = QStringLiteral("MS Excel Workbook|*.xlsx");
    mdiMain* main = mdiMain::instance();
    const QString chosen = main ? main->comDlg().ShowSave(QStringLiteral("Save As"), filter, suggested)
                                : CommonDialog(this).ShowSave(QStringLiteral("Save As"), filter, suggested);
    // An empty path, for example a cancelled dialog, writes nothing, though the panel still closes
    // below.
    const QString path = classlists::ExportFileName(chosen);
    bool written = false;
    if (!path.isEmpty()) {
        frmProgress::instance().show();
        const classlists::BoundQuery query = classlists::ExportQuery(c);
        // The query's readable text is shown before it runs.
        ui::msgBox(query.readable(), ui::Buttons::Ok, ui::Icon::None, ui::kAppTitle, this);
        const classlists::ExportTitles titles = classlists::ExportTitlesOf(c);
        try {
            db::Statement rows = query.prepare(app_.db());
            classlists::ExportToExcel(rows, path, titles.first, titles.second);
            // Set only after the workbook is written, so the file is opened only then.
            written = true;
        } catch (const workbook::WorkbookError& e) {
            // Each failure hides the progress window before its warning so the warning is not
            // covered.
            frmProgress::instance().hide();
            reportFailure(QStringLiteral("The workbook could not be written."), e.message());
        } catch (const db::Error& e) {
            frmProgress::instance().hide();
            reportFailure(QStringLiteral("The students could not be read."), e.message());
        }
        frmProgress::instance().hide();
    }
    // The panel closes whatever the outcome.
    closeExportPanel();
    // Where no program opens the workbook, the user still learns where it is.
    if (written && !ShellOpen(path, 1, QString(), QString(), QStringLiteral("open"), this))
        ui::inform(QStringLiteral("The Excel sheet has been saved as\r\n") + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) +
                       QStringLiteral("\r\nbut no program on this computer could open it."),
                   windowTitle(), this);
}

void frmKeyList::cmdExit_Click() {
    // The first Close shuts an open export panel; only a second one closes, and deletes, the
    // window.
    if (fraExport_->property("Tag").toString() == u"1") {
        closeExportPanel();
        return;
    }
    close();
}

void frmKeyList::reportFailure(const QString& what, const QString& why) {
    // The message is the failed step, a line break, then the database or workbook reason.
    ui::warn(what + QStringLiteral("\n") + why, windowTitle(), this);
}

// Each call makes a new window; it deletes itself when closed.
QWidget* MakeKeyListWindow(AppState& app, QWidget* parent) { return new frmKeyList(app, parent); }
