/*
 * Tests patching cells of one sheet of an existing workbook in place. openpyxl builds a fixture
 * workbook, WorkbookPatcher writes texts, numbers and fonts into it, and both openpyxl and the
 * project's own reader then check the result. Package parts are compared byte for byte before and
 * after, so a save may rewrite only the parts it needs. Further tests cover removal of the
 * calculation chain, sheets with prefixed XML, failed saves, damaged parts, and the files left
 * behind by a save killed while writing.
 */
#include "platform/workbook/WorkbookPatcher.h"

#include "platform/workbook/WorkbookReader.h"

#include "OpenPyxl.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace workbook;
using workbook_testing::RepackWorkbook;
using workbook_testing::RunPython;
using workbook_testing::SampleWorkbook;

namespace {

// Every part of the package: name -> bytes.
std::map<QString, QByteArray> packageParts(const QString& path) {
    // Python dumps every zip entry as base64 inside one JSON object. If the script fails, the
    // empty output parses to an empty object and the map comes back empty.
    const QString json = RunPython(QStringLiteral(R"(
import sys, json, zipfile, base64
z = zipfile.ZipFile(sys.argv[1])
print(json.dumps({i.filename: base64.b64encode(z.read(i.filename)).decode() for i in z.infolist()}))
)"),
                                   {path});
    std::map<QString, QByteArray> parts;
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    for (auto it = o.begin(); it != o.end(); ++it)
        parts[it.key()] = QByteArray::fromBase64(it.value().toString().toLatin1());
    return parts;
}

// An empty array stands for a file that cannot be opened.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class WorkbookPatcherTest : public ::testing::Test {
protected:
    // A fresh temporary folder for each test holds a two-sheet workbook. Register has A1, rows 4,
    // 5 and 7 with a serial in A and a name in C, a bold red B5, a formula in AC5 and a lone C9,
    // so rows 6 and 8 are absent. Other is never patched.
    void SetUp() override {
        path_ = dir_.filePath(QStringLiteral("register.xlsx"));
        RunPython(QStringLiteral(R"(
import sys, openpyxl
from openpyxl.styles import Font
wb = openpyxl.Workbook()
ws = wb.active
ws.title = 'Register'
ws['A1'] = 'Serial'
for r in (4, 5, 7):
    ws.cell(r, 1, r - 3); ws.cell(r, 3, 'Name %d' % r)
ws['B5'] = 'old'; ws['B5'].font = Font(bold=True, color='FF0000')
ws['AC5'] = '=1+1'
ws['C9'] = 'late'
other = wb.create_sheet('Other')
other['A1'] = 'untouched'
wb.save(sys.argv[1])
)"),
                  {path_});
    }

    // Reads the Register sheet back through openpyxl: its dimension, the rows holding any value,
    // and the value and font for each comma-separated address. default=str turns values that JSON
    // cannot hold into strings.
    QJsonObject openpyxlView(const QString& cells) {
        return QJsonDocument::fromJson(RunPython(QStringLiteral(R"(
import sys, json, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb[sys.argv[2]]
out = {'dimension': ws.dimensions, 'rows': [r[0].row for r in ws.iter_rows() if any(c.value is not None for c in r)]}
for a in sys.argv[3].split(','):
    c = ws[a]
    out[a] = {'value': c.value, 'font': c.font.name, 'size': c.font.sz, 'bold': c.font.b,
              'colour': c.font.color.rgb if c.font.color is not None else None}
print(json.dumps(out, default=str))
)"),
                                                   {path_, QStringLiteral("Register"), cells})
                                             .toUtf8())
            .object();
    }

    // Removed with its contents when the test ends.
    QTemporaryDir dir_;
    QString path_;
};

