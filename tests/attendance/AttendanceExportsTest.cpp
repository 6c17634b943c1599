// The exports of the daily attendance window: the absentee list and the attendance book, read
// back with Python's csv module (fields, quotes, line ends, Latin-1 bytes); their file names; a
// file that cannot be written; and the window's Absentee List command through the shell seam.
#include "AttendanceFixture.h"

#include "attendance/AttendanceExports.h"
#include "attendance/frmAttend.h"
#include "common/ShellOpen.h"
#include "platform/db/Database.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

using attendance_test::AttendanceTest;

// The rows of a CSV file as Python's csv module reads them (Latin-1, newline='').
QList<QStringList> csvRows(const QString& path) {
    // Reads the file with Python's csv module, in Latin-1 with newline='', and turns the JSON
    // output back into string lists. Quoting, embedded commas and CRLF endings are thus judged by
    // a reader outside the code under test. A failed run, or one that takes over 30 seconds, fails
    // the test with Python's error text.
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='latin-1') as f:\n"
                                 "    print(json.dumps(list(csv.reader(f))))\n"),
                  path});
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QList<QStringList> rows;
    // Output that is not a JSON array gives no rows, which the callers' comparisons then catch.
    for (const QJsonValue& row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList fields;
        for (const QJsonValue& field : row.toArray()) fields << field.toString();
        rows << fields;
    }
    return rows;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened fails the test but still returns an empty array.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

class ExportsTest : public AttendanceTest {
protected:
    // Each test gets its own temporary output folder, removed with the fixture; SetUp stops the
    // test if the folder could not be made.
    void SetUp() override {
        AttendanceTest::SetUp();
        ASSERT_TRUE(out_.isValid());
    }
    QString folder() const { return out_.path(); }

    // A lesson of 1-A Science on the day and period, with the students' marks (sid, att).
    qint64 lesson(const char* day, int period, const char* code, const std::vector<std::pair<int, int>>& marks,
                  const char* cls = "1-A") {
        // Adds one register row for year 2016-17, core 3 and the given class, date, period and
        // subject, then one detail row per student keyed by the new row's id. As the book test
        // shows, an att of 1 counts as attended and 0 as absent.
        db().exec(QStringLiteral("INSERT INTO attreg (accyear, core, cclass, cdate, cperiod, subcode) "
                                 "VALUES ('2016-17', 3, ?, ?, ?, ?)"),
                  {QString::fromLatin1(cls), QString::fromLatin1(day), period, QString::fromLatin1(code)});
        const qint64 id = db().lastInsertId();
        for (const auto& [sid, att] : marks)
            db().exec(QStringLiteral("INSERT INTO attdet (daid, studentid, att) VALUES (?, ?, ?)"), {id, sid, att});
        return id;
    }

    QTemporaryDir out_;
};

TEST_F(ExportsTest, AbsenteeListHoldsTheChoiceHeadingsAndAbsenteesInOrder) {
    const QString path = attendance::WriteAbsenteeList(
        folder(), QStringLiteral("Science"), QStringLiteral("1-A"), QStringLiteral("01, English"),
        {{QStringLiteral("3"), QStringLiteral("CHANDAN \"CHANDU\""), QStringLiteral("9845000013,9845000099")},
         {QStringLiteral("7"), QString::fromUtf8("REN\xc3\x89"), QStringLiteral("-")}});
    // The file name is AB_ followed by course, class and the subject text before its comma, so
    // "01, English" gives 01.
    EXPECT_EQ(path, folder() + QStringLiteral("/AB_Science_1-A_01.csv"));
    const QList<QStringList> expected{
        {QStringLiteral("Science"), QStringLiteral("1-A"), QStringLiteral("01, English")},
        {QStringLiteral("Roll No"), QStringLiteral("Name"), QStringLiteral("Mobile")},
        {QStringLiteral("3"), QStringLiteral("CHANDAN \"CHANDU\""), QStringLiteral("9845000013,9845000099")},
        {QStringLiteral("7"), QString::fromUtf8("REN\xc3\x89"), QStringLiteral("-")},
    };
    EXPECT_EQ(csvRows(path), expected);
    const QByteArray bytes = fileBytes(path);
    // Every field is quoted, with inner quotes escaped so Python reads them back, and each row
    // ends in CRLF. The four CRLFs match the four line feeds, so there is no bare line feed.
    EXPECT_TRUE(bytes.startsWith("\"Science\",\"1-A\",\"01, English\"\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains(",\"REN\xc9\",\"-\"\r\n"));  // Latin-1, one byte
    EXPECT_EQ(bytes.count("\r\n"), 4);
    EXPECT_EQ(bytes.count('\n'), 4);

    // A second export replaces the file: every student present leaves the two heading lines.
    attendance::WriteAbsenteeList(folder(), QStringLiteral("Science"), QStringLiteral("1-A"),
                                  QStringLiteral("01, English"), {});
    EXPECT_EQ(csvRows(path).size(), 2);
}

