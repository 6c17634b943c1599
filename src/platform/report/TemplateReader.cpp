/*
 * Turns report template XML into a Template and finds template files on disk regardless of letter
 * case. A Reader walks the XML with one QXmlStreamReader and fills the Template it was given by
 * reference. Each read method starts on its own start element and ends on that element's end, so
 * the caller's next readNextStartElement lands on the following sibling. Any fault throws
 * ReportError with the template's name and the reader's current line. parseTemplate sets name and
 * folder before parsing, so those messages can name the file. locateTemplate resolves a path or a
 * bare name through findFileNoCase, one part at a time.
 */
#include "platform/report/TemplateReader.h"

#include "platform/report/ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace report {

namespace {

// Holds only the XML cursor and the Template being filled; nothing else carries over between the
// read methods.
class Reader {
public:
    Reader(const QByteArray& xml, Template& t) : x_(xml), t_(t) {}

    // The root must be <report>. Its children may come in any order and may repeat: sections and
    // parameters are appended in file order, and a later <page> or <font> overrides only the
    // attributes it gives. readFont does not consume its element, which is why <font> is skipped
    // here.
    void run() {
        if (!x_.readNextStartElement() || x_.name() != u"report")
            fail(QStringLiteral("the file is not a report template"));
        t_.title = x_.attributes().value(QLatin1String("title")).toString();
        while (x_.readNextStartElement()) {
            const auto n = x_.name();
            if (n == u"page") readPage();
            else if (n == u"font") { readFont(t_.font); x_.skipCurrentElement(); }
            else if (n == u"parameters") readParameters();
            else if (n == u"data") readData();
            else if (n == u"section") readSection();
            else fail(QStringLiteral("<%1> is not known here").arg(n));
        }
        // readNextStartElement returns false both at the end and on a malformed document, so the
        // parser's own error is checked only after the loop.
        if (x_.hasError()) fail(x_.errorString());
    }

private:
    // The line number is where the reader stands when fail is called, which is the element whose
    // attributes or text were just read.
    [[noreturn]] void fail(const QString& what) {
        throw ReportError(QStringLiteral("The report template %1 is not valid (line %2): %3")
                              .arg(t_.name)
                              .arg(x_.lineNumber())
                              .arg(what));
    }

    QString attr(const char* name) const { return x_.attributes().value(QLatin1String(name)).toString(); }
    bool has(const char* name) const { return x_.attributes().hasAttribute(QLatin1String(name)); }

    // A missing attribute gives the fallback, but a present one that does not parse fails.
    // height="12.5" gives 12.5; height="12mm" and height="" both throw.
    double number(const char* name, double fallback = 0) {
        if (!has(name)) return fallback;
        bool ok = false;
        const double v = attr(name).toDouble(&ok);
        if (!ok) fail(QStringLiteral("%1=\"%2\" is not a number").arg(QLatin1String(name), attr(name)));
        return v;
    }

    // Case-insensitive: "Yes", "TRUE" and "1" are true, while "y" throws. Callers pass the current
    // value as the fallback when an absent attribute must keep what is already set.
    bool flag(const char* name, bool fallback = false) {
        if (!has(name)) return fallback;
        const QString v = attr(name).toLower();
        if (v == u"yes" || v == u"true" || v == u"1") return true;
        if (v == u"no" || v == u"false" || v == u"0") return false;
        fail(QStringLiteral("%1=\"%2\" is not yes or no").arg(QLatin1String(name), v));
    }

    // Only the attributes that are given change the font. When both family and font are present,
    // font wins because it is read second.
    void readFont(FontSpec& f) {
        if (has("family")) f.family = attr("family");
        if (has("font")) f.family = attr("font");
        if (has("size")) f.size = number("size");
        f.bold = flag("bold", f.bold);
        f.italic = flag("italic", f.italic);
        f.underline = flag("underline", f.underline);
    }