TEST_F(WorkbookPatcherTest, StatusesInEmptyCellsOverValuesAndFormulasAndInMissingRows) {
    const auto before = packageParts(path_);
    // Column 29 is AC. Each call below targets a different place in the sheet's row and cell
    // order: after the last cell, over a formula, over a styled value, a missing row, before a
    // row's first cell, and past the last row.
    WorkbookPatcher patcher(path_, QStringLiteral("Register"));
    patcher.setText(4, 29, QStringLiteral("0001/2013-14 - Imported Successfully"));  // after the last cell
    patcher.setText(5, 29, QStringLiteral("over a formula"));
    patcher.setText(5, 2, QStringLiteral("a < b & \"c\""));                            // over a value, bold kept
    patcher.setText(6, 29, QStringLiteral("missing row"));                            // between rows 5 and 7
    patcher.setNumber(9, 1, 12.5);                                                    // before the row's first cell
    patcher.setText(30, 2, QStringLiteral("after the last row"));
    patcher.save();

    const QJsonObject v = openpyxlView(QStringLiteral("AC4,AC5,B5,AC6,A9,C9,B30"));
    EXPECT_EQ(v[QStringLiteral("AC4")].toObject()[QStringLiteral("value")].toString(),
              QStringLiteral("0001/2013-14 - Imported Successfully"));
    EXPECT_EQ(v[QStringLiteral("AC5")].toObject()[QStringLiteral("value")].toString(), QStringLiteral("over a formula"));
    const QJsonObject b5 = v[QStringLiteral("B5")].toObject();
    EXPECT_EQ(b5[QStringLiteral("value")].toString(), QStringLiteral("a < b & \"c\""));
    EXPECT_TRUE(b5[QStringLiteral("bold")].toBool()) << "the cell keeps its own style";
    EXPECT_TRUE(b5[QStringLiteral("colour")].toString().endsWith(QStringLiteral("FF0000")));
    EXPECT_EQ(v[QStringLiteral("AC6")].toObject()[QStringLiteral("value")].toString(), QStringLiteral("missing row"));
    EXPECT_EQ(v[QStringLiteral("A9")].toObject()[QStringLiteral("value")].toDouble(), 12.5);
    EXPECT_EQ(v[QStringLiteral("C9")].toObject()[QStringLiteral("value")].toString(), QStringLiteral("late"));
    EXPECT_EQ(v[QStringLiteral("B30")].toObject()[QStringLiteral("value")].toString(),
              QStringLiteral("after the last row"));
    // The dimension grows from the fixture's range to cover column AC and row 30.
    EXPECT_EQ(v[QStringLiteral("dimension")].toString(), QStringLiteral("A1:AC30"));
    // Row 6 appears between 5 and 7 and row 30 comes last; row 8 stays absent.
    EXPECT_EQ(v[QStringLiteral("rows")].toVariant().toList(),
              (QVariantList{1, 4, 5, 6, 7, 9, 30})) << "rows stay in order";

    // Every part but the Register sheet must come back byte for byte. So the new texts, the number
    // and the kept style all live in the sheet part alone.
    const auto after = packageParts(path_);
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) {
        // A missing part fails the test here, before at() would throw on it below.
        ASSERT_TRUE(after.count(name)) << name.toStdString();
        if (name != QStringLiteral("xl/worksheets/sheet1.xml")) {
            EXPECT_EQ(after.at(name), bytes) << name.toStdString() << " changed";
        }
    }
    // Our reader sees the cells in their places too.
    const Sheet s = Workbook(path_).sheet(0);
    EXPECT_EQ(s.text(6, 29), QStringLiteral("missing row"));
    EXPECT_EQ(s.text(9, 1), QStringLiteral("12.5"));
}