TEST_F(ExportsTest, FileNamePartsLoseSeparatorsControlsAndALeadingDot) {
    const struct {
        const char* text;
        const char* safe;
    } cases[] = {
        {"Sci/Arts", "Sci_Arts"}, {".1-A", "_1-A"}, {"..", "_."}, {"a\\b", "a_b"},
        {"First Year", "First Year"}, {"1.A", "1.A"}, {"a\tb", "a_b"}, {"", ""},
    };
    // Slashes, backslashes and tabs become underscores, and only a leading dot is replaced, so
    // ".." becomes "_." while "1.A" and spaces stay; empty text stays empty.
    for (const auto& c : cases)
        EXPECT_EQ(attendance::SafeNamePart(QString::fromLatin1(c.text)), QString::fromLatin1(c.safe)) << c.text;
    const QString path = attendance::WriteAbsenteeList(folder(), QStringLiteral("First/Year"), QStringLiteral(".1 A"),
                                                       QStringLiteral("01, English"), {});
    // Each part is cleaned on its own: "First/Year" gives First_Year and ".1 A" gives _1 A, hence
    // the double underscore after the separator.
    EXPECT_EQ(path, folder() + QStringLiteral("/AB_First_Year__1 A_01.csv"));
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(ExportsTest, AFileThatCannotBeWrittenIsNamedInTheError) {
    // A folder in the file's place cannot be opened for writing, even by the superuser.
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("AB_Science_1-A_01.csv")));
    // WriteAbsenteeList throws ExportError rather than returning, and the message must name the
    // file that could not be written.
    try {
        attendance::WriteAbsenteeList(folder(), QStringLiteral("Science"), QStringLiteral("1-A"),
                                      QStringLiteral("01, English"), {});
        FAIL() << "written";
    } catch (const attendance::ExportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("AB_Science_1-A_01.csv"))) << e.message().toStdString();
    }
}

TEST_F(ExportsTest, AttendanceBookCountsAttendedLessonsAndLeavesMissingMarksEmpty) {
    // Out of order on purpose: the book is in date and period order.
    lesson("2016-06-03", 1, "01", {{11, 1}, {12, 1}, {13, 0}});
    lesson("2016-06-01", 2, "01", {{11, 0}, {12, 1}, {13, 0}});
    lesson("2016-06-01", 1, "01", {{11, 1}, {13, 0}});  // BHAVYA has no mark yet
    lesson("2016-06-04", 1, "01", {{11, 1}, {12, 0}, {13, 0}});
    lesson("2016-06-02", 1, "02", {{11, 0}, {12, 0}});             // another subject
    lesson("2016-06-02", 1, "01", {{14, 0}}, "1-B");              // another class
    attendance::BookChoice choice{QStringLiteral("2016-17"), 3, QStringLiteral("1-A"), QStringLiteral("01, English"),
                                  true};
    const std::optional<QString> path = attendance::WriteAttendanceBook(db(), folder(), choice);
    ASSERT_TRUE(path.has_value());
    // The book is named after the class and the subject text after its comma, with the leading
    // space kept.
    EXPECT_EQ(*path, folder() + QStringLiteral("/AttBook_1-A_ English.csv"));
    // A cell is A for an absence, empty for no mark, and otherwise the running count of lessons
    // attended. ANAND attends, misses, attends, attends, giving 1, A, 2, 3; BHAVYA has no mark,
    // then 1, 2, A.
    const QList<QStringList> expected{
        {"Roll No", "Name", "01-06-2016", "01-06-2016", "03-06-2016", "04-06-2016"},
        {"1", "ANAND", "1", "A", "2", "3"},
        {"2", "BHAVYA", "", "1", "2", "A"},
        {"3", "CHANDAN", "A", "A", "A", "A"},
    };
    EXPECT_EQ(csvRows(*path), expected);
    EXPECT_TRUE(fileBytes(*path).endsWith("\"3\",\"CHANDAN\",\"A\",\"A\",\"A\",\"A\"\r\n"));
}

