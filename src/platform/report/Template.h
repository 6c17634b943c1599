#pragma once
// A report template as read from its file: data, parameters, page, sections and their objects.
// Positions and sizes are in millimetres from the top left corner of the section.

#include "platform/report/Formula.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <Qt>

namespace report {

// Object kinds in the engine's own numbers; the window's handlers test these.
enum ObjectKind { kField = 1, kText = 2, kLine = 3, kBox = 4, kPicture = 6 };

// The font name in a template that stands for the Kannada font the host passes in.
inline const QString kKannadaFontName = QStringLiteral("@Kannada");

struct FontSpec {
    QString family;  // empty: the template's default
    double size = 0; // points; 0: the template's default
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

enum class SpecialField { None, PageNumber, TotalPages, RecordNumber, PrintDate };
enum class Summary { None, Sum, Count };

struct ObjectSpec {
    ObjectKind kind = kText;
    QString name;
    double x = 0, y = 0, w = 0, h = 0;
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    QString format;       // date or number format of a field
    QString text;         // a text object's design text
    QString column;       // a field or picture that shows a column of the data
    QString parameter;    // a field that shows a parameter
    SpecialField special = SpecialField::None;
    Summary summary = Summary::None;  // a field that sums or counts its column
    QString pictureFile;  // a picture object's design picture: a file beside the template
    bool kannadaWhenEncoded = false;  // switch to the Kannada font when the value is font text
    bool wrap = false;    // break long text into lines inside the box
    bool grow = false;    // let the section grow to show all lines
    bool visible = true;  // an invisible object is there for the host's handlers only
    double lineWidth = 0.25;  // lines and boxes, in millimetres
};

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

struct SectionSpec {
    SectionKind kind = SectionKind::Detail;
    QString name;          // "PH", "D", "Da", "GH", ...
    double height = 0;
    QString condition;     // a formula on the record; the section is left out where it is false
    int columns = 1;       // detail sections: instances across the page
    double columnWidth = 0;   // 0: the page width divided by the columns
    bool newPageBefore = false;
    bool newPageAfter = false;
    int group = -1;        // group headers and footers: index into Template::groups
    QVector<ObjectSpec> objects;
};

struct GroupSpec {
    QString column;  // the column whose change starts a new group
};

struct ParameterSpec {
    enum class Type { Text, Number, Date, Boolean };
    QString name;
    Type type = Type::Text;
    bool multiple = false;  // takes a list of values
    bool keys = false;      // its values fill a key table the query joins (see docs)
};

struct PageSpec {
    QString paper = QStringLiteral("A4");  // A4, A3, A5, Letter, Legal, or "custom"
    QSizeF customSize;                     // millimetres, portrait, for "custom"
    bool landscape = false;
    double left = 10, top = 10, right = 10, bottom = 10;
};

struct DataSpec {
    QString query;          // one SELECT; parameters as :name
    QString table;          // the table {Table.Column} names refer to by default
    QVector<QPair<QString, QString>> fieldNames;  // formula name -> result column
    QString selection;      // the template's own record selection
};

struct Template {
    QString name;       // file name it was read from ("AdmReg.rpt")
    QString folder;     // the folder it was read from, for pictures beside it
    QString title;
    PageSpec page;
    FontSpec font{QStringLiteral("DejaVu Sans"), 9};
    DataSpec data;
    QVector<ParameterSpec> parameters;
    QVector<GroupSpec> groups;
    QVector<SectionSpec> sections;  // in the order of the file

    const ParameterSpec* parameter(const QString& name) const;
    // The first section of that name (without regard to case), or nullptr.
    const SectionSpec* section(const QString& name) const;
};

}  // namespace report
