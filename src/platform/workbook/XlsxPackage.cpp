#include "platform/workbook/XlsxPackage.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace workbook {

namespace {

// A zip entry read a piece at a time.
class ZipEntryDevice : public QIODevice {
public:
    explicit ZipEntryDevice(zip_file_t* file) : file_(file) { QIODevice::open(QIODevice::ReadOnly); }
    ~ZipEntryDevice() override {
        if (file_) zip_fclose(file_);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (!file_) return -1;
        const zip_int64_t n = zip_fread(file_, data, zip_uint64_t(maxSize));
        if (n < 0) return -1;
        if (n == 0) return -1;  // end of the entry
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file_t* file_;
};

QString resolveTarget(const QString& sourcePart, const QString& target) {
    if (target.startsWith(u'/')) return QDir::cleanPath(target.mid(1));
    const int slash = sourcePart.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : sourcePart.left(slash + 1);
    return QDir::cleanPath(folder + target);
}

bool isCompoundFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return f.read(8) == QByteArray::fromHex("D0CF11E0A1B11AE1");
}

}  // namespace

XlsxPackage::XlsxPackage(const QString& path) : path_(path) {
    const QString shown = QDir::toNativeSeparators(path);
    QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        throw WorkbookError(WorkbookError::Kind::CannotOpen, QStringLiteral("%1: the file cannot be opened").arg(shown));
    if (isCompoundFile(path))
        throw WorkbookError(WorkbookError::Kind::NotXlsx,
                            QStringLiteral("%1: an old-format or password-protected workbook").arg(shown));
    int code = 0;
    zip_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!zip_) {
        if (code == ZIP_ER_OPEN || code == ZIP_ER_READ)
            throw WorkbookError(WorkbookError::Kind::CannotOpen, QStringLiteral("%1: the file cannot be opened").arg(shown));
        throw WorkbookError(WorkbookError::Kind::Damaged, QStringLiteral("%1: not an .xlsx workbook").arg(shown));
    }
    readWorkbook();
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

std::unique_ptr<QIODevice> XlsxPackage::open(const QString& part) const {
    zip_file_t* file = zip_fopen(zip_, part.toUtf8().constData(), 0);
    if (!file) damaged(part + QStringLiteral(" missing"));
    return std::make_unique<ZipEntryDevice>(file);
}

QByteArray XlsxPackage::read(const QString& part) const {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(zip_, part.toUtf8().constData(), 0, &st) != 0) damaged(part + QStringLiteral(" missing"));
    auto device = open(part);
    QByteArray bytes;
    // The declared size is only a hint: a damaged entry may claim anything.
    if ((st.valid & ZIP_STAT_SIZE) && st.size < (64u << 20)) bytes.reserve(qsizetype(st.size));
    char buffer[65536];
    for (;;) {
        const qint64 n = device->read(buffer, sizeof buffer);
        if (n <= 0) break;
        bytes.append(buffer, n);
    }
    if ((st.valid & ZIP_STAT_SIZE) && zip_uint64_t(bytes.size()) != st.size) damaged(part + QStringLiteral(" unreadable"));
    return bytes;
}

void CheckXml(const QXmlStreamReader& reader, const XlsxPackage& package, const QString& part) {
    if (reader.hasError()) package.damaged(part + QStringLiteral(": ") + reader.errorString());
}

std::vector<XlsxPackage::Relationship> XlsxPackage::relationships(const QString& part) const {
    const int slash = part.lastIndexOf(u'/');
    const QString relsPart = (slash < 0 ? QString() : part.left(slash + 1)) + QStringLiteral("_rels/") +
                             part.mid(slash + 1) + QStringLiteral(".rels");
    std::vector<Relationship> result;
    if (!has(relsPart)) return result;
    QXmlStreamReader xml(read(relsPart));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship") continue;
        const auto attrs = xml.attributes();
        if (attrs.value(QLatin1String("TargetMode")) == u"External") continue;
        Relationship r;
        r.id = attrs.value(QLatin1String("Id")).toString();
        const QString type = attrs.value(QLatin1String("Type")).toString();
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
    workbookRels_ = relationships(workbookPart_);
    QXmlStreamReader xml(read(workbookPart_));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto attrs = xml.attributes();
        if (xml.name() == u"workbookPr") {
            const auto v = attrs.value(QLatin1String("date1904"));
            date1904_ = v == u"1" || v == u"true";
        } else if (xml.name() == u"workbookView") {
            activeSheet_ = attrs.value(QLatin1String("activeTab")).toInt();
        } else if (xml.name() == u"sheet") {
            SheetPart sheet;
            sheet.name = attrs.value(QLatin1String("name")).toString();
            QString id;
            for (const auto& a : attrs)
                if (a.name() == u"id") id = a.value().toString();
            for (const auto& r : workbookRels_)
                if (r.id == id) sheet.part = r.target;
            if (sheet.part.isEmpty()) damaged(QStringLiteral("sheet ") + sheet.name + QStringLiteral(" has no part"));
            sheets_.push_back(std::move(sheet));
        }
    }
    CheckXml(xml, *this, workbookPart_);
    if (activeSheet_ < 0 || activeSheet_ >= int(sheets_.size())) activeSheet_ = 0;
}

}  // namespace workbook
