/*
 * Builds and drives the two-list class-allotment window. On the left is a source of students read
 * from an admission register year or from a class of a key list. On the right is a target class of
 * the current academic year, chosen by year and section. Choices flow through signal handlers: a
 * course fills its combinations, a combination, register or key-list change refreshes the source
 * through OpenSourceList and ShowSourceList, and a class or section change refreshes the target
 * through ShowTargetKeyList. Many fills block signals, set the index to -1 and then select index
 * 0, so that one change signal runs the dependent refresh. Add, Delete and Details find students
 * through the sid kept in each row's UserRole data, and the gPromoMode string in AppState switches
 * queries and target choice to the supplementary examination.
 */
#include "classlists/frmPromotion.h"

#include "admission/StudentOpeners.h"
#include "classlists/ClassCodes.h"
#include "classlists/ClassLists.h"
#include "common/AppState.h"
#include "platform/db/Database.h"
#include "platform/runtime/UserStore.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/ui/Prompts.h"
#include "shell/YearMenus.h"
#include "shell/mdiMain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Title of the message boxes raised by adding and deleting students, which use it instead of the
// window title.
const QString kPromotionTitle = QStringLiteral("Promotion");

// Auto-default is turned off, so a focused button never becomes the default button that Enter
// would press, for example while a section is typed.
QPushButton* promotionButton(const QString& caption, const char* name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// AdjustToContents lets each box grow with its longest item; the callers set a minimum contents
// length as the floor.
QComboBox* promotionList(const char* name, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return list;
}

}  // namespace

frmPromotion::frmPromotion(AppState& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("frmPromotion"));
    setWindowTitle(QStringLiteral("Promotions.."));
    // The window is deleted when it closes, so the destructor runs right after closeEvent.
    setAttribute(Qt::WA_DeleteOnClose);
    buildLayout();
    load();
}

// Clears the mode again, as closeEvent does, so a window destroyed without a close event also
// leaves no supplementary mode behind.
frmPromotion::~frmPromotion() { app_.gPromoMode.clear(); }