// Texts a spreadsheet would evaluate on opening, and what the exports write of them.
const std::pair<QString, QString> kFormulaTexts[] = {
    {QStringLiteral("=HYPERLINK(\"http://x.example/\",\"Click\")"), QStringLiteral("'=HYPERLINK(\"http://x.example/\",\"Click\")")},
    {QStringLiteral("=cmd|' /C calc'!A0"), QStringLiteral("'=cmd|' /C calc'!A0")},
    {QStringLiteral("@SUM(1,1)"), QStringLiteral("'@SUM(1,1)")},
    {QStringLiteral("-2+3+cmd|' /C calc'!A0"), QStringLiteral("'-2+3+cmd|' /C calc'!A0")},
    {QStringLiteral("\t+SUM(1,1)"), QStringLiteral("'\t+SUM(1,1)")},
    // Numbers and a lone "-" are no formulas.
    {QStringLiteral("-"), QStringLiteral("-")},
    {QStringLiteral("+919845000011"), QStringLiteral("+919845000011")},
    {QStringLiteral("-5"), QStringLiteral("-5")},
};

// Any field of either export that would start a formula gets a leading apostrophe, the course
// heading included. Plain numbers, phone numbers with +, and a lone - stay as they are.
TEST_F(ExportsTest, TextsThatSpreadsheetsWouldEvaluateAreWrittenAsTexts) {
    std::vector<attendance::AbsenteeRow> absentees;
    QList<QStringList> expected{{QStringLiteral("'=Science"), QStringLiteral("1-A"), QStringLiteral("01, English")},
                                {QStringLiteral("Roll No"), QStringLiteral("Name"), QStringLiteral("Mobile")}};
    int roll = 0;
    for (const auto& [text, written] : kFormulaTexts) {
        // Each text serves as both the name and the mobile of one absentee, so both columns are
        // checked.
        absentees.push_back({QString::number(++roll), text, text});
        expected << QStringList{QString::number(roll), written, written};
    }
    const QString list = attendance::WriteAbsenteeList(folder(), QStringLiteral("=Science"), QStringLiteral("1-A"),
                                                       QStringLiteral("01, English"), absentees);
    EXPECT_EQ(csvRows(list), expected);

    // The attendance book: the names from the register.
    lesson("2016-06-01", 1, "01", {{11, 1}, {12, 0}, {13, 1}});
    // The book takes its names from the Students table, so two of the texts go there and must come
    // out prefixed; attendance 1, 0, 1 gives 1, A, 1.
    const auto& [first, firstWritten] = kFormulaTexts[1];
    const auto& [second, secondWritten] = kFormulaTexts[2];
    db().exec(QStringLiteral("UPDATE Students SET Name=? WHERE sid=11"), {first});
    db().exec(QStringLiteral("UPDATE Students SET Name=? WHERE sid=12"), {second});
    attendance::BookChoice choice{QStringLiteral("2016-17"), 3, QStringLiteral("1-A"), QStringLiteral("01, English"),
                                  true};
    const std::optional<QString> book = attendance::WriteAttendanceBook(db(), folder(), choice);
    ASSERT_TRUE(book.has_value());
    const QList<QStringList> rows = csvRows(*book);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1], (QStringList{"1", firstWritten, "1"}));
    EXPECT_EQ(rows[2], (QStringList{"2", secondWritten, "A"}));
    EXPECT_EQ(rows[3], (QStringList{"3", "CHANDAN", "1"}));
}