TEST_F(WorkbookPatcherTest, AFontIsAddedOnceForManyCells) {
    WorkbookPatcher patcher(path_, QStringLiteral("Register"));
    // The same font goes on four status cells, one of them in the missing row 6, and on the
    // existing B5.
    for (int row : {4, 5, 6, 7}) {
        patcher.setText(row, 29, QStringLiteral("status"));
        patcher.setFont(row, 29, QStringLiteral("Nudi 01 e"), 12);
    }
    patcher.setFont(5, 2, QStringLiteral("Nudi 01 e"), 12);  // font alone: the value stays
    patcher.save();
    const QJsonObject v = openpyxlView(QStringLiteral("AC4,AC7,B5"));
    for (const char* a : {"AC4", "AC7", "B5"}) {
        const QJsonObject c = v[QLatin1String(a)].toObject();
        EXPECT_EQ(c[QStringLiteral("font")].toString(), QStringLiteral("Nudi 01 e")) << a;
        EXPECT_EQ(c[QStringLiteral("size")].toDouble(), 12) << a;
    }
    EXPECT_EQ(v[QStringLiteral("B5")].toObject()[QStringLiteral("value")].toString(), QStringLiteral("old"));
    const auto parts = packageParts(path_);
    // The font name appears once in the styles part, so one font entry serves all five cells
    // instead of one entry for each cell.
    const QByteArray styles = parts.at(QStringLiteral("xl/styles.xml"));
    EXPECT_EQ(styles.count("Nudi 01 e"), 1) << "one font for every cell";
    // _cell_styles is openpyxl's list of cell formats after loading; its length bounds how many
    // formats the save added.
    const QJsonObject counts = QJsonDocument::fromJson(RunPython(QStringLiteral(R"(
import sys, json, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(json.dumps({'xfs': len(wb._cell_styles)}))
)"),
                                                                 {path_})
                                                           .toUtf8())
                                     .object();
    // The four status cells share one format; B5 (bold, red) gets one of its own.
    EXPECT_LE(counts[QStringLiteral("xfs")].toInt(), 5);
}

