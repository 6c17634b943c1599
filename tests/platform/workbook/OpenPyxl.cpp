/*
 * Lets tests work with workbooks through python3 in a child process: running inline code, finding
 * sample workbooks, building oversized sheet and shared-string parts, and rewriting one part of a
 * workbook package. The rewrite can also damage that part's zip headers or bytes. RepackWorkbook
 * hands its arguments to an inline script through RunPython, so a failing script shows up as a
 * failed exit in the current test.
 */
#include "OpenPyxl.h"

#include "TempFolders.h"

#include <QProcess>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace workbook_testing {

// Waits up to 60 seconds. On a timeout the test fails and an empty string comes back. Otherwise a
// non-zero exit fails the test with the standard error, but the standard output is still returned.
QString RunPython(const QString& code, const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), code} + args);
    if (!p.waitForFinished(60000)) {
        ADD_FAILURE() << "python3 did not finish";
        return QString();
    }
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString SampleWorkbook(const QString& name) {
    return testing_support::testDataFolder() + QStringLiteral("/xlsx/") + name;
}

// Rows run from first to last inclusive, and each row and its A cell share the number. With first
// above last, sheetData stays empty.
QByteArray SheetOfOnes(int first, int last) {
    QByteArray xml = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    for (int r = first; r <= last; ++r)
        xml += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) + "\"><v>1</v></c></row>";
    return xml + "</sheetData></worksheet>";
}

QByteArray LongSharedString() {
    return "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>" +
           QByteArray(300 * 1024, 'a') + "</t></si></sst>";
}

// The content is always written to a temporary file, empty when null. The fifth argument tells the
// script whether to use it, so a non-null empty content still replaces the part with no bytes.
void RepackWorkbook(const QString& source, const QString& target, const Repack& repack) {
    QTemporaryFile content;
    ASSERT_TRUE(content.open());
    content.write(repack.content);
    content.close();
    QStringList args{source, target, repack.part, content.fileName(),
                     repack.content.isNull() ? QStringLiteral("0") : QStringLiteral("1"),
                     repack.deflated ? QStringLiteral("1") : QStringLiteral("0"), repack.damage};
    // Edits follow as from/to pairs from sys.argv[8] on. The script replaces every occurrence of
    // each in turn, after any new content has been put in.
    for (const auto& [from, to] : repack.edits) args << QString::fromUtf8(from) << QString::fromUtf8(to);
    // Every other entry is copied with its own header info, and the part is written under a fresh
    // header that keeps its timestamp. Then the saved bytes are patched. A replace: damage splits
    // on colons, so neither side may hold one. Any other non-empty damage finds the part's local
    // header and its central-directory record by name. It then flips the lowest bit of both CRC-32
    // fields (offsets 14 and 16), or for anything but crc sets both uncompressed sizes (22 and 24)
    // to 100.
    RunPython(QStringLiteral(R"(
import sys, struct, zipfile
src, dst, part, content_file, has_content, deflated, damage = sys.argv[1:8]
edits = [(sys.argv[i].encode(), sys.argv[i + 1].encode()) for i in range(8, len(sys.argv), 2)]
with zipfile.ZipFile(src) as a, zipfile.ZipFile(dst, 'w') as b:
    assert part in a.namelist(), part + ' is no part of the workbook'
    for item in a.infolist():
        data = a.read(item.filename)
        if item.filename != part:
            b.writestr(item, data)
            continue
        if has_content == '1':
            data = open(content_file, 'rb').read()
        for old, new in edits:
            data = data.replace(old, new)
        b.writestr(zipfile.ZipInfo(part, item.date_time), data,
                   compress_type=zipfile.ZIP_DEFLATED if deflated == '1' else zipfile.ZIP_STORED)
raw = bytearray(open(dst, 'rb').read())
if damage.startswith('replace:'):
    _, old, new = damage.split(':')
    at = raw.find(old.encode())
    assert at >= 0 and len(old) == len(new)
    raw[at:at + len(old)] = new.encode()
elif damage:
    with zipfile.ZipFile(dst) as z:
        local = z.getinfo(part).header_offset
    central = -1
    at = raw.find(b'PK\x01\x02')
    while at >= 0:
        n = struct.unpack_from('<H', raw, at + 28)[0]
        if raw[at + 46:at + 46 + n] == part.encode():
            central = at
            break
        at = raw.find(b'PK\x01\x02', at + 4)
    assert raw[local:local + 4] == b'PK\x03\x04' and central >= 0
    for offset in ((local + 14, central + 16) if damage == 'crc' else (local + 22, central + 24)):
        value = struct.unpack_from('<I', raw, offset)[0]
        struct.pack_into('<I', raw, offset, value ^ 1 if damage == 'crc' else 100)
open(dst, 'wb').write(bytes(raw))
)"),
              args);
}

}  // namespace workbook_testing
