// The admission window's controls: names, captions, entries and places.

#include "admission/frmStudents.h"

#include "platform/kannada/KannadaTyping.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/WholeTextTip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Builds the whole admission window in code and sets the member pointers that the rest of the
// window works through, so it must run before anything, such as the entry wiring, dereferences
// them. Small helpers in the anonymous namespace create each control with an object name and place
// it in a grid as a caption and control pair: for logical column c, the caption goes in grid
// column 2c and the control in 2c+1. buildWindow lays out the name row, the sort menu, the five
// tabs that the build functions return in order, and the navigation and command buttons. Frames
// are group boxes whose grids come from admGrid, and the Kannada boxes take their font from
// kannada::font.
QLineEdit* admText(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Editable lists use NoInsert, so pressing Enter on typed text never adds it as a new entry; the
// text only stands in the edit box.
QComboBox* admList(QWidget* parent, const char* name, bool editable, const QStringList& entries = {},
                   const QString& initial = QString()) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(editable);
    if (editable) list->setInsertPolicy(QComboBox::NoInsert);
    list->addItems(entries);
    // A filled list shows no entry until told otherwise.
    list->setCurrentIndex(-1);
    // The initial text is shown only in editable lists and selects no item, so lstReligion shows
    // "Hindu" while its index is still -1; non-editable lists ignore initial.
    if (editable) list->setEditText(initial);
    return list;
}

QGroupBox* admFrame(QWidget* parent, const char* name, const QString& caption) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(QString::fromLatin1(name));
    return frame;
}

// label and control side by side in a grid row and column pair.
void admPut(QGridLayout* grid, int row, int column, const QString& caption, QWidget* control, int span = 1) {
    // The label gets the control's parent, so it belongs to the same frame, and the span widens
    // only the control: column 1 with span 3 puts the label in grid column 2 and the control
    // across columns 3 to 5.
    auto* label = new QLabel(caption, control->parentWidget());
    grid->addWidget(label, row, column * 2);
    grid->addWidget(control, row, column * 2 + 1, 1, span);
}

// A text box with its caption in a grid row, on the grid's frame.
QLineEdit* admTextAt(QGridLayout* grid, int row, int column, const QString& caption, const char* name, int span = 1) {
    // The box is created on the widget that owns the grid, which is the frame the grid was made
    // for in admGrid.
    QLineEdit* box = admText(grid->parentWidget(), name);
    admPut(grid, row, column, caption, box, span);
    return box;
}

// A list with its caption in a grid row, on the grid's frame.
QComboBox* admListAt(QGridLayout* grid, int row, int column, const QString& caption, const char* name, bool editable,
                     const QStringList& entries = {}, const QString& initial = QString()) {
    QComboBox* list = admList(grid->parentWidget(), name, editable, entries, initial);
    admPut(grid, row, column, caption, list);
    return list;
}

// Both radio buttons share one group widget as parent, so Qt's auto-exclusive buttons make them
// one choice. They are named after name with suffixes _0 and _1, as in optSex_0 and optSex_1.
void admPair(QWidget* parent, QRadioButton* (&pair)[2], const char* name, const QString& first,
             const QString& second, QHBoxLayout* row) {
    auto* group = new QWidget(parent);
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        pair[i] = new QRadioButton(i == 0 ? first : second, group);
        pair[i]->setObjectName(QString::fromLatin1(name) + u'_' + QString::number(i));
        layout->addWidget(pair[i]);
    }
    row->addWidget(group);
}

// Wraps the pair in its own zero-margin box, so a grid can place it as a single control beside its
// caption.
QWidget* admPairBox(QWidget* parent, QRadioButton* (&pair)[2], const char* name, const QString& first,
                    const QString& second) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    admPair(box, pair, name, first, second, row);
    return box;
}

