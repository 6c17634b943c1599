#pragma once
// The report-opening contract and the section handlers of one report window, in plain C++:
// open the template, apply its printer defaults, bind the page header and details, set the
// parameters and the selection, lay the report out. The window (frmRepBase) shows the result.
//
// Each report window has its own ReportOpening; what the handlers read (page number, date of
// birth, admission year, student id) is kept here, per window, and read afresh for every record.

#include "common/PictureFiles.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QHash>
#include <QVariantMap>
#include <QString>

#include <memory>
#include <optional>

struct AppState;

class ReportOpening {
public:
    ReportOpening(AppState& app, QString programFolder, QString kannadaFont);

    // Steps 2 to 5: the shared gReportName becomes fileName and the template is opened from the
    // report folder of the program (found without regard to letter case however the caller
    // spells it). Throws report::ReportError when it is missing or not valid.
    // The bindings of a template opened before are dropped: no handler of an earlier template
    // runs on this one.
    // A path ("Reports/maa.rpt", relative to the program folder) opens the template there; its
    // printer defaults and gReportName still go by fileName.
    void openTemplate(const QString& fileName, const QString& path = QString());
    // Step 6: printer defaults saved under name (failures give the defaults).
    void applyPrinterDefaults(const QString& name);
    // Step 7: the engine runs on the program's own open connection, so there is nothing to log
    // on to; the step keeps its place in the sequence.
    void logOn() {}
    // Step 8: the page header "PH" (or the section named, such as "D" for a certificate whose
    // logo stands in its details) and its "LOGO" picture (and its "PageNo" text when asked).
    void bindPageHeader(bool withPageNo, const QString& section = QStringLiteral("PH"));
    // Step 8: the details (or group-header) section and its "StdPhoto" picture (and its
    // "DOBWords" text when asked). keyColumn is the name of the field that holds the student id:
    // "sid" in the registers, "StudentID" in the key-list and certificate templates.
    void bindDetails(const QString& section, bool withDobWords, const QString& keyColumn = QStringLiteral("sid"));
    // Step 9: a parameter by name; a name the template does not have is ignored.
    void setParameter(const QString& name, const QVariant& value);
    // The last value passed for each name since the template was opened, whether the template
    // takes that parameter or not.
    const QVariantMap& passedParameters() const { return passed_; }
    // One more value of a parameter that takes several (one per student, in list order).
    void addParameterValue(const QString& name, const QVariant& value);
    // Step 10: throws report::FormulaError naming where the formula failed; the report then shows
    // no records at all.
    void setSelectionFormula(const QString& formula);

    // Lays the report out over gCn. Throws report::ReportError.
    report::PageModel layout();
    // The detail records for CSV. Throws report::ReportError.
    report::RecordTable records();

    bool isOpen() const { return report_ != nullptr; }
    report::Report* report() { return report_.get(); }
    // The template this window opened; its printer settings are saved under this name.
    const QString& templateName() const { return templateName_; }

    bool usePlaceholderPhoto = false;

    // The section handlers, called by the engine before each bound section is laid out.
    void onPageHeader(report::SectionFormat& section);
    void onDetails(report::SectionFormat& section);

    // What the handlers read last.
    int pageNumber() const { return pageNumber_; }
    QDate dateOfBirth() const { return dob_; }
    int admissionYear() const { return admissionYear_; }
    qint32 studentId() const { return studentId_; }
    // The photo path of the last record: photo folder / admission year / student id ".jpg".
    const QString& photoPath() const { return photoPath_; }

private:

    AppState& app_;
    QString programFolder_;
    QString kannadaFont_;
    QString templateName_;
    std::unique_ptr<report::Report> report_;
    QVariantMap passed_;

    QString headerSection_;
    bool logoBound_ = false;
    bool pageNoBound_ = false;
    QString detailSection_;
    QString keyColumn_;
    bool photoBound_ = false;
    bool dobWordsBound_ = false;

    int pageNumber_ = 0;
    QDate dob_;
    int admissionYear_ = 0;
    qint32 studentId_ = 0;
    QString photoPath_;
    // Photos found through each folder's listing read once per layout (a register of thousands
    // of students looks into the same folders).
    pictures::PictureFinder photoFinder_;
};
