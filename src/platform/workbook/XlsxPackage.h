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
struct zip_file;
typedef struct zip_file zip_file_t;
class QXmlStreamReader;

namespace workbook {

// How much of one part is unpacked at most: a part past its bound (whatever it declares) is
// refused as damage before it fills the memory. A sheet may be large; every other part is held
// whole or nearly so (the shared strings) and gets the smaller bound.
inline constexpr qint64 kSheetPartBound = qint64(256) << 20;
inline constexpr qint64 kOtherPartBound = qint64(64) << 20;
// Tests lower the bounds to keep their bombs small; a negative value restores the default.
void setPartBoundsForTests(qint64 sheet, qint64 other);

// One part streamed from the zip a piece at a time. A read error, a checksum error (found at the
// part's end) or a part that unpacks past its bound ends the stream and is kept as failure().
class PartDevice : public QIODevice {
public:
    PartDevice(zip_file_t* file, const QString& part, qint64 bound);
    ~PartDevice() override;
    bool isSequential() const override { return true; }
    // Empty while the part reads well.
    const QString& failure() const { return failure_; }
    // Reads what is left of the part, so that its checksum is checked, and returns failure().
    const QString& drain();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file_t* file_;
    QString part_;
    qint64 bound_;
    qint64 unpacked_ = 0;
    bool ended_ = false;
    QString failure_;
};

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
    // The part's bytes; throws Damaged when it is missing, cannot be read, fails its checksum
    // or is larger than its bound.
    QByteArray read(const QString& part) const;
    // The part as a sequential device, read from the zip a piece at a time up to its bound.
    std::unique_ptr<PartDevice> open(const QString& part) const;
    // At the end of a part read through open(): reads its rest and throws Damaged for a read or
    // checksum error, a part past its bound, or the reader's XML error.
    void finish(PartDevice& device, const QXmlStreamReader& reader, const QString& part) const;
    // Reads every part but except through to its end; throws Damaged for the first that fails
    // its checks.
    void verifyParts(const QString& except = QString()) const;
    // The bound of a part: a sheet's or any other's.
    qint64 boundOf(const QString& part) const;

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

// Throws Damaged with the reader's message when it stopped on an error (the failure of the part
// it reads comes first: a part cut at its bound ends the XML too).
void CheckXml(const QXmlStreamReader& reader, const XlsxPackage& package, const QString& part);

}  // namespace workbook
