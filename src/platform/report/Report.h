#pragma once
// One report: a template opened by name or path, its parameter values, its record selection, its
// printer codes and a section-format handler; laid out over the program's open database into a
// page model that the painter draws on screen, printer or PDF.
//
//   report::Report r = report::Report::open("AdmReg.rpt", paths::programFolder());
//   r.setParameter("cod", "12345");
//   r.setSelectionFormula("Year({Students.AdmitDate})=2012");
//   r.setFormatHandler([&](report::SectionFormat& s) { ... });
//   report::PageModel pages = r.layout(db);
//
// The engine never receives the database password: it runs its query on the connection it is
// given. It reads no settings: the host passes the Kannada font family in.

#include "platform/report/Formula.h"
#include "platform/report/PageModel.h"
#include "platform/report/PrinterCodes.h"
#include "platform/report/RecordTable.h"
#include "platform/report/Template.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QPageLayout>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace db { class Database; }

namespace report {

// One object of a section about to be laid out, as the host's format handler sees it.
class ReportObject {
public:
    int kind() const { return spec_->kind; }
    const QString& name() const { return spec_->name; }
    // Field objects: the value shown (a null QVariant when there is none).
    const QVariant& value() const { return value_; }
    // Field objects: the name of what the field shows: its column as the template writes it, its
    // parameter name, or "PageNumber", "TotalPages", "RecordNumber", "PrintDate".
    QString fieldName() const;

    // Text and field objects: the text to show instead of the design text or value.
    void setText(const QString& text);
    const QString& text() const { return text_; }
    // Picture objects: the picture of a file, of image bytes, or none. Nothing is read here: the
    // page names the file and the painter decodes it at the size it is drawn (PictureCache).
    // Where the file cannot be read when painted, fallback is drawn instead (an empty picture
    // when that cannot be read either).
    void setPicture(const QString& file, const QString& fallback = {});
    void setPictureData(const QByteArray& bytes);
    void clearPicture();
    const QString& pictureFile() const { return pictureFile_; }
    const QString& pictureFallback() const { return pictureFallback_; }
    const QByteArray& pictureData() const { return pictureData_; }

private:
    friend class Layouter;
    const ObjectSpec* spec_ = nullptr;
    QVariant value_;
    bool isDate_ = false;
    QString text_;
    bool textSet_ = false;
    QString pictureFile_;
    QString pictureFallback_;
    QByteArray pictureData_;
};

// A section instance about to be laid out: its name, kind, page and objects.
class SectionFormat {
public:
    const QString& name() const { return spec_->name; }
    SectionKind kind() const { return spec_->kind; }
    int pageNumber() const { return page_; }
    int objectCount() const { return static_cast<int>(objects_.size()); }
    // 0-based, in the order of the template.
    ReportObject& object(int index) { return objects_[index]; }
    // The first object of exactly that name, or nullptr.
    ReportObject* find(const QString& name);

private:
    friend class Layouter;
    const SectionSpec* spec_ = nullptr;
    int page_ = 1;
    QVector<ReportObject> objects_;
};

using FormatHandler = std::function<void(SectionFormat&)>;

class Report {
public:
    explicit Report(Template t);
    // Opens a template by file name from the program's report folder, or by path. Throws
    // ReportError when it is missing or not valid.
    static Report open(const QString& nameOrPath, const QString& programFolder);

    const Template& tmpl() const { return t_; }
    const QString& fileName() const { return t_.name; }

    // Parameters by name, without regard to case. A name the template does not declare is
    // ignored. setParameter replaces the values; addParameterValue appends one (a parameter
    // that takes one value keeps the last).
    bool hasParameter(const QString& name) const { return t_.parameter(name) != nullptr; }
    void setParameter(const QString& name, const QVariant& value);
    void setParameterValues(const QString& name, const QVariantList& values);
    void addParameterValue(const QString& name, const QVariant& value);
    QVariantList parameterValues(const QString& name) const;

    // Replaces the template's own record selection; an empty text keeps the template's own.
    // Throws FormulaError when it does not parse; the report is then marked so that it lays out
    // no records at all until a valid selection is set (a failed selection never shows every row).
    void setSelectionFormula(const QString& formula);
    QString selectionFormula() const;
    const std::optional<QString>& selectionError() const { return selectionError_; }

    void setKannadaFont(const QString& family) { kannadaFont_ = family; }
    const QString& kannadaFont() const { return kannadaFont_; }
    void setFormatHandler(FormatHandler handler) { handler_ = std::move(handler); }
    const FormatHandler& handler() const { return handler_; }
    // The date a print-date field shows; today unless set.
    void setPrintDate(const QDate& d) { printDate_ = d; }
    QDate printDate() const { return printDate_.isValid() ? printDate_ : QDate::currentDate(); }

    PrinterCodes& printerCodes() { return codes_; }
    const PrinterCodes& printerCodes() const { return codes_; }
    // The template's own page and the page in force after the printer codes.
    QPageSize templatePageSize() const;
    QPageLayout::Orientation templateOrientation() const;
    QPageSize pageSize() const;
    QPageLayout::Orientation orientation() const;
    // Millimetres, orientation applied.
    QSizeF pageSizeMm() const;

    // Runs the data query on db (key parameters through temporary key tables). Throws ReportError.
    RecordTable fetch(db::Database& db) const;
    // The records the selection lets through. Throws ReportError for a selection that failed or
    // names a field the data does not have.
    RecordTable select(const RecordTable& all) const;
    // fetch + select + layout.
    PageModel layout(db::Database& db) const;
    // Lays out records that are already selected.
    PageModel layout(const RecordTable& records) const;

private:
    Template t_;
    QHash<QString, QVariantList> params_;  // by lower-case name
    Formula selection_;
    bool selectionSet_ = false;
    std::optional<QString> selectionError_;
    QString kannadaFont_;
    FormatHandler handler_;
    PrinterCodes codes_;
    QDate printDate_;
};

}  // namespace report