// The picture label has a fixed size and a box frame, and with scaled contents any image put in it
// is stretched to that size.
QLabel* admPicture(QWidget* parent, const char* name, QSize size) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(QString::fromLatin1(name));
    picture->setFixedSize(size);
    picture->setFrameShape(QFrame::Box);
    picture->setAlignment(Qt::AlignCenter);
    picture->setScaledContents(true);
    return picture;
}

// Every frame's grid gets the same tight margins and spacing.
QGridLayout* admGrid(QWidget* frame) {
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    return grid;
}

QPushButton* admButton(QWidget* parent, const char* name, const QString& caption, const QString& tip) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    if (!tip.isEmpty()) b->setToolTip(tip);
    // Buttons do not answer Enter by default; wireEntry turns this back on only for
    // cmdCopyAddress, the one button on the Enter chain.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

void frmStudents::buildWindow() {
    setObjectName(QStringLiteral("frmStudents"));
    // With this attribute, closing the window deletes it and every control built here.
    setAttribute(Qt::WA_DeleteOnClose);
    // 11520 x 7890 twips.
    setFixedSize(768, 526);
    // The Kannada font is derived from the window's own font and is used for the Kannada name box
    // and list.
    const QFont kannadaFont = kannada::font(font());

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(4);

    auto* top = new QHBoxLayout;
    lblName = new QLabel(QStringLiteral("Name"), this);
    lblName->setObjectName(QStringLiteral("lblName"));
    top->addWidget(lblName);
    txtEName = admText(this, "txtEName");
    top->addWidget(txtEName, 3);
    txtKName = admText(this, "txtKName");
    txtKName->setFont(kannadaFont);
    top->addWidget(txtKName, 2);
    // The sort glyph starts hidden; this window watches it as an event filter, and it shows a
    // pointing-hand cursor when it is visible.
    imgName = new QLabel(QStringLiteral("\u21C5"), this);
    imgName->setObjectName(QStringLiteral("imgName"));
    imgName->setToolTip(QStringLiteral("Sort Record by Ascending order"));
    imgName->setCursor(Qt::PointingHandCursor);
    imgName->hide();
    imgName->installEventFilter(this);
    top->addWidget(imgName);
    // The English and Kannada name lists sit beside the boxes; Down in the name box in mode 1
    // moves to lstEName.
    lstEName = admList(this, "lstEName", false);
    top->addWidget(lstEName, 3);
    lstKName = admList(this, "lstKName", false);
    lstKName->setFont(kannadaFont);
    top->addWidget(lstKName, 2);
    outer->addLayout(top);

    // The menu is parented to the window, and its two checkable actions start with sorting by name
    // checked.
    mnuSort = new QMenu(QStringLiteral("Sort"), this);
    mnuSort->setObjectName(QStringLiteral("mnuSort"));
    mnuSortName = mnuSort->addAction(QStringLiteral("Sort by Name"));
    mnuSortName->setObjectName(QStringLiteral("mnuSortName"));
    mnuSortName->setCheckable(true);
    mnuSortName->setChecked(true);
    mnuSortAdmit = mnuSort->addAction(QStringLiteral("Sort by Admition No"));
    mnuSortAdmit->setObjectName(QStringLiteral("mnuSortAdmit"));
    mnuSortAdmit->setCheckable(true);

    tabInfo = new QTabWidget(this);
    tabInfo->setObjectName(QStringLiteral("tabInfo"));
    // The tab indexes are 0 for Personal, 1 for Address, 2 for Family, 3 for Qualification and 4
    // for Admission, the numbers the Enter chain passes to setCurrentIndex.
    tabInfo->addTab(buildPersonalTab(), QStringLiteral("Personal Info"));
    tabInfo->addTab(buildAddressTab(), QStringLiteral("Address"));
    tabInfo->addTab(buildFamilyTab(), QStringLiteral("Family Status"));
    tabInfo->addTab(buildQualificationTab(), QStringLiteral("Qualification"));
    tabInfo->addTab(buildAdmissionTab(), QStringLiteral("Admission"));
    outer->addWidget(tabInfo, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(3);
    cmdMoveFirst = admButton(this, "cmdMoveFirst", QStringLiteral("<< First"), QString());
    cmdPrev = admButton(this, "cmdPrev", QStringLiteral("< Prev"), QString());
    lblRecPos = new QLabel(QStringLiteral("Record"), this);
    lblRecPos->setObjectName(QStringLiteral("lblRecPos"));
    lblRecPos->setAlignment(Qt::AlignCenter);
    lblRecPos->setMinimumWidth(70);
    cmdNext = admButton(this, "cmdNext", QStringLiteral("Next >"), QString());
    cmdMoveLast = admButton(this, "cmdMoveLast", QStringLiteral("Last >>"), QString());
    cmdNew = admButton(this, "cmdNew", QStringLiteral("&New"), QStringLiteral("New"));
    cmdEdit = admButton(this, "cmdEdit", QStringLiteral("&Edit"), QString());
    cmdOK = admButton(this, "cmdOK", QStringLiteral("OK"), QStringLiteral("OK"));
    cmdCancel = admButton(this, "cmdCancel", QStringLiteral("Close"), QStringLiteral("Exit"));
    cmdDel = admButton(this, "cmdDel", QStringLiteral("Delete"), QStringLiteral("Delete"));
    cmdPayBill = admButton(this, "cmdPayBill", QStringLiteral("Pay Fee"), QString());
    // The New, Edit and Close buttons each start with the text "0" in their Tag property.
    for (QPushButton* b : {cmdNew, cmdEdit, cmdCancel}) b->setProperty("Tag", QStringLiteral("0"));
    // The record navigation sits on the left, a stretch pushes the command buttons to the right,
    // and those follow in the order of the next loop.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdMoveFirst, cmdPrev, lblRecPos, cmdNext, cmdMoveLast})
        bottom->addWidget(w);
    bottom->addStretch(1);
    for (QPushButton* b : {cmdPayBill, cmdNew, cmdEdit, cmdDel, cmdOK, cmdCancel}) bottom->addWidget(b);
    outer->addLayout(bottom);
}

QWidget* frmStudents::buildPersonalTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);

    // The frame has no caption; it holds the personal fields, with the pictures kept outside it.
    fraStuInfo = admFrame(page, "fraStuInfo", QString());
    auto* grid = admGrid(fraStuInfo);
    // Row 0 pairs sex, in logical column 0, with the handicap list, in column 1.
    admPut(grid, 0, 0, QStringLiteral("Sex"), admPairBox(fraStuInfo, optSex, "optSex", QStringLiteral("Male"), QStringLiteral("Female")));
    lstHandicap = admListAt(grid, 0, 1, QStringLiteral("Handicap"), "lstHandicap", false,
                            {QStringLiteral("No"), QStringLiteral("Blind"), QStringLiteral("Deaf - Dumb"),
                             QStringLiteral("Ortho"), QStringLiteral("Dyslexia"), QStringLiteral("Other")});

    // The date box and the hidden red "!" mark share a zero-margin row, which goes in the grid as
    // a single control.
    auto* dobRow = new QWidget(fraStuInfo);
    auto* dobLayout = new QHBoxLayout(dobRow);
    dobLayout->setContentsMargins(0, 0, 0, 0);
    dtpDOB = new ui::DateBox(dobRow, QStringLiteral("dtpDOB"), QDate(1945, 1, 2), true);
    dobLayout->addWidget(dtpDOB);
    imgDOB = new QLabel(QStringLiteral("!"), dobRow);
    imgDOB->setObjectName(QStringLiteral("imgDOB"));
    imgDOB->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    imgDOB->hide();
    dobLayout->addWidget(imgDOB);
    admPut(grid, 1, 0, QStringLiteral("Date of Birth"), dobRow);
    txtDateWords = admText(fraStuInfo, "txtDateWords");
    // The box is read-only and is filled by fieldLeft when the date of birth is left.
    txtDateWords->setReadOnly(true);
    // The box keeps its width: a long date in words is read from its start, and whole in the tool tip.
    ui::KeepWholeTextInToolTip(txtDateWords);
    admPut(grid, 1, 1, QStringLiteral("In Words"), txtDateWords);

    txtBirthPlace = admTextAt(grid, 2, 0, QStringLiteral("Birth Place"), "txtBirthPlace");
    txtTown = admTextAt(grid, 2, 1, QStringLiteral("Town"), "txtTown");
    lstDistrict = admListAt(grid, 3, 0, QStringLiteral("District"), "lstDistrict", true);
    lstTaluk = admListAt(grid, 3, 1, QStringLiteral("Taluk"), "lstTaluk", true);
    // Nationality starts as "Indian" and can be edited.
    txtNationality = admText(fraStuInfo, "txtNationality");
    txtNationality->setText(QStringLiteral("Indian"));
    admPut(grid, 4, 0, QStringLiteral("Nationality"), txtNationality);
    // The religion list is editable, so a religion not in the list can be typed.
    lstReligion = admListAt(grid, 4, 1, QStringLiteral("Religion"), "lstReligion", true,
                            {QStringLiteral("Hindu"), QStringLiteral("Muslim"), QStringLiteral("Cristian "),
                             QStringLiteral("Buddist"), QStringLiteral("Jain"), QStringLiteral("Sikh"),
                             QStringLiteral("Others")},
                            QStringLiteral("Hindu"));
    lstCaste = admListAt(grid, 5, 0, QStringLiteral("Caste"), "lstCaste", true);
    lstCategory = admListAt(grid, 5, 1, QStringLiteral("Category"), "lstCategory", false,
                            {QStringLiteral("None"), QStringLiteral("SC"), QStringLiteral("ST"), QStringLiteral("I"),
                             QStringLiteral("IIA"), QStringLiteral("IIB"), QStringLiteral("IIIA"),
                             QStringLiteral("IIIB"), QStringLiteral("General")});
    lstMotherTounge = admListAt(grid, 6, 0, QStringLiteral("Mother Tongue"), "lstMotherTounge", true,
                                {QStringLiteral("Kannada"), QStringLiteral("Hindi")}, QStringLiteral("Kannada"));
    txtSpokenLang = admTextAt(grid, 6, 1, QStringLiteral("Other Languages"), "txtSpokenLang");
    // The reservation list spans three grid columns from column 1, filling the row under both
    // field pairs.
    lstRes = admList(fraStuInfo, "lstRes", false,
                     {QStringLiteral("None"), QStringLiteral("Handicapped"), QStringLiteral("Ex-Military"),
                      QStringLiteral("State/ National Level sports award winner"),
                      QStringLiteral("Freedom Fighter Dependants"), QStringLiteral("Punarvasati"),
                      QStringLiteral("NCC Cadet with Certificate 'B'"), QStringLiteral("ICSE / CBSE")});
    admPut(grid, 7, 0, QStringLiteral("Reservation"), lstRes, 3);
    // Only the control columns 1 and 3 stretch, so the captions keep their natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // The pictures sit beside the frame so that they show in full colour while it is locked.
    auto* pictures = new QVBoxLayout;
    imgStudent = admPicture(page, "imgStudent", QSize(105, 135));
    imgSign = admPicture(page, "imgSign", QSize(105, 30));
    pictures->addWidget(imgStudent);
    pictures->addWidget(imgSign);
    pictures->addStretch(1);

    fraFitness = admFrame(page, "fraFitness", QStringLiteral("Health Information"));
    auto* fit = admGrid(fraFitness);
    txtHeight = admTextAt(fit, 0, 0, QStringLiteral("Height (cm)"), "txtHeight");
    txtWeight = admTextAt(fit, 0, 1, QStringLiteral("Weight (kg)"), "txtWeight");
    txtBlood = admTextAt(fit, 0, 2, QStringLiteral("Blood Group"), "txtBlood");
    // Span 5 runs the box from grid column 1 to 5, the width of all three pairs in the row above.
    txtHealthInfo = admTextAt(fit, 1, 0, QStringLiteral("Other Info"), "txtHealthInfo", 5);

    // The personal frame takes the spare width; the picture column keeps its fixed widths.
    auto* upper = new QHBoxLayout;
    upper->addWidget(fraStuInfo, 1);
    upper->addLayout(pictures);
    layout->addLayout(upper, 1);
    layout->addWidget(fraFitness);
    return page;
}

