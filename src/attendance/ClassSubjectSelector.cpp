/*
 * Builds and drives an attendance window's course, combination, class, subject and
 * theory/practical lists, each list's choice refilling the next. Every reaction runs through
 * react, which shows a database error in a message box instead of letting it escape. Refills block
 * signals and leave nothing chosen, so only a user choice or an explicit setCurrentIndex starts
 * the next reaction; the Full form uses this to pick the first course, the "-" combination and the
 * Theory part. The window's hooks run around these steps, and loader is called once a class,
 * subject or part is chosen.
 */
#include "attendance/ClassSubjectSelector.h"

#include "common/AppState.h"
#include "platform/db/Database.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace attendance {

namespace {

const QString kTheory = QStringLiteral("Theory");
const QString kPractical = QStringLiteral("Practical");

QComboBox* makeList(QWidget* host, const char* name) {
    auto* list = new QComboBox(host);
    list->setObjectName(QString::fromLatin1(name));
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return list;
}

// Replaces a list's entries without any reaction and leaves nothing chosen.
void refill(QComboBox* list, const std::vector<ListItem>& items) {
    const QSignalBlocker quiet(list);
    list->clear();
    for (const ListItem& item : items) list->addItem(item.text, item.data);
    list->setCurrentIndex(-1);
}

void refill(QComboBox* list, const QStringList& texts) {
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(texts);
    list->setCurrentIndex(-1);
}

}  // namespace

ClassSubjectSelector::ClassSubjectSelector(AppState& app, QWidget* host, Form form, Hooks hooks)
    : QObject(host), app_(app), host_(host), form_(form), hooks_(std::move(hooks)) {
    lstCourse_ = makeList(host, "lstCourse");
    // Only the Full form has the combination and part lists; the Short form leaves them null, and
    // later uses check for that.
    if (form_ == Form::Full) lstScheme_ = makeList(host, "lstScheme");
    lstClass_ = makeList(host, "lstClass");
    lstSubjects_ = makeList(host, "lstSubjects");
    if (form_ == Form::Full) {
        lstTheory_ = makeList(host, "lstTheory");
        refill(lstTheory_, QStringList{kTheory, kPractical});
    }

    auto onChange = [this](QComboBox* list, void (ClassSubjectSelector::*reaction)()) {
        connect(list, &QComboBox::currentIndexChanged, this, [this, reaction](int index) {
            // Index -1, as left by a refill, never reacts.
            if (index >= 0) react([this, reaction] { (this->*reaction)(); });
        });
    };
    onChange(lstCourse_, &ClassSubjectSelector::courseChosen);
    if (lstScheme_) onChange(lstScheme_, &ClassSubjectSelector::combinationChosen);
    onChange(lstClass_, &ClassSubjectSelector::classChosen);
    onChange(lstSubjects_, &ClassSubjectSelector::subjectChosen);
    if (lstTheory_) onChange(lstTheory_, &ClassSubjectSelector::partChosen);
}

void ClassSubjectSelector::react(const std::function<void()>& step) {
    try {
        step();
    } catch (const db::Error& e) {
        ui::critical(e.message(), ui::kAppTitle, host_);
    }
}

void ClassSubjectSelector::FillCourseList() {
    refill(lstCourse_, CourseItems(app_.db()));
    // Choosing the first course starts courseChosen and the whole chain; the Short form waits for
    // the user.
    if (form_ == Form::Full && lstCourse_->count() > 0) lstCourse_->setCurrentIndex(0);
}

int ClassSubjectSelector::courseNumber() const {
    // Nothing chosen gives course 0.
    return lstCourse_->currentIndex() < 0 ? 0 : lstCourse_->currentData().toInt();
}

QString ClassSubjectSelector::className() const { return lstClass_->currentText(); }

QString ClassSubjectSelector::subjectItem() const { return lstSubjects_->currentText(); }

StudentFilter ClassSubjectSelector::filter() const {
    if (!lstScheme_) return StudentFilter{courseNumber(), std::nullopt};
    return FilterFor(courseNumber(), lstScheme_->currentText());
}

void ClassSubjectSelector::courseChosen() {
    if (lstScheme_ && lstCourse_->count() > 0) {
        refill(lstScheme_, CombinationItems(app_.db(), courseNumber()));
        lstScheme_->setCurrentIndex(0);  // "-": its own reaction fills the classes
    }
    // In the Full form the combination reaction has already filled the classes inside
    // setCurrentIndex, so they are filled again here with the same "-" filter; afterCourse runs
    // last.
    FillClassList();
    if (hooks_.afterCourse) hooks_.afterCourse();
}

void ClassSubjectSelector::combinationChosen() {
    if (hooks_.beforeCombination) hooks_.beforeCombination();
    FillClassList();
}

void ClassSubjectSelector::FillClassList() {
    refill(lstClass_, ClassCodes(app_.db(), app_.gAcademicYear, filter()));
}

void ClassSubjectSelector::classChosen() {
    if (hooks_.beforeClass) hooks_.beforeClass();
    FillClassSubjects(courseNumber(), className());
    if (hooks_.loader) hooks_.loader();
}

void ClassSubjectSelector::FillClassSubjects(int course, const QString& cls) {
    StudentFilter narrowed = filter();
    // The course given replaces the list's course, while any chosen combination is kept.
    narrowed.course = course;
    std::vector<ListItem> items;
    // The Short form's "All" entry has data kAllSubjects (0), so choosing it never counts as a
    // language subject.
    if (form_ == Form::Short) items.push_back({QStringLiteral("All"), kAllSubjects});
    const std::vector<ListItem> taken = ClassSubjectItems(app_.db(), app_.gAcademicYear, cls, narrowed);
    items.insert(items.end(), taken.begin(), taken.end());
    refill(lstSubjects_, items);
}

void ClassSubjectSelector::subjectChosen() {
    if (hooks_.beforeSubject) hooks_.beforeSubject();
    language_ = lstSubjects_->currentData().toInt() == kLanguageSubject;
    if (lstTheory_) {
        if (language_) {
            // A language subject has only a theory part; setCurrentIndex then runs partChosen,
            // which loads, and loader runs once more below.
            refill(lstTheory_, QStringList{kTheory});
            lstTheory_->setCurrentIndex(0);  // its own reaction loads too
        } else if (lstTheory_->count() == 1) {
            const QSignalBlocker quiet(lstTheory_);
            lstTheory_->addItem(kPractical);
        }
    }
    if (hooks_.loader) hooks_.loader();
}

void ClassSubjectSelector::partChosen() {
    // A part choice loads only when both a subject and a class are shown.
    if (!subjectItem().isEmpty() && !className().isEmpty() && hooks_.loader) hooks_.loader();
}

}  // namespace attendance
