/*
 * Opens an .xlsx zip with libzip and reads the package relationships, then the workbook part's
 * relationships, then the workbook part itself, to learn the sheets, their parts, the active sheet
 * and the date system. Parts are read through PartDevice, which unpacks in pieces and stops at a
 * size bound: read collects a whole part, open hands it out for streaming, and finish or
 * verifyParts read a part to its end so libzip checks its checksum. The two bounds are file-wide
 * values that setPartBoundsForTests can change and that boundOf chooses between. Every failure of
 * the package becomes a WorkbookError, most of them Damaged through damaged().
 */
#include "platform/workbook/XlsxPackage.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>

namespace workbook {

namespace {

qint64 sheetBound = kSheetPartBound;
qint64 otherBound = kOtherPartBound;

// 256 << 20 gives "256 MB", 2048 gives "2 KB", 1536 gives "1536 bytes".
QString sizeText(qint64 bytes) {
    if (bytes % (qint64(1) << 20) == 0) return QStringLiteral("%1 MB").arg(bytes >> 20);
    if (bytes % 1024 == 0) return QStringLiteral("%1 KB").arg(bytes >> 10);
    return QStringLiteral("%1 bytes").arg(bytes);
}

// A leading slash means a package path: "/xl/workbook.xml" gives "xl/workbook.xml". Otherwise the
// target is taken from the source part's folder: from "xl/worksheets/sheet1.xml",
// "../drawings/d.xml" gives "xl/drawings/d.xml"; from the package itself ("") the folder is empty.
QString resolveTarget(const QString& sourcePart, const QString& target) {
    if (target.startsWith(u'/')) return QDir::cleanPath(target.mid(1));
    const int slash = sourcePart.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : sourcePart.left(slash + 1);
    return QDir::cleanPath(folder + target);
}

// Compares the first eight bytes with the compound-file signature; a file that cannot be opened
// counts as not compound.
bool isCompoundFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return f.read(8) == QByteArray::fromHex("D0CF11E0A1B11AE1");
}

}  // namespace

void setPartBoundsForTests(qint64 sheet, qint64 other) {
    sheetBound = sheet < 0 ? kSheetPartBound : sheet;
    otherBound = other < 0 ? kOtherPartBound : other;
}

PartDevice::PartDevice(zip_file_t* file, const QString& part, qint64 bound) : file_(file), part_(part), bound_(bound) {
    // Opened here so that QIODevice::read reaches readData at all.
    QIODevice::open(QIODevice::ReadOnly);
}

PartDevice::~PartDevice() {
    if (file_) zip_fclose(file_);
}

qint64 PartDevice::readData(char* data, qint64 maxSize) {
    // After the end or a failure, libzip is not read again.
    if (ended_ || !failure_.isEmpty()) return -1;
    if (maxSize <= 0) return 0;  // QIODevice asks for nothing at times; that is no end
    // One byte past the bound is asked for, to tell a part of exactly the bound from a longer one.
    const qint64 room = bound_ - unpacked_ + 1;
    const zip_int64_t n = zip_fread(file_, data, zip_uint64_t(std::min(maxSize, room)));
    if (n < 0) {
        // libzip checks the checksum when the part's last byte has been read.
        const zip_error_t* error = zip_file_get_error(file_);
        if (zip_error_code_zip(error) == ZIP_ER_CRC) failure_ = QStringLiteral("checksum error in ") + part_;
        else failure_ = QStringLiteral("read error in %1: %2").arg(part_, QString::fromUtf8(zip_file_strerror(file_)));
        return -1;
    }
    // Returning -1 tells QIODevice that no more data will come.
    if (n == 0) {
        ended_ = true;
        return -1;
    }
    unpacked_ += n;
    if (unpacked_ > bound_) {
        failure_ = QStringLiteral("%1 is larger than %2 unpacked").arg(part_, sizeText(bound_));
        return -1;
    }
    return n;
}

// Reading to the end makes libzip check the checksum; the loop stops at the end or at the first
// failure.
const QString& PartDevice::drain() {
    char buffer[65536];
    while (read(buffer, sizeof buffer) > 0) {
    }
    return failure_;
}