QWidget* frmStudents::buildAddressTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(4, 4, 4, 4);

    // Both address frames share this builder, so their rows match: address, taluk, district,
    // state, PIN, mobile and e-mail. The reference parameters set the window's member pointers.
    auto addressFrame = [&](const char* frameName, const QString& caption, const char* address, const char* taluk,
                            const char* district, const char* state, const char* pin, const char* phone,
                            const char* email, QLineEdit*& addressBox, QComboBox*& talukList, QComboBox*& districtList,
                            QComboBox*& stateList, QLineEdit*& pinBox, QLineEdit*& phoneBox, QLineEdit*& emailBox) {
        QGroupBox* frame = admFrame(page, frameName, caption);
        auto* g = admGrid(frame);
        addressBox = admTextAt(g, 0, 0, QStringLiteral("Address"), address);
        talukList = admListAt(g, 1, 0, QStringLiteral("Taluk"), taluk, true);
        districtList = admListAt(g, 2, 0, QStringLiteral("District"), district, true);
        // The state list is editable and shows "Karnataka" without having any entries.
        stateList = admListAt(g, 3, 0, QStringLiteral("State"), state, true, {}, QStringLiteral("Karnataka"));
        pinBox = admTextAt(g, 4, 0, QStringLiteral("PIN"), pin);
        phoneBox = admTextAt(g, 5, 0, QStringLiteral("Mobile"), phone);
        emailBox = admTextAt(g, 6, 0, QStringLiteral("E-mail"), email);
        return frame;
    };
    fraPerm = addressFrame("fraPerm", QStringLiteral("Permanent"), "txtPAddress", "lstPTaluk", "lstPDistrict",
                           "lstPState", "txtPPin", "txtPPhone", "txtPEmail", txtPAddress, lstPTaluk, lstPDistrict,
                           lstPState, txtPPin, txtPPhone, txtPEmail);
    fraTemp = addressFrame("fraTemp", QStringLiteral("Correspondance"), "txtCAddress", "lstCTaluk", "lstCDistrict",
                           "lstCState", "txtCPin", "txtCPhone", "txtCEmail", txtCAddress, lstCTaluk, lstCDistrict,
                           lstCState, txtCPin, txtCPhone, txtCEmail);
    // The copy button sits between the two frames in grid column 1, at a fixed width.
    cmdCopyAddress = admButton(page, "cmdCopyAddress", QStringLiteral(">>"), QString());
    cmdCopyAddress->setFixedWidth(32);
    grid->addWidget(fraPerm, 0, 0);
    grid->addWidget(cmdCopyAddress, 0, 1);
    grid->addWidget(fraTemp, 0, 2);

    // The Guardian box heads the guardian frame; its toggled connection in wireEntry enables the
    // frame.
    optGuardian = new QCheckBox(QStringLiteral("Guardian"), page);
    optGuardian->setObjectName(QStringLiteral("optGuardian"));
    grid->addWidget(optGuardian, 1, 0);
    fraGuardian = admFrame(page, "fraGuardian", QString());
    auto* g = admGrid(fraGuardian);
    txtGuardian = admTextAt(g, 0, 0, QStringLiteral("Name"), "txtGuardian");
    txtGPhone = admTextAt(g, 0, 1, QStringLiteral("Phone"), "txtGPhone");
    txtGAddress = admTextAt(g, 1, 0, QStringLiteral("Address"), "txtGAddress");
    txtGEmail = admTextAt(g, 1, 1, QStringLiteral("E-mail"), "txtGEmail");
    // The frame starts disabled, matching the unchecked box, so focusField passes over its fields.
    fraGuardian->setEnabled(false);
    grid->addWidget(fraGuardian, 2, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    return page;
}