    // A custom paper takes width and height, and a missing one gives 0. A missing orientation
    // means portrait, even after an earlier <page> chose landscape. Margins are four numbers
    // separated by spaces, for example "15 10 15 10".
    void readPage() {
        PageSpec& p = t_.page;
        if (has("paper")) p.paper = attr("paper");
        if (p.paper.compare(u"custom", Qt::CaseInsensitive) == 0)
            p.customSize = QSizeF(number("width"), number("height"));
        const QString o = attr("orientation").toLower();
        if (!o.isEmpty() && o != u"portrait" && o != u"landscape")
            fail(QStringLiteral("orientation must be portrait or landscape"));
        p.landscape = o == u"landscape";
        if (has("margins")) {
            const QStringList m = attr("margins").split(u' ', Qt::SkipEmptyParts);
            if (m.size() != 4) fail(QStringLiteral("margins takes four numbers: left top right bottom"));
            bool ok[4];
            p.left = m[0].toDouble(&ok[0]);
            p.top = m[1].toDouble(&ok[1]);
            p.right = m[2].toDouble(&ok[2]);
            p.bottom = m[3].toDouble(&ok[3]);
            if (!ok[0] || !ok[1] || !ok[2] || !ok[3]) fail(QStringLiteral("margins are not numbers"));
        }
        x_.skipCurrentElement();
    }

    void readParameters() {
        while (x_.readNextStartElement()) {
            if (x_.name() != u"parameter") fail(QStringLiteral("<%1> is not known here").arg(x_.name()));
            ParameterSpec p;
            p.name = attr("name");
            if (p.name.isEmpty()) fail(QStringLiteral("a parameter has no name"));
            const QString type = attr("type").toLower();
            if (type.isEmpty() || type == u"text") p.type = ParameterSpec::Type::Text;
            else if (type == u"number") p.type = ParameterSpec::Type::Number;
            else if (type == u"date") p.type = ParameterSpec::Type::Date;
            else if (type == u"boolean") p.type = ParameterSpec::Type::Boolean;
            else fail(QStringLiteral("the parameter type %1 is not known").arg(type));
            p.multiple = flag("multiple");
            p.keys = flag("keys");
            // A key parameter always takes a list, and its name must be a plain identifier such as
            // "Class_1"; "1st class" is refused.
            if (p.keys) {
                static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
                if (!ident.match(p.name).hasMatch())
                    fail(QStringLiteral("a key parameter's name must be letters, digits and _"));
                p.multiple = true;
            }
            t_.parameters.append(p);
            x_.skipCurrentElement();
        }
    }

    // A later <query> or <selection> replaces an earlier one. Formula names are kept in file
    // order. Only the absence of a query fails, and that is checked after all children are read.
    void readData() {
        t_.data.table = attr("table");
        while (x_.readNextStartElement()) {
            const auto n = x_.name();
            if (n == u"query") {
                // readElementText consumes the end element itself, so no skip follows it.
                t_.data.query = x_.readElementText().trimmed();
            } else if (n == u"selection") {
                t_.data.selection = x_.readElementText().trimmed();
            } else if (n == u"name") {
                const QString formula = attr("formula");
                const QString column = attr("column");
                if (formula.isEmpty() || column.isEmpty()) fail(QStringLiteral("<name> needs formula and column"));
                t_.data.fieldNames.append({formula, column});
                x_.skipCurrentElement();
            } else {
                fail(QStringLiteral("<%1> is not known here").arg(n));
            }
        }
        if (t_.data.query.isEmpty()) fail(QStringLiteral("the data has no query"));
    }

    // An unknown horizontal value means left. A wrapped object with no valign is top-aligned and
    // an unwrapped one is centred: "" and "" give Left|Top with wrap, and Left|VCenter without it.
    static Qt::Alignment alignment(const QString& h, const QString& v, bool wrap) {
        Qt::Alignment a = Qt::AlignLeft;
        if (h == u"center") a = Qt::AlignHCenter;
        else if (h == u"right") a = Qt::AlignRight;
        else if (h == u"justify") a = Qt::AlignJustify;
        if (v == u"top" || (v.isEmpty() && wrap)) a |= Qt::AlignTop;
        else if (v == u"bottom") a |= Qt::AlignBottom;
        else a |= Qt::AlignVCenter;
        return a;
    }

