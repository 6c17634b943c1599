// The lists the examination, attendance and fee windows print from the report work tables and
// the receipts, laid out with values as long as the program stores them: every name and register
// number whole in its box (a long one wraps within a growing row) and no two texts overlapping.
#include "ColumnRoom.h"

#include "fees/FeeReceipts.h"
#include "shell/DatabaseUpgrade.h"

using namespace column_room;

namespace {

class WorkTableRoomTest : public ColumnRoomTest {
protected:
    void SetUp() override {
        ColumnRoomTest::SetUp();
        installAttendanceStatement();
    }
};

// The result sheets, English and Kannada, of every number of practical columns: the name and the
// register number of the longest values whole, the column rules down to the bottom of a grown row.
TEST_F(WorkTableRoomTest, ResultSheetsShowTheLongestNamesAndRegisterNumbersWhole) {
    for (const auto& [file, english] : resultSheets()) {
        SCOPED_TRACE(file.toStdString());
        emptyWorkTables();
        insertHeader(QStringLiteral("tmprp3"), QStringLiteral("Result Sheet - Annual Examination (2012-13)"));
        const QString name = english ? kStudentName : kKannadaName;
        insertStudent(1, name, kFatherName);
        insertStudent(2, QStringLiteral("ANAND"), QStringLiteral("KUMAR"));
        const report::PageModel pages = layOut(file);
        expectWholeTexts(pages, {name, kRegisterNumber});
        expectNone(shortRules(pages, QStringLiteral("D")));
    }
}

// The marks lists (exam-wise with practicals apart and added in, subject-wise) and the attendance
// lists of all subjects, of one subject, and the monthly statement.
TEST_F(WorkTableRoomTest, MarksAndAttendanceListsShowTheLongestNamesWhole) {
    for (const WorkTableList& l : marksAndAttendanceLists()) {
        SCOPED_TRACE((l.file + u' ' + l.title).toStdString());
        emptyWorkTables();
        insertHeader(QStringLiteral("tmprp2"), l.title);
        const QString name = l.kannada ? kKannadaName : kStudentName;
        insertStudent(1, name, kFatherName);
        insertStudent(2, QStringLiteral("ANAND"), QStringLiteral("KUMAR"));
        const report::PageModel pages = layOut(l.file, l.path);
        expectWholeTexts(pages, {name});
        expectNone(shortRules(pages, l.rows));
    }
}

// The progress reports, one page a student: name, register number, father and mother whole.
TEST_F(WorkTableRoomTest, ProgressReportsShowTheLongestValuesWhole) {
    for (const char* file : {"Progresse.rpt", "Progressep.rpt", "Progress.rpt", "Progressp.rpt"}) {
        SCOPED_TRACE(file);
        const bool english = QString::fromLatin1(file).startsWith(QStringLiteral("Progresse"));
        emptyWorkTables();
        insert(QStringLiteral("tmprp2"), QStringList{"RF", "T1", "T2", "T3", "T5", "SL10"} + numbered("M", 1, 8),
               QVariantList{1, QStringLiteral("Government PU College, Tarikere"), QStringLiteral("B H Road"),
                            QStringLiteral("Annual Examination (2012-13)"), QStringLiteral("Science"), QStringLiteral("Tarikere")} +
                   repeated(QStringLiteral("100"), 8));
        const QString name = english ? kStudentName : kKannadaName;
        insert(QStringLiteral("tmprp3"),
               QStringList{"RF", "T1", "T2", "SL2", "SL3", "T3", "T4", "T5", "SL1"} + numbered("SL", 11, 16) + numbered("M", 1, 8) +
                   numbered("F", 1, 6),
               QVariantList{1, name, kRegisterNumber, name, name, QStringLiteral("Pass"), QStringLiteral("I Class"),
                            QStringLiteral("65.8 %"), QStringLiteral("Three Hundred Ninety Five")} +
                   repeated(QStringLiteral("Mathematics"), 6) + repeated(QStringLiteral("100"), 8) + repeated(QStringLiteral("P"), 6));
        expectWholeTexts(layOut(QString::fromLatin1(file)), {name, kRegisterNumber});
    }
}

// The fee statements print the payer's first line; the receipt prints the whole block.
TEST_F(WorkTableRoomTest, FeeListsAndTheReceiptShowTheLongestNamesWhole) {
    UpgradeDatabase(*app_.gCn);
    const QString payer = fees::PayerBlock(1, kStudentName, kFatherName, 3, QStringLiteral("1-A"));
    insert(QStringLiteral("feereciept"),
           {"studentid", "feecode", "recieptno", "recieptdate", "recieptlabel", "amount", "remarks", "accyear", "status"},
           {1, 1, 1, QStringLiteral("2012-06-02 10:30:00"), payer, 1600, QStringLiteral("By cash"), QStringLiteral("2012-13"), 2});
    const QString firstLine = QStringLiteral("Mr. ") + kStudentName;
    for (const char* file : {"feestatement.rpt", "feepayment.rpt"}) {
        SCOPED_TRACE(file);
        expectWholeTexts(layOut(QString::fromLatin1(file)), {firstLine});
    }
    SCOPED_TRACE("receipt");
    auto w = window();
    w->FeeReceipt(QStringLiteral("1"));
    expectWholeTexts(w->pages(), {firstLine, QStringLiteral("S/o ") + kFatherName});
}

}  // namespace