// Creates the source group, the target group, the button row and the roll-number frame, stacks the
// two list groups and the roll-number frame as pages 0 and 1, and wires every signal. Only widgets
// are made here; load fills them afterwards.
void frmPromotion::buildLayout() {
    // The source.
    Frame1_ = new QGroupBox(QStringLiteral("Existing list"), this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    Frame1_->setToolTip(QStringLiteral("Student List from Admission Register or Key list"));
    lstExternal_ = promotionList("lstExternal", Frame1_);
    // Index 0 or 1 is both the stored ADMIT setting and the ext value of the source query.
    lstExternal_->addItems({QStringLiteral("Regular Admission"), QStringLiteral("External Admission")});
    lstExternal_->setMinimumContentsLength(19);
    lstCourse_ = promotionList("lstCourse", Frame1_);
    lstScheme_ = promotionList("lstScheme", Frame1_);
    lstScheme_->setToolTip(QStringLiteral("Subject Combinations"));
    lstScheme_->setMinimumContentsLength(24);
    // Both buttons share Frame1_ as parent, so Qt makes them exclusive; optRegister_Click tells
    // them apart by index.
    optRegister_[0] = new QRadioButton(QStringLiteral("Admission Register"), Frame1_);
    optRegister_[1] = new QRadioButton(QStringLiteral("Key List    Academic Year"), Frame1_);
    lstAdmReg_ = promotionList("lstAdmReg", Frame1_);
    lstAccYear_ = promotionList("lstAccYear", Frame1_);
    lstAdmReg_->setMinimumContentsLength(6);
    lstAccYear_->setMinimumContentsLength(8);
    Label1_[0] = new QLabel(QStringLiteral("Year"), Frame1_);
    lstClass_ = promotionList("lstClass", Frame1_);
    lstClass_->setMinimumContentsLength(5);
    // Column 0 of each row carries the student's sid as UserRole data, which Add, Details and
    // transfer removal read back.
    lstSrcKeyList_ = new QTreeWidget(Frame1_);
    lstSrcKeyList_->setObjectName(QStringLiteral("lstSrcKeyList"));
    lstSrcKeyList_->setHeaderLabels({QStringLiteral("Sl No"), QStringLiteral("Admition No"), QStringLiteral("Name"),
                                     QStringLiteral("Father"), QStringLiteral("Comb"), QStringLiteral("Language")});
    lstSrcKeyList_->setRootIsDecorated(false);
    // Several rows can be added at once; lstAccYear_Click narrows this to one row when the key
    // list of the current year is the source.
    lstSrcKeyList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstSrcKeyList_->header()->setSectionsClickable(true);
    lstSrcKeyList_->header()->setSortIndicatorShown(true);
    // Matches the initial sortColumn_ 0 and ascending order, so the indicator agrees with the
    // first refill's sort.
    lstSrcKeyList_->header()->setSortIndicator(0, Qt::AscendingOrder);
    const int widths[] = {60, 100, 180, 160, 90, 80};
    for (int c = 0; c < 6; ++c) lstSrcKeyList_->setColumnWidth(c, widths[c]);
    lblStrength_ = new QLabel(QStringLiteral("Student Strength : "), Frame1_);
    lblStrength_->setObjectName(QStringLiteral("lblStrength"));
    chkSex_ = new QCheckBox(QStringLiteral("Order SEX"), Frame1_);
    chkSex_->setObjectName(QStringLiteral("chkSex"));
    for (int i = 0; i < 2; ++i) optRegister_[i]->setObjectName(QStringLiteral("optRegister_%1").arg(i));
    Label1_[0]->setObjectName(QStringLiteral("Label1_0"));

    auto* source = new QGridLayout(Frame1_);
    auto* registerRow = new QHBoxLayout;
    registerRow->addWidget(lstExternal_);
    registerRow->addWidget(lstCourse_);
    registerRow->addWidget(lstScheme_, 1);
    source->addLayout(registerRow, 0, 0, 1, 6);
    source->addWidget(optRegister_[0], 1, 0);
    source->addWidget(lstAdmReg_, 1, 1);
    source->addWidget(optRegister_[1], 2, 0);
    source->addWidget(lstAccYear_, 2, 1);
    source->addWidget(Label1_[0], 2, 2);
    source->addWidget(lstClass_, 2, 3);
    source->setColumnStretch(5, 1);
    source->addWidget(lstSrcKeyList_, 3, 0, 1, 6);
    source->addWidget(lblStrength_, 4, 0, 1, 2);
    source->addWidget(chkSex_, 4, 3, 1, 2);

    // The target.
    Frame2_ = new QGroupBox(QStringLiteral("Key List of the Year"), this);
    Frame2_->setObjectName(QStringLiteral("Frame2"));
    Frame2_->setToolTip(QStringLiteral("Key list for the current year"));
    Label1_[1] = new QLabel(QStringLiteral("PUC"), Frame2_);
    Label1_[1]->setObjectName(QStringLiteral("Label1_1"));
    lstcClass_ = promotionList("lstcClass", Frame2_);
    lstcClass_->addItems({QStringLiteral("1st Year"), QStringLiteral("2nd Year")});
    // No year chosen yet, so the setCurrentIndex(0) at the end of load emits a change and fills
    // the target once.
    lstcClass_->setCurrentIndex(-1);
    Label2_ = new QLabel(QStringLiteral("Section"), Frame2_);
    Label2_->setObjectName(QStringLiteral("Label2"));
    lstcSection_ = promotionList("lstcSection", Frame2_);
    // Sections beyond the listed ones can be typed; ShowTargetKeyList and targetClassCode read the
    // current text, not the index.
    lstcSection_->setEditable(true);
    // A typed section stays a typed text, never a listed item.
    lstcSection_->setInsertPolicy(QComboBox::NoInsert);
    lstcSection_->addItems({QStringLiteral("-"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                            QStringLiteral("D")});
    lstcSection_->setMinimumContentsLength(4);
    lstKeyList_ = new QListWidget(Frame2_);
    lstKeyList_->setObjectName(QStringLiteral("lstKeyList"));
    lstKeyList_->setMinimumWidth(230);
    auto* target = new QGridLayout(Frame2_);
    target->addWidget(Label1_[1], 0, 0);
    target->addWidget(lstcClass_, 0, 1);
    target->addWidget(Label2_, 0, 2);
    target->addWidget(lstcSection_, 0, 3);
    target->addWidget(lstKeyList_, 1, 0, 1, 4);

    cmdAdd_ = promotionButton(QStringLiteral("Add to List"), "cmdAdd", this);
    cmdAdd_->setToolTip(QStringLiteral("Add students to the keylist"));
    cmdDel_ = promotionButton(QStringLiteral("Delete"), "cmdDel", this);
    cmdDetails_ = promotionButton(QStringLiteral("Details"), "cmdDetails", this);
    cmdDetails_->setToolTip(QStringLiteral("Show more details of the student"));
    cmdRollNo_ = promotionButton(QStringLiteral("Auto Roll No"), "cmdRollNo", this);
    cmdRegNo_ = promotionButton(QStringLiteral("Allot Reg No"), "cmdRegNo", this);
    cmdSetRegNo_ = promotionButton(QStringLiteral("Set RegNo"), "cmdSetRegNo", this);
    cmdSetRegNo_->hide();
    cmdExit_ = promotionButton(QStringLiteral("Exit"), "cmdExit", this);
    cmdExit_->setToolTip(QStringLiteral("Exit"));

    auto* lists = new QWidget(this);
    auto* listsLayout = new QHBoxLayout(lists);
    listsLayout->setContentsMargins(0, 0, 0, 0);
    listsLayout->addWidget(Frame1_, 3);
    listsLayout->addWidget(Frame2_, 1);
    // Must run before frames_ is filled, because Frame3_ is created there and would still be null
    // when added as page 1.
    buildRollNoFrame();
    // Page 0 holds both list groups, page 1 the roll-number frame; cmdRollNo_Click shows page 1
    // and cmdCancel_Click returns to page 0.
    frames_ = new QStackedWidget(this);
    frames_->addWidget(lists);
    frames_->addWidget(Frame3_);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdAdd_, cmdDel_, cmdDetails_, cmdRollNo_, cmdRegNo_, cmdSetRegNo_}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdExit_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frames_, 1);
    layout->addLayout(buttons);

    connect(lstExternal_, &QComboBox::currentIndexChanged, this, [this] { lstExternal_Click(); });
    connect(lstAdmReg_, &QComboBox::currentIndexChanged, this, [this] { ShowSourceList(); });
    connect(optRegister_[0], &QRadioButton::clicked, this, [this] { optRegister_Click(0); });
    connect(optRegister_[1], &QRadioButton::clicked, this, [this] { optRegister_Click(1); });
    connect(lstAccYear_, &QComboBox::currentIndexChanged, this, [this] { lstAccYear_Click(); });
    connect(lstClass_, &QComboBox::currentIndexChanged, this, [this] { lstClass_Click(); });
    connect(lstCourse_, &QComboBox::currentIndexChanged, this, [this] { lstCourse_Click(); });
    // The combination filters both lists, so both are refreshed on a change.
    connect(lstScheme_, &QComboBox::currentIndexChanged, this, [this] {
        ShowSourceList();
        ShowTargetKeyList();
    });
    connect(lstcClass_, &QComboBox::currentIndexChanged, this, [this] { ShowTargetKeyList(); });
    // Text changes are watched rather than index changes, so a typed section also refreshes the
    // target.
    connect(lstcSection_, &QComboBox::currentTextChanged, this, [this] { ShowTargetKeyList(); });
    connect(lstSrcKeyList_->header(), &QHeaderView::sectionClicked, this, [this](int column) { sortSource(column); });
    connect(lstSrcKeyList_, &QTreeWidget::itemDoubleClicked, this, [this] { cmdDetails_Click(); });
    connect(cmdAdd_, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdDel_, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    connect(cmdDetails_, &QPushButton::clicked, this, [this] { cmdDetails_Click(); });
    connect(cmdRollNo_, &QPushButton::clicked, this, [this] { cmdRollNo_Click(); });
    connect(cmdRegNo_, &QPushButton::clicked, this, [this] { cmdRegNo_Click(); });
    connect(cmdSetRegNo_, &QPushButton::clicked, this, [this] { cmdSetRegNo_Click(); });
    connect(cmdExit_, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    // Wide enough for the longest combination the subject catalogue makes in its list.
    resize(1180, 560);
}

// True only for the exact mode string "SUP_EXAM"; an empty or other mode means ordinary allotment.
bool frmPromotion::supplementary() const { return app_.gPromoMode == QLatin1String("SUP_EXAM"); }

// The two parts of the message are joined with CRLF and shown with a critical icon and one OK
// button.
void frmPromotion::reportFailure(const QString& what, const QString& why, const QString& title) {
    ui::msgBox(what + QStringLiteral("\r\n") + why, ui::Buttons::Ok, ui::Icon::Critical, title, this);
}

// Fills the source choices in dependency order, register first, then admission years, then
// courses, and finally selects the target year, whose change fills the target list.
void frmPromotion::load() {
    optRegister_[0]->setChecked(true);
    try {
        // The register of the last choice; choosing it stores the setting again.
        const int admit = static_cast<int>(vb::Val(settings::text(QStringLiteral("ADMIT"), QStringLiteral("0"))));
        {
            // Resetting to -1 quietly makes the next call a real index change even when index 0 is
            // chosen. That runs lstExternal_Click, which stores ADMIT again and calls
            // ShowSourceList; with no course chosen yet, OpenSourceList gives nullopt and nothing
            // is read.
            QSignalBlocker quiet(lstExternal_);
            lstExternal_->setCurrentIndex(-1);
        }
        lstExternal_->setCurrentIndex(admit == 1 ? 1 : 0);

        // The admission years, none chosen: a choice would fill the source at once.
        {
            // Blocked and left unselected: a selected year would fire ShowSourceList before the
            // course and combination exist.
            QSignalBlocker quiet(lstAdmReg_);
            for (int year : AdmissionYears(app_.db(), std::nullopt)) lstAdmReg_->addItem(QString::number(year));
            lstAdmReg_->setCurrentIndex(-1);
        }

        lstScheme_->clear();
        {
            // The course number is kept as item data; OpenSourceList and ShowTargetKeyList read it
            // with currentData.
            QSignalBlocker quiet(lstCourse_);
            for (const classlists::Course& c : classlists::Courses(app_.db())) lstCourse_->addItem(c.title, c.number);
            lstCourse_->setCurrentIndex(-1);
        }
        // Index 0 emits a change, so lstCourse_Click fills the combinations. Their own index 0
        // change then calls ShowSourceList and ShowTargetKeyList, and the target call returns
        // early because lstcClass_ has no text yet.
        if (lstCourse_->count() > 0)
            lstCourse_->setCurrentIndex(0);
        else
            lstScheme_->clear();
    } catch (const db::Error& e) {
        reportFailure(QStringLiteral("The lists of the window could not be read."), e.message(), windowTitle());
    }
    // The register option is checked above, so the key-list choices start disabled;
    // optRegister_Click(1) enables them.
    lstClass_->setEnabled(false);
    lstAccYear_->setEnabled(false);
    {
        // Quiet, so the section "-" does not refresh the target; the year change below does that
        // once with both values set.
        QSignalBlocker quiet(lstcSection_);
        lstcSection_->setCurrentIndex(0);
    }
    lstcClass_->setCurrentIndex(0);
}

void frmPromotion::lstExternal_Click() {
    // Index -1 comes only from the quiet reset in load or an empty list, and is not stored as a
    // setting.
    if (lstExternal_->currentIndex() < 0) return;
    settings::setText(QStringLiteral("ADMIT"), QString::number(lstExternal_->currentIndex()));
    ShowSourceList();
}

// Index 1 switches the source to a key list and fills its years; index 0 switches back to the
// admission register and restores the add caption and multiple selection.
void frmPromotion::optRegister_Click(int index) {
    if (index == 1) {
        lstAdmReg_->setEnabled(false);
        lstClass_->setEnabled(true);
        lstAccYear_->setEnabled(true);
        {
            // Both boxes are blocked so clearing them runs no handler; selecting year 0 afterwards
            // emits once and runs lstAccYear_Click, which fills the classes.
            QSignalBlocker quietYears(lstAccYear_);
            QSignalBlocker quietClasses(lstClass_);
            lstAccYear_->clear();
            lstClass_->clear();
            try {
                lstAccYear_->addItems(classlists::KeyListYears(app_.db()));
            } catch (const db::Error& e) {
                reportFailure(QStringLiteral("The years of the key list could not be read."), e.message(), windowTitle());
            }
            lstAccYear_->setCurrentIndex(-1);
        }
        // With no key-list years nothing is selected, the class box stays empty and the source
        // rows are left as they were.
        if (lstAccYear_->count() > 0) lstAccYear_->setCurrentIndex(0);
    } else {
        cmdAdd_->setText(QStringLiteral("Add to List"));
        lstSrcKeyList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
        lstAdmReg_->setEnabled(true);
        lstClass_->setEnabled(false);
        lstAccYear_->setEnabled(false);
        // Refreshes only when admission years exist; OpenSourceList still returns nullopt while no
        // year is chosen.
        if (lstAdmReg_->count() > 0) ShowSourceList();
    }
}

// Choosing the current academic year as the source turns Add into Transfer with single selection;
// cmdAdd_Click compares the button caption with "Transfer" to set request.transfer.
void frmPromotion::lstAccYear_Click() {
    const QString year = lstAccYear_->currentText();
    if (year.isEmpty()) return;
    const bool transfer = year == app_.gAcademicYear;
    cmdAdd_->setText(transfer ? QStringLiteral("Transfer") : QStringLiteral("Add to List"));
    lstSrcKeyList_->setSelectionMode(transfer ? QAbstractItemView::SingleSelection
                                              : QAbstractItemView::ExtendedSelection);
    lstSrcKeyList_->clearSelection();
    {
        QSignalBlocker quiet(lstClass_);
        lstClass_->clear();
        try {
            // A failed read is reported and leaves the class box empty, so no class change
            // follows.
            lstClass_->addItems(classlists::KeyListClasses(app_.db(), year));
        } catch (const db::Error& e) {
            reportFailure(QStringLiteral("The classes of the key list could not be read."), e.message(), windowTitle());
        }
        lstClass_->setCurrentIndex(-1);
    }
    // Index 0 emits a change and runs lstClass_Click, which reloads the source.
    if (lstClass_->count() > 0) lstClass_->setCurrentIndex(0);
    // The target goes back to the first year and, unless a section was typed, to no section.
    if (lstcClass_->currentIndex() == 1) lstcClass_->setCurrentIndex(0);
    // A listed section shows the same text as its item and is reset; a typed one is not. Example:
    // index 2 with text "B" goes back to "-", while text "E" typed over index 2 no longer matches
    // "B" and is kept.
    const int section = lstcSection_->currentIndex();
    if (section > 0 && lstcSection_->itemText(section) == lstcSection_->currentText()) lstcSection_->setCurrentIndex(0);
}

void frmPromotion::lstClass_Click() {
    ShowSourceList();
    const QString code = lstClass_->currentText();
    // Outside the supplementary mode only the source follows the class.
    if (!supplementary() || code.isEmpty()) return;
    // The candidates of a class are marked in that same class.
    const int year = classlists::YearOfStudy(code) - 1;
    if (year >= 0 && year < lstcClass_->count()) lstcClass_->setCurrentIndex(year);
    const QString section = classlists::SectionOf(code);
    // A section found among the items is selected; any other is written as edit text, since the
    // box never inserts typed items.
    const int listed = lstcSection_->findText(section, Qt::MatchExactly);
    if (listed >= 0)
        lstcSection_->setCurrentIndex(listed);
    else
        lstcSection_->setEditText(section);
    // Called directly because selecting an index that is already current emits no change and would
    // leave the target stale.
    ShowTargetKeyList();
}

// Fills the combinations of the chosen course, or clears them when there are no courses, then
// refreshes the target for the new course.
void frmPromotion::lstCourse_Click() {
    if (lstCourse_->count() > 0) {
        fillSchemes();
    } else {
        lstScheme_->clear();
    }
    ShowTargetKeyList();
}

void frmPromotion::fillSchemes() {
    QStringList items;
    try {
        items = classlists::CombinationItems(app_.db(), lstCourse_->currentData().toInt());
    } catch (const db::Error& e) {
        reportFailure(QStringLiteral("The combinations of the course could not be read."), e.message(), windowTitle());
        // On a read failure the previous combinations stay, and neither list is refreshed.
        return;
    }
    {
        QSignalBlocker quiet(lstScheme_);
        lstScheme_->clear();
        lstScheme_->addItems(items);
        // The quiet reset to -1 makes the following selection emit even when index 0 was already
        // current, so the source and target are refreshed once.
        lstScheme_->setCurrentIndex(-1);
    }
    lstScheme_->setCurrentIndex(0);  // "-": the whole course
}

// Builds the query only when a course and a non-empty combination are chosen. A missing register
// choice reads as ext 0, and the source kind follows the checked option, each kind needing its own
// choices.
std::optional<classlists::SourceQuery> frmPromotion::OpenSourceList() const {
    if (lstCourse_->currentIndex() < 0 || lstScheme_->currentIndex() < 0 || lstScheme_->currentText().isEmpty())
        return std::nullopt;
    classlists::SourceQuery q;
    q.course = lstCourse_->currentData().toInt();
    q.comb = classlists::CombinationCode(lstScheme_->currentText());
    q.ext = lstExternal_->currentIndex() < 0 ? 0 : lstExternal_->currentIndex();
    q.girlsFirst = chkSex_->isChecked();
    q.supplementary = supplementary();
    q.currentYear = app_.gAcademicYear;
    if (optRegister_[1]->isChecked()) {
        // The key-list source needs both a year and a class; without either the query is not
        // built.
        if (lstAccYear_->currentText().isEmpty() || lstClass_->currentText().isEmpty()) return std::nullopt;
        q.kind = classlists::SourceKind::KeyList;
        q.keyListYear = lstAccYear_->currentText();
        q.keyListClass = lstClass_->currentText();
    } else {
        if (lstAdmReg_->currentText().isEmpty()) return std::nullopt;
        q.kind = classlists::SourceKind::AdmissionRegister;
        q.admissionYear = lstAdmReg_->currentText().toInt();
    }
    return q;
}

// Refills the source tree and the strength label from the present query. A missing query or a
// failed read leaves the former rows in place.
void frmPromotion::ShowSourceList() {
    const std::optional<classlists::SourceQuery> query = OpenSourceList();
    if (!query) return;
    QVector<classlists::SourceRow> rows;
    try {
        rows = classlists::SourceRows(app_.db(), *query);
    } catch (const db::Error& e) {
        reportFailure(QStringLiteral("The students could not be read."), e.message(), windowTitle());
        return;
    }
    lstSrcKeyList_->clear();
    // The strength is written before the empty check, so an empty result shows 0 and an empty
    // tree.
    lblStrength_->setText(QStringLiteral("Student Strength : ") + QString::number(rows.size()));
    if (rows.isEmpty()) return;
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const classlists::SourceRow& r : rows) {
        auto* item = new QTreeWidgetItem({r.slNo, r.admitNo, r.name, r.father, r.comb, r.language});
        item->setData(0, Qt::UserRole, r.sid);
        items << item;
    }
    lstSrcKeyList_->addTopLevelItems(items);
    // The user's last column and direction are applied again after every refill.
    lstSrcKeyList_->sortItems(sortColumn_, sortDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void frmPromotion::sortSource(int column) {
    // Each click turns the order round, whichever column is clicked.
    sortDescending_ = !sortDescending_;
    sortColumn_ = column;
    const Qt::SortOrder order = sortDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder;
    lstSrcKeyList_->header()->setSortIndicator(column, order);
    lstSrcKeyList_->sortItems(column, order);
}

QString frmPromotion::targetClassCode() const {
    // The code is built from the displayed year text and the section text, which may be typed.
    return classlists::ClassCode(lstcClass_->currentText(), lstcSection_->currentText());
}

// Rebuilds the target list for the chosen year, section, course and combination. Missing year,
// section or course text returns before clearing, so the old lines stay; a missing combination
// clears the list and shows nothing.
void frmPromotion::ShowTargetKeyList() {
    if (lstcClass_->currentText().isEmpty() || lstcSection_->currentText().isEmpty() ||
        lstCourse_->currentText().isEmpty())
        return;
    lstKeyList_->clear();
    if (lstScheme_->currentText().isEmpty()) return;
    classlists::TargetQuery q;
    q.currentYear = app_.gAcademicYear;
    q.classCode = targetClassCode();
    q.course = lstCourse_->currentData().toInt();
    q.comb = classlists::CombinationCode(lstScheme_->currentText());
    q.supplementary = supplementary();
    try {
        for (const classlists::TargetLine& line : classlists::TargetLines(app_.db(), q)) {
            auto* item = new QListWidgetItem(line.text(), lstKeyList_);
            // Each line keeps its sid, which cmdDel_Click passes to RemoveFromClass.
            item->setData(Qt::UserRole, line.sid);
        }
    } catch (const db::Error& e) {
        reportFailure(QStringLiteral("The class list could not be read."), e.message(), windowTitle());
    }
}

// Adds the selected source students to the target class, starting at a roll number. An empty class
// asks the user for the first number; otherwise it continues after the last line of the list.
void frmPromotion::cmdAdd_Click() {
    if (lstcClass_->currentText().isEmpty() || lstcSection_->currentText().isEmpty()) return;
    classlists::AddRequest request;
    if (lstKeyList_->count() == 0) {
        const std::optional<QString> answer =
            ui::prompter().input(QStringLiteral("Enter starting roll number for this class\r\nIgnore this entry if you "
                                                "are planning to allot roll numbers automatically on alphabetic order"),
                                 QStringLiteral("Roll Number"), QStringLiteral("1"), this);
        // Cancelling the prompt adds no one.
        if (!answer) return;
        const std::optional<qint32> start = classlists::ParseStartRoll(*answer);
        if (!start) {
            ui::msgBox(QStringLiteral("The starting roll number must be a whole number. No student is added."),
                       ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Roll Number"), this);
            return;
        }
        request.firstRoll = *start;
    } else {
        // The roll number is read by vb::Val from the text of the last line, not of the highest
        // one.
        const QString last = lstKeyList_->item(lstKeyList_->count() - 1)->text();
        request.firstRoll = classlists::NextRollAfter(static_cast<qint32>(vb::Val(last)));
    }
    request.currentYear = app_.gAcademicYear;
    request.classCode = targetClassCode();
    request.supplementary = supplementary();
    // Depends on the caption set by lstAccYear_Click for the current academic year.
    request.transfer = cmdAdd_->text() == QLatin1String("Transfer");
    // Selected sids are collected in the tree's display order.
    for (int n = 0; n < lstSrcKeyList_->topLevelItemCount(); ++n) {
        QTreeWidgetItem* item = lstSrcKeyList_->topLevelItem(n);
        if (item->isSelected()) request.sids << item->data(0, Qt::UserRole).toInt();
    }
    classlists::AddResult result;
    try {
        result = classlists::AddToClass(app_.db(), request);
    } catch (const db::Error& e) {
        reportFailure(QStringLiteral("No student was added: the class list could not be written."), e.message(),
                      kPromotionTitle);
        return;
    }
    // After a transfer, the first source row whose sid matches the transferred student is removed
    // from the tree without reloading it.
    if (result.transferred) {
        for (int n = 0; n < lstSrcKeyList_->topLevelItemCount(); ++n)
            if (lstSrcKeyList_->topLevelItem(n)->data(0, Qt::UserRole).toInt() == *result.transferred) {
                delete lstSrcKeyList_->takeTopLevelItem(n);
                break;
            }
    }
    ShowTargetKeyList();
    // In the supplementary mode the source is reloaded, because its query depends on the
    // supplementary flag.
    if (supplementary()) ShowSourceList();
    const QString message = classlists::AddMessage(result);
    // An empty message from AddMessage shows no box.
    if (!message.isEmpty()) ui::msgBox(message, ui::Buttons::Ok, ui::Icon::Information, kPromotionTitle, this);
}

// Removes the current target student from the class in the database first, and only on success
// takes its line out of the list.
void frmPromotion::cmdDel_Click() {
    const int row = lstKeyList_->currentRow();
    // The current row must also be selected; a current row without a selection deletes nothing.
    if (row < 0 || !lstKeyList_->item(row)->isSelected()) return;
    const qint32 sid = lstKeyList_->item(row)->data(Qt::UserRole).toInt();
    try {
        classlists::RemoveFromClass(app_.db(), app_.gAcademicYear, targetClassCode(), sid, supplementary());
    } catch (const db::Error& e) {
        reportFailure(QStringLiteral("The student could not be removed from the class."), e.message(), kPromotionTitle);
        return;
    }
    if (supplementary()) ShowSourceList();
    delete lstKeyList_->takeItem(row);
    // The row above becomes current. Example: deleting row 3 selects row 2, and deleting row 0
    // selects the new row 0.
    if (lstKeyList_->count() > 0) lstKeyList_->setCurrentRow(row > 0 ? row - 1 : 0);
}

// Opens the admission records of every selected source row; with no selection nothing opens.
void frmPromotion::cmdDetails_Click() {
    QVector<qint32> ids;
    for (int n = 0; n < lstSrcKeyList_->topLevelItemCount(); ++n) {
        QTreeWidgetItem* item = lstSrcKeyList_->topLevelItem(n);
        if (item->isSelected()) ids << item->data(0, Qt::UserRole).toInt();
    }
    if (ids.isEmpty()) return;
    try {
        admission::OpenStudentDetails(app_, ids);
    } catch (const db::Error& e) {
        reportFailure(QStringLiteral("The students could not be opened."), e.message(), windowTitle());
    }
}

// A failed menu refresh is reported, but the window still closes.
void frmPromotion::cmdExit_Click() {
    if (mdiMain* main = mdiMain::instance()) {
        try {
            main->RefreshKeyListMenus();
        } catch (const db::Error& e) {
            reportFailure(QStringLiteral("The menus could not be brought up to date."), e.message(), windowTitle());
        }
    }
    close();
}

void frmPromotion::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A menu command switched the open window into the other mode: the lists show that mode's
    // students once the command is done with the window.
    if (event->type() == QEvent::WindowTitleChange && isVisible())
        QTimer::singleShot(0, this, [this] {
            ShowSourceList();
            ShowTargetKeyList();
        });
}

void frmPromotion::closeEvent(QCloseEvent* event) {
    // Clears the mode before the base handler, whatever way the close was started.
    app_.gPromoMode.clear();
    QWidget::closeEvent(event);
}

// Returns a window owned by Qt's parent chain and deleted on close, through WA_DeleteOnClose set
// in the constructor.
QWidget* MakePromotionWindow(AppState& app, QWidget* parent) { return new frmPromotion(app, parent); }