    void readSection() {
        SectionSpec s;
        // The kind is matched case-insensitively, and a section without a name is named by the
        // upper-cased kind, so kind="d" gives the name "D".
        const QString kind = attr("kind").toUpper();
        if (kind == u"RH") s.kind = SectionKind::ReportHeader;
        else if (kind == u"PH") s.kind = SectionKind::PageHeader;
        else if (kind == u"GH") s.kind = SectionKind::GroupHeader;
        else if (kind == u"D") s.kind = SectionKind::Detail;
        else if (kind == u"GF") s.kind = SectionKind::GroupFooter;
        else if (kind == u"PF") s.kind = SectionKind::PageFooter;
        else if (kind == u"RF") s.kind = SectionKind::ReportFooter;
        else fail(QStringLiteral("the section kind %1 is not known").arg(kind));
        s.name = has("name") ? attr("name") : kind;
        s.height = number("height");
        s.condition = attr("condition");
        // The count is truncated: 2.7 gives 2, and 0.5 gives 0, which then fails.
        s.columns = static_cast<int>(number("columns", 1));
        if (s.columns < 1) fail(QStringLiteral("columns must be 1 or more"));
        s.columnWidth = number("column-width");
        s.newPageBefore = flag("new-page-before");
        s.newPageAfter = flag("new-page-after");
        // Group columns are matched ignoring case, so a GH and a GF on "Class" and "CLASS" share
        // one index. A new column is appended, which numbers groups by first appearance in the
        // file.
        if (s.kind == SectionKind::GroupHeader || s.kind == SectionKind::GroupFooter) {
            const QString column = attr("group");
            if (column.isEmpty()) fail(QStringLiteral("a group section needs group=\"<column>\""));
            int index = -1;
            for (int i = 0; i < t_.groups.size(); ++i)
                if (t_.groups[i].column.compare(column, Qt::CaseInsensitive) == 0) index = i;
            if (index < 0) {
                t_.groups.append({column});
                index = static_cast<int>(t_.groups.size()) - 1;
            }
            s.group = index;
        }
        while (x_.readNextStartElement()) s.objects.append(readObject());
        t_.sections.append(s);
    }

    ObjectSpec readObject() {
        ObjectSpec o;
        const auto n = x_.name();
        if (n == u"field") o.kind = kField;
        else if (n == u"text") o.kind = kText;
        else if (n == u"picture") o.kind = kPicture;
        else if (n == u"line") o.kind = kLine;
        else if (n == u"box") o.kind = kBox;
        else fail(QStringLiteral("<%1> is not a report object").arg(n));
        o.name = attr("name");
        // A line may be given by its ends: x1=10 y1=5 x2=60 y2=5 gives x=10, y=5, w=50, h=0. An
        // end to the left of or above the start gives a negative w or h, and a missing coordinate
        // counts as 0.
        if (o.kind == kLine && has("x1")) {
            const double x1 = number("x1"), y1 = number("y1"), x2 = number("x2"), y2 = number("y2");
            o.x = x1; o.y = y1; o.w = x2 - x1; o.h = y2 - y1;
        } else {
            o.x = number("x"); o.y = number("y"); o.w = number("w"); o.h = number("h");
        }
        readFont(o.font);
        o.wrap = flag("wrap");
        o.grow = flag("grow");
        // Grow implies wrap. This is set before the alignment is worked out, so a growing object
        // also gets the top default.
        if (o.grow) o.wrap = true;
        o.align = alignment(attr("align").toLower(), attr("valign").toLower(), o.wrap);
        o.format = attr("format");
        o.column = attr("column");
        o.parameter = attr("parameter");
        o.visible = flag("visible", true);
        // Only kannada="auto", in any case, turns the switch on; every other value leaves it off.
        o.kannadaWhenEncoded = attr("kannada").toLower() == u"auto";
        o.lineWidth = number("line-width", o.lineWidth);
        if (has("picture")) o.pictureFile = attr("picture");
        const QString special = attr("special").toLower();
        if (special.isEmpty()) o.special = SpecialField::None;
        else if (special == u"page-number") o.special = SpecialField::PageNumber;
        else if (special == u"total-pages") o.special = SpecialField::TotalPages;
        else if (special == u"record-number") o.special = SpecialField::RecordNumber;
        else if (special == u"print-date") o.special = SpecialField::PrintDate;
        else fail(QStringLiteral("the special field %1 is not known").arg(special));
        const QString summary = attr("summary").toLower();
        if (summary == u"sum") o.summary = Summary::Sum;
        else if (summary == u"count") o.summary = Summary::Count;
        else if (!summary.isEmpty()) fail(QStringLiteral("the summary %1 is not known").arg(summary));
        // A field must show a column, a parameter or a special value, except a count, which counts
        // records without one.
        if (o.kind == kField && o.column.isEmpty() && o.parameter.isEmpty() &&
            o.special == SpecialField::None && o.summary != Summary::Count)
            fail(QStringLiteral("the field %1 shows nothing: give column, parameter or special").arg(o.name));
        // Only text objects keep their element text, as the design text; other objects skip their
        // content.
        if (o.kind == kText) o.text = x_.readElementText();
        else x_.skipCurrentElement();
        return o;
    }