TEST_F(ExportsTest, AttendanceBookWithoutLessonsWritesNothing) {
    lesson("2016-06-01", 1, "02", {{11, 1}});
    attendance::BookChoice choice{QStringLiteral("2016-17"), 3, QStringLiteral("1-A"), QStringLiteral("01, English"),
                                  true};
    // The only lesson is of subject 02, so there is nothing to write: no path is returned and the
    // folder stays empty.
    EXPECT_FALSE(attendance::WriteAttendanceBook(db(), folder(), choice).has_value());
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty());
}

// The window's command writes into the documents folder of the user and opens the file there.
class AbsenteeWindowTest : public ExportsTest {
protected:
    // HOME is moved into the output folder so the documents location can resolve inside it, and
    // the shell opener is replaced by one that records each request. TearDown deletes the window
    // before restoring the opener and HOME.
    void SetUp() override {
        ExportsTest::SetUp();
        savedHome_ = qgetenv("HOME");
        qputenv("HOME", folder().toUtf8());
        setShellOpener([this](const ShellRequest& r) {
            opened_.push_back(r);
            return 42;
        });
    }
    void TearDown() override {
        delete window_;
        setShellOpener({});
        qputenv("HOME", savedHome_);
        ExportsTest::TearDown();
    }
    QByteArray savedHome_;
    std::vector<ShellRequest> opened_;
    QWidget* window_ = nullptr;
};

TEST_F(AbsenteeWindowTest, AbsenteeListOfTheTicksOnScreenOpensThroughTheShell) {
    window_ = MakeAttendWindow(app_, nullptr);
    ASSERT_NE(window_, nullptr);
    window_->show();
    // Picks an entry by its shown text; a missing text makes findText return -1, which clears the
    // choice.
    auto choose = [this](const char* name, const QString& text) {
        auto* box = namedChild<QComboBox>(window_, name);
        box->setCurrentIndex(box->findText(text));
    };
    choose("lstCourse", QStringLiteral("Science"));
    choose("lstClass", QStringLiteral("1-A"));
    choose("lstPeriod", QStringLiteral("1"));
    choose("lstSubjects", QStringLiteral("01, English"));
    auto* roll = namedChild<QTreeWidget>(window_, "lstAtt");
    ASSERT_EQ(roll->topLevelItemCount(), 3);
    // Only the second of the three students is ticked, and the list holds the unticked ones, rolls
    // 1 and 3.
    for (int n = 0; n < 3; ++n) roll->topLevelItem(n)->setCheckState(0, n == 1 ? Qt::Checked : Qt::Unchecked);
    auto* button = namedChild<QPushButton>(window_, "cmdAbsentee");
    ASSERT_TRUE(button->isEnabled());
    EXPECT_FALSE(namedChild<QPushButton>(window_, "cmdAttBook")->isEnabled());
    button->click();

    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = documents + QStringLiteral("/AB_Science_1-A_01.csv");
    ASSERT_EQ(opened_.size(), 1u);
    // Canonical paths are compared because the documents path and the path handed to the shell may
    // differ in form.
    EXPECT_EQ(QFileInfo(opened_[0].file).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
    EXPECT_EQ(opened_[0].verb, QStringLiteral("open"));
    const QList<QStringList> expected{
        {"Science", "1-A", "01, English"},
        {"Roll No", "Name", "Mobile"},
        {"1", "ANAND", "9845000011"},
        {"3", "CHANDAN", "9845000013"},
    };
    EXPECT_EQ(csvRows(path), expected);
}

}  // namespace
