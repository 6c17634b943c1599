/*
 * Opens one report template for a window and hooks the engine's per-section formatting to fill in
 * the logo, page numbers, date-of-birth words and student photos. openTemplate drops every earlier
 * binding and parameter before loading. bindPageHeader and bindDetails then record which sections
 * to watch and whether the wanted objects exist. The format handler passes each matching section
 * to onPageHeader or onDetails. layout and records both need an open template and the shared
 * connection gCn.
 */
#include "reports/ReportOpening.h"

#include "platform/report/ReportError.h"
#include "reports/PrinterDefaults.h"
#include "common/AppState.h"
#include "common/FileHelpers.h"
#include "common/NumberWords.h"

#include <QDir>
#include <QFileInfo>

#include <limits>

namespace {

// A section of the template and whether it has an object of that name (and kind, when given).
bool hasObject(const report::Template& t, const QString& section, const QString& name, int kind = 0) {
    // A section the template lacks counts as having no objects; kind 0 accepts an object of any
    // kind.
    const report::SectionSpec* s = t.section(section);
    if (!s) return false;
    for (const report::ObjectSpec& o : s->objects)
        if (o.name == name && (kind == 0 || o.kind == kind)) return true;
    return false;
}

}  // namespace

ReportOpening::ReportOpening(AppState& app, QString programFolder, QString kannadaFont)
    : app_(app), programFolder_(std::move(programFolder)), kannadaFont_(std::move(kannadaFont)) {}

void ReportOpening::openTemplate(const QString& fileName, const QString& path) {
    app_.gReportName = fileName;
    templateName_ = fileName;
    // The old report is released before the new one opens, so if Report::open throws, report_
    // stays null and isOpen() is false instead of the previous template staying in place.
    report_.reset();
    passed_.clear();
    headerSection_.clear();
    detailSection_.clear();
    logoBound_ = pageNoBound_ = photoBound_ = dobWordsBound_ = false;
    // An empty path opens the template by its file name.
    report_ = std::make_unique<report::Report>(report::Report::open(path.isEmpty() ? fileName : path, programFolder_));
    report_->setKannadaFont(kannadaFont_);
    // Sections are matched by name, and an empty bound name matches nothing, so until
    // bindPageHeader or bindDetails is called no handler runs.
    report_->setFormatHandler([this](report::SectionFormat& s) {
        // One section may carry both (a certificate's logo stands in its details).
        if (!headerSection_.isEmpty() && s.name() == headerSection_) onPageHeader(s);
        if (!detailSection_.isEmpty() && s.name() == detailSection_) onDetails(s);
    });
}

void ReportOpening::applyPrinterDefaults(const QString& name) {
    // Without a connection the report keeps the codes it was opened with.
    if (report_ && app_.gCn) ApplyPrinterDefaults(*app_.gCn, *report_, name);
}

void ReportOpening::bindPageHeader(bool withPageNo, const QString& section) {
    if (!report_) return;
    headerSection_ = section;
    // Bindings are worked out once from the template, so the handlers skip the lookup when the
    // object is not there; pageNoBound_ needs both the caller's request and a PageNo object.
    logoBound_ = hasObject(report_->tmpl(), headerSection_, QStringLiteral("LOGO"), report::kPicture);
    pageNoBound_ = withPageNo && hasObject(report_->tmpl(), headerSection_, QStringLiteral("PageNo"));
}

void ReportOpening::bindDetails(const QString& section, bool withDobWords, const QString& keyColumn) {
    if (!report_) return;
    detailSection_ = section;
    keyColumn_ = keyColumn;
    photoBound_ = hasObject(report_->tmpl(), section, QStringLiteral("StdPhoto"), report::kPicture);
    dobWordsBound_ = withDobWords && hasObject(report_->tmpl(), section, QStringLiteral("DOBWords"), report::kText);
}

void ReportOpening::setParameter(const QString& name, const QVariant& value) {
    if (!report_) return;
    // passed_ records the value even when the template has no such parameter.
    passed_.insert(name, value);
    report_->setParameter(name, value);
}

void ReportOpening::addParameterValue(const QString& name, const QVariant& value) {
    if (report_) report_->addParameterValue(name, value);
}

void ReportOpening::setSelectionFormula(const QString& formula) {
    if (report_) report_->setSelectionFormula(formula);
}