    QXmlStreamReader x_;
    Template& t_;
};

}  // namespace

// Matching ignores case, and the first match in file order is returned.
const ParameterSpec* Template::parameter(const QString& n) const {
    for (const ParameterSpec& p : parameters)
        if (p.name.compare(n, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

const SectionSpec* Template::section(const QString& n) const {
    for (const SectionSpec& s : sections)
        if (s.name.compare(n, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

// The name is stored before run so that failure messages can name the template.
Template parseTemplate(const QByteArray& xml, const QString& name, const QString& folder) {
    Template t;
    t.name = name;
    t.folder = folder;
    Reader(xml, t).run();
    return t;
}

// The template keeps only its file name, and the absolute folder for pictures beside it.
Template readTemplateFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("The report template %1 cannot be opened: %2")
                              .arg(QDir::toNativeSeparators(path), f.errorString()));
    const QFileInfo info(path);
    return parseTemplate(f.readAll(), info.fileName(), info.absolutePath());
}

// The exact name is tried first, so a name matching as typed wins over entries differing only in
// case. Otherwise the first match in the listing is taken. Folders and hidden entries are listed
// too, which lets locateTemplate resolve folder parts.
QString findFileNoCase(const QString& folder, const QString& name) {
    const QString exact = folder + u'/' + name;
    if (QFileInfo::exists(exact)) return exact;
    const QDir dir(folder);
    if (!dir.exists()) return {};
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return {};
}

QString reportFolder(const QString& programFolder) {
    return findFileNoCase(programFolder, QStringLiteral("Reports.pua"));
}

QString locateTemplate(const QString& nameOrPath, const QString& programFolder) {
    QString p = nameOrPath;
    // Backslashes become slashes, so "Reports\TC.rpt" is treated as a path.
    p.replace(u'\\', u'/');
    QString found;
    if (p.contains(u'/')) {
        // A path: a relative one lies in the program folder; each part is found without regard
        // to case.
        if (QDir::isRelativePath(p)) p = programFolder + u'/' + p;
        const QFileInfo info(p);
        QString folder = info.path();
        // A folder that exists as written is used directly; only one that does not is resolved
        // part by part.
        if (!QFileInfo(folder).isDir()) {
            // Resolve the folder parts one by one.
            const bool absolute = QDir::isAbsolutePath(folder);
            // Starting at the root or ".", each part is matched ignoring case: "/opt/app/REPORTS"
            // can find /opt/app/Reports. A part that matches nothing empties the folder, and the
            // lookup then ends in the missing-template error.
            QString built = absolute ? QStringLiteral("/") : QStringLiteral(".");
            for (const QString& part : folder.split(u'/', Qt::SkipEmptyParts)) {
                const QString next = findFileNoCase(built, part);
                if (next.isEmpty()) { built.clear(); break; }
                built = next;
            }
            folder = built;
        }
        if (!folder.isEmpty()) found = findFileNoCase(folder, info.fileName());
    } else {
        // A bare name is looked up only in the report folder; with no report folder it is reported
        // missing.
        const QString folder = reportFolder(programFolder);
        if (!folder.isEmpty()) found = findFileNoCase(folder, p);
    }
    // The match must be a regular file, so a folder of that name is refused. The message quotes
    // the name as it was given.
    if (found.isEmpty() || !QFileInfo(found).isFile())
        throw ReportError(QStringLiteral("The report template %1 is missing.").arg(nameOrPath));
    return found;
}

}  // namespace report