QWidget* frmStudents::buildFamilyTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(4, 4, 4, 4);
    const QFont kannadaFont = kannada::font(font());
    // The living lists hold "Past" at index 0 and "Living" at index 1 for both parents.
    const QStringList living = {QStringLiteral("Past"), QStringLiteral("Living")};

    // The builder makes the father and mother frames with the same rows and sets the member
    // pointers through its reference parameters.
    auto parentFrame = [&](const char* frameName, const QString& caption, const char* name, const char* kname,
                           const char* livingName, const char* quali, const char* job, QLineEdit*& nameBox,
                           QLineEdit*& knameBox, QComboBox*& livingList, QLineEdit*& qualiBox, QLineEdit*& jobBox) {
        QGroupBox* frame = admFrame(page, frameName, caption);
        auto* g = admGrid(frame);
        nameBox = admTextAt(g, 0, 0, QStringLiteral("Name"), name);
        knameBox = admText(frame, kname);
        knameBox->setFont(kannadaFont);
        admPut(g, 1, 0, QStringLiteral("Name (Kannada)"), knameBox);
        livingList = admListAt(g, 2, 0, QStringLiteral("Living"), livingName, false, living);
        qualiBox = admTextAt(g, 3, 0, QStringLiteral("Qualification"), quali);
        jobBox = admTextAt(g, 4, 0, QStringLiteral("Profession"), job);
        return frame;
    };
    fraFather = parentFrame("fraFather", QStringLiteral("Father"), "txtFather", "txtTande", "optfLiving",
                            "txtFQualification", "txtFJob", txtFather, txtTande, optfLiving, txtFQualification, txtFJob);
    fraMother = parentFrame("fraMother", QStringLiteral("Mother"), "txtMother", "txtTayi", "optMLiving",
                            "txtMQualification", "txtMJob", txtMother, txtTayi, optMLiving, txtMQualification, txtMJob);
    grid->addWidget(fraFather, 0, 0, 1, 4);
    grid->addWidget(fraMother, 0, 4, 1, 4);

    QStringList counts;
    // Builds the counts 0 to 12, thirteen entries, for each brother and sister list.
    for (int i = 0; i <= 12; ++i) counts << QString::number(i);
    const QString captions[4] = {QStringLiteral("Younger Brothers"), QStringLiteral("Elder Brothers"),
                                 QStringLiteral("Younger Sisters"), QStringLiteral("Elder Sisters")};
    for (int i = 0; i < 4; ++i) {
        // The helper's shared name is replaced at once by lstBrothers_0 to lstBrothers_3, so each
        // list has its own name.
        lstBrothers[i] = admList(page, "lstBrothers", false, counts);
        lstBrothers[i]->setObjectName(QStringLiteral("lstBrothers_%1").arg(i));
        // List i takes grid columns 2i and 2i+1; list 2, for example, gets its label in column 4
        // and its list in column 5, so the row uses eight columns.
        grid->addWidget(new QLabel(captions[i], page), 1, i * 2);
        grid->addWidget(lstBrothers[i], 1, i * 2 + 1);
    }
    txtIncome = admText(page, "txtIncome");
    // Income and dependents each take two columns for the label and two for the box, keeping the
    // eight-column width of the row above.
    grid->addWidget(new QLabel(QStringLiteral("Parents Anual Income"), page), 2, 0, 1, 2);
    grid->addWidget(txtIncome, 2, 2, 1, 2);
    txtnDependents = admText(page, "txtnDependents");
    grid->addWidget(new QLabel(QStringLiteral("No of Dependents"), page), 2, 4, 1, 2);
    grid->addWidget(txtnDependents, 2, 6, 1, 2);
    // The empty stretching row 3 keeps the content at the top of the page.
    grid->setRowStretch(3, 1);
    return page;
}

