#pragma once
// The zip package of an .xlsx workbook: its parts by name, read whole or streamed, and the
// relationships that lead from the package to the workbook part and from there to the sheets,
// the shared strings and the styles.

#include "platform/workbook/WorkbookError.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct zip;
class QXmlStreamReader;

namespace workbook {

struct SheetPart {
    QString name;
    QString part;  // path in the package, "xl/worksheets/sheet1.xml"
};

class XlsxPackage {
public:
    // Throws WorkbookError: CannotOpen for a missing or unreadable file, NotXlsx for a compound
    // file (.xls or an encrypted workbook), Damaged for anything else that is not a zip.
    explicit XlsxPackage(const QString& path);
    ~XlsxPackage();
    XlsxPackage(const XlsxPackage&) = delete;
    XlsxPackage& operator=(const XlsxPackage&) = delete;

    const QString& path() const { return path_; }
    zip* handle() const { return zip_; }

    bool has(const QString& part) const;
    // The part's bytes; throws Damaged when it is missing or cannot be read.
    QByteArray read(const QString& part) const;
    // The part as a sequential device, read from the zip a piece at a time.
    std::unique_ptr<QIODevice> open(const QString& part) const;

    // Relationships of a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels", resolved to
    // package paths. Each entry: id, type (its last path segment, "worksheet"), target.
    struct Relationship {
        QString id;
        QString type;
        QString target;
    };
    std::vector<Relationship> relationships(const QString& part) const;

    // The workbook part named by the package relationships ("xl/workbook.xml").
    const QString& workbookPart() const { return workbookPart_; }
    // Sheets in workbook order with their parts; the active sheet's index; the 1904 date system.
    const std::vector<SheetPart>& sheets() const { return sheets_; }
    int activeSheet() const { return activeSheet_; }
    bool date1904() const { return date1904_; }
    // The workbook's shared-strings and styles parts, empty when it has none.
    QString workbookRelated(const QString& type) const;

    [[noreturn]] void damaged(const QString& what) const;

private:
    void readWorkbook();

    QString path_;
    zip* zip_ = nullptr;
    QString workbookPart_;
    std::vector<Relationship> workbookRels_;
    std::vector<SheetPart> sheets_;
    int activeSheet_ = 0;
    bool date1904_ = false;
};

// Throws Damaged with the reader's message when it stopped on an error.
void CheckXml(const QXmlStreamReader& reader, const XlsxPackage& package, const QString& part);

}  // namespace workbook