XlsxPackage::XlsxPackage(const QString& path) : path_(path) {
    const QString shown = QDir::toNativeSeparators(path);
    QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        throw WorkbookError(WorkbookError::Kind::CannotOpen, QStringLiteral("%1: the file cannot be opened").arg(shown));
    if (isCompoundFile(path))
        throw WorkbookError(WorkbookError::Kind::NotXlsx,
                            QStringLiteral("%1: an old-format or password-protected workbook").arg(shown));
    int code = 0;
    // ZIP_CHECKCONS asks libzip to check the archive's consistency while opening it.
    zip_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!zip_) {
        // Only open and read errors count as an unreadable file; every other libzip error is taken
        // as a file that is not a zip.
        if (code == ZIP_ER_OPEN || code == ZIP_ER_READ)
            throw WorkbookError(WorkbookError::Kind::CannotOpen, QStringLiteral("%1: the file cannot be opened").arg(shown));
        throw WorkbookError(WorkbookError::Kind::Damaged, QStringLiteral("%1: not an .xlsx workbook").arg(shown));
    }
    try {
        readWorkbook();
    } catch (...) {
        // No destructor runs for a package that never was: the archive is let go here.
        zip_discard(zip_);
        zip_ = nullptr;
        throw;
    }
}

XlsxPackage::~XlsxPackage() {
    if (zip_) zip_discard(zip_);
}

void XlsxPackage::damaged(const QString& what) const {
    throw WorkbookError(WorkbookError::Kind::Damaged,
                        QStringLiteral("%1: the workbook is damaged (%2)").arg(QDir::toNativeSeparators(path_), what));
}

bool XlsxPackage::has(const QString& part) const {
    return zip_name_locate(zip_, part.toUtf8().constData(), 0) >= 0;
}

// A linear search of sheets_; while readWorkbook runs, sheets_ is still empty, so every part read
// then gets the smaller bound.
qint64 XlsxPackage::boundOf(const QString& part) const {
    for (const auto& s : sheets_)
        if (s.part == part) return sheetBound;
    return otherBound;
}

std::unique_ptr<PartDevice> XlsxPackage::open(const QString& part) const {
    const QByteArray name = part.toUtf8();
    const qint64 bound = boundOf(part);
    zip_stat_t st;
    zip_stat_init(&st);
    // The stat is taken first so a part whose declared size is already too large is refused
    // without unpacking it.
    if (zip_stat(zip_, name.constData(), 0, &st) != 0) damaged(part + QStringLiteral(" missing"));
    // A part that declares more than its bound is refused before a byte is unpacked.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(bound))
        damaged(QStringLiteral("%1 is larger than %2 unpacked").arg(part, sizeText(bound)));
    zip_file_t* file = zip_fopen(zip_, name.constData(), 0);
    if (!file) damaged(part + QStringLiteral(" missing"));
    return std::make_unique<PartDevice>(file, part, bound);
}

void XlsxPackage::finish(PartDevice& device, const QXmlStreamReader& reader, const QString& part) const {
    // The device is drained first, so a read, checksum or bound failure is reported ahead of the
    // XML error it caused.
    if (!device.drain().isEmpty()) damaged(device.failure());
    CheckXml(reader, *this, part);
}

// Walks the entries by index and checks each one whole; entry numbers in messages count from 1.
void XlsxPackage::verifyParts(const QString& except) const {
    const zip_int64_t count = zip_get_num_entries(zip_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* rawName = zip_get_name(zip_, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!rawName) damaged(QStringLiteral("entry %1 unreadable").arg(i + 1));
        const QString name = QString::fromUtf8(rawName);
        // Names ending in '/' are folders and have no content to check.
        if (name.endsWith(u'/') || name == except) continue;
        zip_file_t* file = zip_fopen_index(zip_, zip_uint64_t(i), 0);
        if (!file) damaged(name + QStringLiteral(" unreadable"));
        // The larger bound is used because an entry here may be a sheet or any other part.
        PartDevice device(file, name, std::max(sheetBound, otherBound));
        if (!device.drain().isEmpty()) damaged(device.failure());
    }
}