QWidget* frmStudents::buildQualificationTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    fraEdu = admFrame(page, "fraEdu", QStringLiteral("Previous Qualifying Examination"));
    auto* g = admGrid(fraEdu);
    // The board list is not editable and offers only its four fixed entries.
    txtPrevClass = admListAt(g, 0, 0, QStringLiteral("Board"), "txtPrevClass", false,
                             {QStringLiteral("SSLC"), QStringLiteral("CBSC"), QStringLiteral("ICSE"), QStringLiteral("Others")});
    txtClsStudied = admTextAt(g, 0, 1, QStringLiteral("Class Studied"), "txtClsStudied");
    txtLastSchool = admTextAt(g, 1, 0, QStringLiteral("Institution Last Studied"), "txtLastSchool", 3);
    txtSSLCReg = admTextAt(g, 2, 0, QStringLiteral("Register Number"), "txtSSLCReg");
    txtSSLCYr = admTextAt(g, 2, 1, QStringLiteral("Year /Month of Passing"), "txtSSLCYr");
    lstStudyMedium = admListAt(g, 3, 0, QStringLiteral("Medium of Instruction"), "lstStudyMedium", true,
                               {QStringLiteral("Kannada"), QStringLiteral("English"), QStringLiteral("Hindi"),
                                QStringLiteral("Urdu")},
                               QStringLiteral("Kannada"));
    chkEligible2Promote = new QCheckBox(QStringLiteral("Eligible for Promotion"), fraEdu);
    chkEligible2Promote->setObjectName(QStringLiteral("chkEligible2Promote"));
    // The promotion box fills logical column 1 of row 3, beside the medium list.
    g->addWidget(chkEligible2Promote, 3, 2, 1, 2);
    txtTCNumber = admTextAt(g, 4, 0, QStringLiteral("TC Number"), "txtTCNumber");
    dtpTCDate = new ui::DateBox(fraEdu, QStringLiteral("dtpTCDate"), QDate(1970, 1, 1), true);
    admPut(g, 4, 1, QStringLiteral("TC Date"), dtpTCDate);
    txtMarks = admTextAt(g, 5, 0, QStringLiteral("Marks Obtained"), "txtMarks");
    txtMaxMarks = admTextAt(g, 5, 1, QStringLiteral("Out of"), "txtMaxMarks");
    // The percentage box is read-only and is filled by computeMarks.
    txtPercentage = admText(fraEdu, "txtPercentage");
    txtPercentage->setReadOnly(true);
    admPut(g, 6, 0, QStringLiteral("Percentage"), txtPercentage);
    // The session pair's captions carry Alt+A and Alt+S mnemonics.
    admPut(g, 6, 1, QStringLiteral("Session"),
           admPairBox(fraEdu, optSession, "optSession", QStringLiteral("&Annual Exam"), QStringLiteral("&Supplimentry Exam")));
    txtCrafts = admTextAt(g, 7, 0, QStringLiteral("Crafts"), "txtCrafts", 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    // Row 8 stretches, so the rows above stay packed at the top of the frame.
    g->setRowStretch(8, 1);
    layout->addWidget(fraEdu);
    return page;
}