TEST_F(WorkbookPatcherTest, ExcelWorkbooksLoseTheirCalculationChainWithAFormula) {
    const QString path = dir_.filePath(QStringLiteral("errors.xlsx"));
    // This sample carries a calcChain part. The copy is given owner read and write so the save can
    // replace it.
    ASSERT_TRUE(QFile::copy(SampleWorkbook(QStringLiteral("calamine/errors.xlsx")), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const auto before = packageParts(path);
    ASSERT_TRUE(before.count(QStringLiteral("xl/calcChain.xml")));
    WorkbookPatcher patcher(path, QStringLiteral("Feuil1"));
    // Overwriting A1 is enough for the chain to go, together with its entry in the content types
    // and its workbook relationship.
    patcher.setText(1, 1, QStringLiteral("no formula now"));
    patcher.save();
    const auto after = packageParts(path);
    EXPECT_FALSE(after.count(QStringLiteral("xl/calcChain.xml")));
    EXPECT_FALSE(after.at(QStringLiteral("[Content_Types].xml")).contains("calcChain"));
    EXPECT_FALSE(after.at(QStringLiteral("xl/_rels/workbook.xml.rels")).contains("calcChain"));
    // Only the sheet, the content types and the workbook relationships may differ; every other
    // part must be unchanged.
    for (const auto& [name, bytes] : after) {
        if (!name.contains(u"sheet1.xml") && !name.contains(u"Content_Types") && !name.contains(u"workbook.xml.rels")) {
            EXPECT_EQ(bytes, before.at(name)) << name.toStdString();
        }
    }
    const Sheet s = Workbook(path).sheet(0);
    EXPECT_EQ(s.text(1, 1), QStringLiteral("no formula now"));
    // The untouched error cell in A2 still reads as its error text.
    EXPECT_EQ(s.text(2, 1), QStringLiteral("#NAME?"));
    // openpyxl must load the result without error, since RunPython fails the test on a non-zero
    // exit.
    RunPython(QStringLiteral("import sys, openpyxl; openpyxl.load_workbook(sys.argv[1])"), {path});
}

// The sheet's XML uses a namespace prefix. The new cell at N5 (column 14) must be seen by both
// readers, and the inline string in A1 must keep its line breaks.
TEST_F(WorkbookPatcherTest, PrefixedSheetsKeepTheirPrefix) {
    const QString path = dir_.filePath(QStringLiteral("prefixed.xlsx"));
    ASSERT_TRUE(QFile::copy(SampleWorkbook(QStringLiteral("calamine/richtext-namespaced.xlsx")), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    WorkbookPatcher patcher(path, QStringLiteral("Sheet1"));
    patcher.setText(5, 14, QStringLiteral("status"));
    patcher.setFont(5, 14, QStringLiteral("Arial"), 9);
    patcher.save();
    const Sheet s = Workbook(path).sheet(0);
    EXPECT_EQ(s.text(5, 14), QStringLiteral("status"));
    EXPECT_EQ(s.text(1, 1), QStringLiteral("inline string\nLine 2\nLine 3"));
    EXPECT_EQ(RunPython(QStringLiteral("import sys, openpyxl; print(openpyxl.load_workbook(sys.argv[1])['Sheet1']['N5'].value)"),
                        {path})
                  .trimmed(),
              QStringLiteral("status"));
}

TEST_F(WorkbookPatcherTest, FailuresLeaveTheFileAsItWas) {
    const QByteArray original = fileBytes(path_);
    // Read-only for everyone, so opening the file for writing fails. The save must then throw
    // CannotOpen and leave the bytes as they were.
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    WorkbookPatcher readOnly(path_, QStringLiteral("Register"));
    readOnly.setText(4, 29, QStringLiteral("status"));
    try {
        readOnly.save();
        ADD_FAILURE() << "a read-only file was written";
    } catch (const WorkbookError& e) {
        EXPECT_EQ(e.kind(), WorkbookError::Kind::CannotOpen);
    }
    EXPECT_EQ(fileBytes(path_), original);
    // Owner write is given back so that the next save can open the file.
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);

    // A sheet name the workbook lacks makes the save throw. Afterwards the folder must hold only
    // the workbook, so no temporary file survives.
    WorkbookPatcher noSheet(path_, QStringLiteral("Missing"));
    noSheet.setText(1, 1, QStringLiteral("x"));
    EXPECT_THROW(noSheet.save(), WorkbookError);
    EXPECT_EQ(fileBytes(path_), original);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left";
}

TEST_F(WorkbookPatcherTest, PartsFailingTheirChecksumAreNeverRewritten) {
    // The status sheet itself, or a part that would be copied as it is: either would be written
    // with a fresh checksum, and its damage could no longer be seen.
    const char* parts[] = {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml", "docProps/app.xml"};
    // Each pass rebuilds the same damaged.xlsx with one part's CRC flipped. It then expects a
    // Damaged error naming that part, and bytes left as they were.
    for (const char* part : parts) {
        SCOPED_TRACE(part);
        const QString damaged = dir_.filePath(QStringLiteral("damaged.xlsx"));
        // Designated initialisers leave content null, so the part keeps its own bytes and is
        // deflated.
        RepackWorkbook(path_, damaged, {.part = QString::fromLatin1(part), .damage = QStringLiteral("crc")});
        const QByteArray original = fileBytes(damaged);
        WorkbookPatcher patcher(damaged, QStringLiteral("Register"));
        patcher.setText(4, 29, QStringLiteral("0001/2013-14 - Imported Successfully"));
        try {
            patcher.save();
            ADD_FAILURE() << "a damaged workbook was rewritten";
        } catch (const WorkbookError& e) {
            EXPECT_EQ(e.kind(), WorkbookError::Kind::Damaged);
            EXPECT_TRUE(e.message().contains(QStringLiteral("checksum error in ") + QString::fromLatin1(part)))
                << e.message().toStdString();
        }
        EXPECT_EQ(fileBytes(damaged), original);
    }
}

// Saves the workbook in a child process that is killed while libzip writes its temporary: the
// file-size limit stops the first write past a few bytes with SIGXFSZ. Returns the names of the
// files it left beside the workbook.
QStringList leftoversOfAKilledSave(const QString& path) {
    const QDir folder = QFileInfo(path).absoluteDir();
    const QStringList before = folder.entryList(QDir::Files | QDir::Hidden);
    // In the child, a 64-byte limit on file size, soft and hard, makes the first write past it
    // raise SIGXFSZ, whose default action ends the process. If the save throws or returns instead,
    // the child exits 0 and the parent's check fails.
    const pid_t child = fork();
    if (child == 0) {
        const rlimit limit{64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            WorkbookPatcher patcher(path, QStringLiteral("Register"));
            patcher.setText(4, 29, QStringLiteral("never saved"));
            patcher.save();
        } catch (...) {
        }
        // _exit skips the atexit handlers and static destructors that the forked copy inherits
        // from the parent.
        _exit(0);
    }
    int status = 0;
    // A failed fork or wait fails the test and gives back no names.
    if (child < 0 || waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "no child process";
        return {};
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the save was not killed: " << status;
    QStringList left;
    // Only names absent before the save count. Sorting puts a placeholder before the temporary
    // whose name extends it.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        if (!before.contains(name)) left << name;
    left.sort();
    return left;
}

TEST_F(WorkbookPatcherTest, NewFilesLeftByAKilledSaveAreRemoved) {
    // Files of the user's: today's look-alikes and the save's own names of other workbooks.
    const QStringList kept = {QStringLiteral(".register.xlsx.Notes1"), QStringLiteral(".register.xlsx.aB3xYz"),
                              QStringLiteral(".register.xlsx.aB3xYz.Q1w2E3"), QStringLiteral(".register.xlsx.bak"),
                              QStringLiteral("register.xlsx.aB3xYz"), QStringLiteral(".tarneva-save.register.xlsx.bak"),
                              QStringLiteral(".tarneva-save.other.xlsx.aB3xYz"), QStringLiteral("tarneva-save.register.xlsx.aB3xYz")};
    for (const QString& name : kept) {
        QFile f(dir_.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the user's");
    }
    // A real kill leaves the placeholder and libzip's temporary beside it, both under the save's
    // own name.
    const QStringList left = leftoversOfAKilledSave(path_);
    // After sorting, the placeholder comes first: the save's hidden prefix, the workbook name and
    // six letters or digits. libzip's temporary is that name plus a dot and six more characters.
    ASSERT_EQ(left.size(), 2) << left.join(u' ').toStdString();
    const QRegularExpression placeholder(QStringLiteral("^\\.tarneva-save\\.register\\.xlsx\\.[A-Za-z0-9]{6}$"));
    EXPECT_TRUE(placeholder.match(left[0]).hasMatch()) << left[0].toStdString();
    EXPECT_TRUE(left[1].startsWith(left[0] + u'.') && left[1].size() == left[0].size() + 7) << left[1].toStdString();
    // One more pair as an earlier kill left it.
    for (const QString& name : {QStringLiteral(".tarneva-save.register.xlsx.000000"),
                                QStringLiteral(".tarneva-save.register.xlsx.000000.zZ9yY8")}) {
        QFile f(dir_.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PK half a workbook");
    }

    // A successful save must remove both leftover pairs, while every kept file keeps its name and
    // its bytes.
    WorkbookPatcher patcher(path_, QStringLiteral("Register"));
    patcher.setText(4, 29, QStringLiteral("status"));
    patcher.save();
    QStringList expected = kept;
    expected << QStringLiteral("register.xlsx");
    expected.sort();
    QStringList actual = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
    actual.sort();
    // The sorted listing must equal the kept files plus the workbook exactly, with nothing extra.
    EXPECT_EQ(actual.join(u' ').toStdString(), expected.join(u' ').toStdString());
    for (const QString& name : kept) EXPECT_EQ(fileBytes(dir_.filePath(name)), QByteArray("the user's")) << name.toStdString();
    EXPECT_EQ(Workbook(path_).sheet(0).text(4, 29), QStringLiteral("status"));
}

}  // namespace