report::PageModel ReportOpening::layout() {
    if (!report_) throw report::ReportError(QStringLiteral("No report is open."));
    if (!app_.gCn) throw report::ReportError(QStringLiteral("The database is not open."));
    // The finder's folder listings are dropped so photos added since the last layout are found.
    photoFinder_.clear();  // photos added since the last layout are found
    return report_->layout(*app_.gCn);
}

report::RecordTable ReportOpening::records() {
    if (!report_) throw report::ReportError(QStringLiteral("No report is open."));
    if (!app_.gCn) throw report::ReportError(QStringLiteral("The database is not open."));
    // The rows fetched over gCn pass through select before they are handed back for export.
    return report_->select(report_->fetch(*app_.gCn));
}

void ReportOpening::onPageHeader(report::SectionFormat& s) {
    if (logoBound_) {
        if (report::ReportObject* logo = s.find(QStringLiteral("LOGO")))
            logo->setPicture(FindIgnoringCase(app_.gDataFolder + QStringLiteral("/LOGO.JPG")));
    }
    // Every object named "Page" whose value reads as a whole number sets pageNumber_; a
    // non-numeric value is skipped. PageNo is padded to three digits without truncation: page 7
    // gives "007", page 1234 gives "1234".
    for (int i = 0; i < s.objectCount(); ++i) {
        report::ReportObject& o = s.object(i);
        if (o.name() != u"Page") continue;
        bool ok = false;
        const int page = o.value().toInt(&ok);
        if (!ok) continue;
        pageNumber_ = page;
        if (pageNoBound_)
            if (report::ReportObject* text = s.find(QStringLiteral("PageNo")))
                text->setText(QStringLiteral("%1").arg(page, 3, 10, QChar(u'0')));
    }
}

void ReportOpening::onDetails(report::SectionFormat& s) {
    // Everything read from a record is reset first, so a record without a date of birth or an
    // id never shows the previous record's words or photo.
    admissionYear_ = 0;
    dob_ = QDate();
    studentId_ = 0;
    report::ReportObject* words = dobWordsBound_ ? s.find(QStringLiteral("DOBWords")) : nullptr;
    for (int i = 0; i < s.objectCount(); ++i) {
        report::ReportObject& o = s.object(i);
        if (o.kind() != report::kField) continue;
        const QString field = o.fieldName();
        const QVariant& v = o.value();
        // Fields are told apart by name; keyColumn_ is whatever bindDetails was given, such as
        // "sid" or "StudentID".
        if (field == u"dob") {
            dob_ = report::parseFormulaDate(v.toString());
            if (words) words->setText(dob_.isValid() ? DateInWords(dob_) : QString());
        } else if (field == keyColumn_) {
            bool ok = false;
            const qint64 id = v.toLongLong(&ok);
            // A non-numeric id or one outside 0..2147483647 becomes 0: "-5" gives 0, and so does
            // "3000000000".
            studentId_ = ok && id >= 0 && id <= std::numeric_limits<qint32>::max() ? static_cast<qint32>(id) : 0;
        } else if (field == u"AdmitDate") {
            const QDate d = report::parseFormulaDate(v.toString());
            admissionYear_ = d.isValid() ? d.year() : 0;
        }
    }
    // The loop writes the words only when a dob field is present, so a record without one is
    // cleared here.
    if (words && !dob_.isValid()) words->setText(QString());
    const QString folder = pictures::StudentPictureFolder(app_.gPhotoFolder, app_.gDataFolder, admissionYear_);
    const QString name = pictures::PhotoFileName(studentId_);
    // photoPath_ is set for every record, even when no StdPhoto is bound, so photoPath() always
    // follows the last record.
    photoPath_ = folder + u'/' + name;
    if (!photoBound_) return;
    report::ReportObject* photo = s.find(QStringLiteral("StdPhoto"));
    if (!photo) return;
    // The file is only named here; it is read when its page is painted, and where it cannot be
    // read then, the placeholder is drawn instead (when asked for).
    const QString placeholder =
        usePlaceholderPhoto ? FindIgnoringCase(programFolder_ + QStringLiteral("/tools/blank.jpg")) : QString();
    // An empty result means the file was not in the folder's listing; the placeholder is then used
    // when asked for, and otherwise the picture is cleared.
    const QString found = photoFinder_.find(folder, name);
    if (!found.isEmpty()) photo->setPicture(found, placeholder);
    else if (!placeholder.isEmpty()) photo->setPicture(placeholder);
    else photo->clearPicture();
}