QWidget* frmStudents::buildAdmissionTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    fraOffice = admFrame(page, "fraOffice", QString());
    auto* g = admGrid(fraOffice);
    chkTransfer = new QCheckBox(QStringLiteral("Transfer to External Admission Register"), fraOffice);
    chkTransfer->setObjectName(QStringLiteral("chkTransfer"));
    // The transfer box spans all four grid columns of row 0.
    g->addWidget(chkTransfer, 0, 0, 1, 4);
    txtRegNo = admTextAt(g, 1, 0, QStringLiteral("Register No"), "txtRegNo");
    // The register numbers of a whole year from the admission numbers: no command shows it.
    cmdAutoNo = admButton(fraOffice, "cmdAutoNo", QStringLiteral("Reg No"), QStringLiteral("Set Student Register Number"));
    cmdAutoNo->hide();
    // The button still holds grid row 7, column 0; while hidden it takes no space.
    g->addWidget(cmdAutoNo, 7, 0);
    // Leaving this date box makes fieldLeft call proposeAdmissionNumber.
    dtpDateAdmit = new ui::DateBox(fraOffice, QStringLiteral("dtpDateAdmit"), QDate(1960, 1, 2), true);
    admPut(g, 1, 1, QStringLiteral("Admition Date"), dtpDateAdmit);
    admPut(g, 2, 0, QStringLiteral("Admitted To"), admPairBox(fraOffice, optClass, "optClass", QStringLiteral("PU I"), QStringLiteral("PU II")));
    lstMediumAdmitted = admListAt(g, 2, 1, QStringLiteral("Instruction Medium"), "lstMediumAdmitted", false,
                                  {QStringLiteral("Kannada"), QStringLiteral("English")});
    admPut(g, 3, 0, QStringLiteral("Admission Status"),
           admPairBox(fraOffice, optAdmType, "optAdmType", QStringLiteral("Finalised"), QStringLiteral("Temporary")));
    chkMan = new QCheckBox(QStringLiteral("Management Seat"), fraOffice);
    chkMan->setObjectName(QStringLiteral("chkMan"));
    g->addWidget(chkMan, 3, 2, 1, 2);
    // The two language lists, the combination and the fee code are created empty here.
    lstLang1 = admListAt(g, 4, 0, QStringLiteral("Language 1"), "lstLang1", false);
    lstLang2 = admListAt(g, 4, 1, QStringLiteral("Language 2"), "lstLang2", false);
    lstScheme = admList(fraOffice, "lstScheme", false);
    // The combination list spans three grid columns from column 1, like the reservation list.
    admPut(g, 5, 0, QStringLiteral("Combination"), lstScheme, 3);
    lstFeeCode = admListAt(g, 6, 0, QStringLiteral("Fee Code"), "lstFeeCode", false);
    lstExtra = admListAt(g, 6, 1, QStringLiteral("Extra Activities"), "lstExtra", true,
                         {QStringLiteral("None"), QStringLiteral("NSS"), QStringLiteral("NCC")},
                         QStringLiteral("None"));
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // The admission number row sits above the office frame, outside it.
    auto* admitRow = new QHBoxLayout;
    admitRow->addWidget(new QLabel(QStringLiteral("Admission No"), page));
    txtAdmitNo = admText(page, "txtAdmitNo");
    admitRow->addWidget(txtAdmitNo);
    admitRow->addStretch(1);

    fraFinalTC = admFrame(page, "fraFinalTC", QStringLiteral("On completion of Pupils Education these fields will be visible"));
    auto* tc = admGrid(fraFinalTC);
    txtFinalTCNo = admTextAt(tc, 0, 0, QStringLiteral("TC Number"), "txtFinalTCNo");
    txtFinalTCDate = admTextAt(tc, 0, 1, QStringLiteral("Org TC Issued on"), "txtFinalTCDate");
    txtLastClass = admTextAt(tc, 0, 2, QStringLiteral("Last Class Studied"), "txtLastClass");
    // The final transfer certificate boxes are read-only.
    for (QLineEdit* box : {txtFinalTCNo, txtFinalTCDate, txtLastClass}) box->setReadOnly(true);

    layout->addLayout(admitRow);
    layout->addWidget(fraOffice, 1);
    layout->addWidget(fraFinalTC);
    return page;
}