QByteArray XlsxPackage::read(const QString& part) const {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(zip_, part.toUtf8().constData(), 0, &st) != 0) damaged(part + QStringLiteral(" missing"));
    auto device = open(part);  // refuses a part that declares more than its bound
    QByteArray bytes;
    // The declared size is only a hint: a damaged entry may claim anything.
    if (st.valid & ZIP_STAT_SIZE) bytes.reserve(qsizetype(st.size));
    char buffer[65536];
    for (;;) {
        // Ends on the part's end or on a failure; the failure is checked after the loop.
        const qint64 n = device->read(buffer, sizeof buffer);
        if (n <= 0) break;
        bytes.append(buffer, n);
    }
    if (!device->failure().isEmpty()) damaged(device->failure());
    // A part shorter or longer than its declared size is refused even when its checksum passed.
    if ((st.valid & ZIP_STAT_SIZE) && zip_uint64_t(bytes.size()) != st.size) damaged(part + QStringLiteral(" unreadable"));
    return bytes;
}

void CheckXml(const QXmlStreamReader& reader, const XlsxPackage& package, const QString& part) {
    if (!reader.hasError()) return;
    // damaged never returns, so the XML error is reported only when the part itself read well.
    if (const auto* device = dynamic_cast<const PartDevice*>(reader.device()); device && !device->failure().isEmpty())
        package.damaged(device->failure());
    package.damaged(part + QStringLiteral(": ") + reader.errorString());
}

std::vector<XlsxPackage::Relationship> XlsxPackage::relationships(const QString& part) const {
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; the package itself ("") gives
    // "_rels/.rels". A part without such a file has no relationships.
    const int slash = part.lastIndexOf(u'/');
    const QString relsPart = (slash < 0 ? QString() : part.left(slash + 1)) + QStringLiteral("_rels/") +
                             part.mid(slash + 1) + QStringLiteral(".rels");
    std::vector<Relationship> result;
    if (!has(relsPart)) return result;
    QXmlStreamReader xml(read(relsPart));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship") continue;
        const auto attrs = xml.attributes();
        // External targets are no parts of the package and are left out.
        if (attrs.value(QLatin1String("TargetMode")) == u"External") continue;
        Relationship r;
        r.id = attrs.value(QLatin1String("Id")).toString();
        const QString type = attrs.value(QLatin1String("Type")).toString();
        // Only the type's last segment is kept: a Type ending in "/worksheet" gives "worksheet".
        r.type = type.mid(type.lastIndexOf(u'/') + 1);
        r.target = resolveTarget(part, attrs.value(QLatin1String("Target")).toString());
        result.push_back(std::move(r));
    }
    CheckXml(xml, *this, relsPart);
    return result;
}

QString XlsxPackage::workbookRelated(const QString& type) const {
    for (const auto& r : workbookRels_)
        if (r.type == type) return has(r.target) ? r.target : QString();
    return QString();
}

void XlsxPackage::readWorkbook() {
    for (const auto& r : relationships(QString()))
        if (r.type == u"officeDocument") workbookPart_ = r.target;
    if (workbookPart_.isEmpty()) {
        if (!has(QStringLiteral("xl/workbook.xml"))) damaged(QStringLiteral("no workbook part"));
        workbookPart_ = QStringLiteral("xl/workbook.xml");
    }
    // Read before the workbook part, because each sheet's part is found through these
    // relationships by id.
    workbookRels_ = relationships(workbookPart_);
    QXmlStreamReader xml(read(workbookPart_));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto attrs = xml.attributes();
        if (xml.name() == u"workbookPr") {
            const auto v = attrs.value(QLatin1String("date1904"));
            date1904_ = v == u"1" || v == u"true";
        } else if (xml.name() == u"workbookView") {
            // A missing or unreadable activeTab gives 0; when several views are listed, the last
            // one's is kept.
            activeSheet_ = attrs.value(QLatin1String("activeTab")).toInt();
        } else if (xml.name() == u"sheet") {
            SheetPart sheet;
            sheet.name = attrs.value(QLatin1String("name")).toString();
            QString id;
            // Matched by local name, so the relationship id is found whatever prefix its namespace
            // has.
            for (const auto& a : attrs)
                if (a.name() == u"id") id = a.value().toString();
            for (const auto& r : workbookRels_)
                if (r.id == id) sheet.part = r.target;
            if (sheet.part.isEmpty()) damaged(QStringLiteral("sheet ") + sheet.name + QStringLiteral(" has no part"));
            sheets_.push_back(std::move(sheet));
        }
    }
    CheckXml(xml, *this, workbookPart_);
    // An active tab that names no sheet, or any value in a workbook without sheets, falls back to
    // 0.
    if (activeSheet_ < 0 || activeSheet_ >= int(sheets_.size())) activeSheet_ = 0;
}

}  // namespace workbook
