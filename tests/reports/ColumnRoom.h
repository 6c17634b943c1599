#pragma once
// The room of the lists, registers and per-student pages: the longest values the admission
// window and the imports store, and typical ones, and the checks their laid-out pages must pass.

#include "CollegeFixture.h"
#include "TextRoom.h"

#include "admission/SelectionList.h"
#include "reports/ReportOpening.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace column_room {

// As long as the program lets them be.
inline const QString kAdmissionNumber = QStringLiteral("0001/2026-27/SCIENCE-PCMB");                     // 25
inline const QString kStudentName = QStringLiteral("MOHAMMED ABDUL RAHEEM KHAN SYED NIZAMUDDIN QURESHI");  // 50
inline const QString kFatherName = QStringLiteral("VENKATASUBRAMANYA ANANTHAPADMANABHA KRISHNA MURTHY");   // 50
inline const QString kRegisterNumber = QStringLiteral("201298765432");                                    // 12 digits
inline const QString kSslcNumber = QStringLiteral("202512345678");                                        // 12
inline const QString kAddress = QStringLiteral("House No. 1234, 15th Cross, Temple Street\r\nGandhi Nagar, Near Bus Stand\r\n"
                                               "Sidlaghatta Taluk, Chikkaballapura - 562105");
// A Kannada name of 50 characters in the Kannada font's 8-bit text.
inline const QString kKannadaName = QString::fromLatin1(
    "\xAE\xD0\xA5\xC4\xE6\xC2 \xB8\xA5\xC3\xB8\xAA\xC0\xA5\xC4 \xAE\xBE\xA3\xB8\xC0\xA5\xC4\xE6 "
    "\xA1\xB8\xC0\xA3\xC2\xB9\xAE\xC0 \xB8\xA5\xBE\xA5\xC0\xA5\xC4\xE6\xC2\xB8\xAA\xC0\xA5\xC4\xE6");

// Typical values: names of up to 30 characters, admission numbers of 12 ("0001/2026-27"), and the
// course and combination texts of the college's own courses (the longest the commerce one).
inline const QString kTypicalName = QStringLiteral("HANUMANTHARAYAPPA MUNISWAMAPPA");   // 30
inline const QString kTypicalFather = QStringLiteral("MUNIVENKATAPPA HANUMANTHAPPA K");  // 30
inline const QString kScienceTitles = QStringLiteral("Physics,Chemistry,Mathematics,Biology");
inline const QString kArtsTitles = QStringLiteral("History,Economics,Political Science,Sociology");
inline const QString kCommerceTitles = QStringLiteral("Economics,Business Studies,Accountancy,Basic Mathematics");

// The texts of every page, one after the other.
inline QString allTexts(const report::PageModel& pages) {
    QString all;
    for (int p = 0; p < pages.pageCount(); ++p) all += pages.texts(p).join(u'\n') + u'\n';
    return all;
}

// Items that reach past the edge of their page.
inline QStringList offThePage(const report::PageModel& pages) {
    QStringList found;
    for (int p = 0; p < pages.pageCount(); ++p)
        for (const report::PageItem& i : pages.pages[p].items) {
            const QRectF r = i.rect.normalized();
            if (r.left() < -0.05 || r.top() < -0.05 || r.right() > pages.pageSize.width() + 0.05 ||
                r.bottom() > pages.pageSize.height() + 0.05)
                found << QStringLiteral("page %1 %2.%3 runs off the page").arg(p + 1).arg(i.section, i.object);
        }
    return found;
}

// Expects nothing found.
inline void expectNone(const QStringList& found) { EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString(); }

// Every value printed, every text whole in its box at 96, 300 and 600 dpi, no two texts
// overlapping and nothing off the page.
inline void expectWholeTexts(const report::PageModel& pages, const QStringList& values) {
    ASSERT_GT(pages.pageCount(), 0);
    const QString all = allTexts(pages);
    for (const QString& v : values) EXPECT_TRUE(all.contains(v)) << "not printed: " << v.toStdString();
    expectNone(text_room::faults(pages) + offThePage(pages));
}

// The items of each instance of the section on the page, in the order laid out: an instance
// ends where one of its objects comes again.
inline QVector<QVector<const report::PageItem*>> instances(const report::Page& page, const QString& section) {
    QVector<QVector<const report::PageItem*>> found;
    QStringList names;
    for (const report::PageItem& i : page.items) {
        if (i.section != section) continue;
        if (found.isEmpty() || names.contains(i.object)) {
            found.append(QVector<const report::PageItem*>());
            names.clear();
        }
        found.last().append(&i);
        names << i.object;
    }
    return found;
}

// The vertical rules of the section that start at the top of their row and end above its bottom
// (the lowest item of the row).
inline QStringList shortRules(const report::PageModel& pages, const QString& section) {
    QStringList found;
    for (int p = 0; p < pages.pageCount(); ++p)
        for (const auto& row : instances(pages.pages[p], section)) {
            double top = 1e9, bottom = 0;
            for (const report::PageItem* i : row) {
                top = std::min(top, i->rect.normalized().top());
                bottom = std::max(bottom, i->rect.normalized().bottom());
            }
            for (const report::PageItem* i : row) {
                const QRectF r = i->rect.normalized();
                if (i->kind == report::PageItem::Kind::Line && r.width() == 0 && r.top() <= top + 0.05 && r.bottom() < bottom - 0.05)
                    found << QStringLiteral("page %1 %2.%3 ends at %4 mm, its row at %5 mm")
                                 .arg(p + 1).arg(section, i->object).arg(r.bottom(), 0, 'f', 1).arg(bottom, 0, 'f', 1);
            }
        }
    return found;
}

// The distance, in millimetres, from one line of the text to the next on a device of the resolution.
inline double lineSpacing(const report::PageItem& item, double dpi) {
    const QImage device = report::MeasuringDevice(dpi);
    return QFontMetricsF(text_room::fontOf(item), &device).lineSpacing() * 25.4 / dpi;
}

// The lines a text takes as a device of the resolution draws it in its box.
inline int textLines(const report::PageItem& item, double dpi) {
    return std::max(1, static_cast<int>(std::lround(text_room::textSize(item, dpi).height() / lineSpacing(item, dpi))));
}

// The rows of the section whose texts take more than two lines on the screen (96 dpi) or on
// paper (300 and 600 dpi), all texts of the row counted: a text that starts on the row's second
// line adds its lines to that one.
inline QStringList rowsOverTwoLines(const report::PageModel& pages, const QString& section) {
    QStringList found;
    for (int p = 0; p < pages.pageCount(); ++p)
        for (const auto& row : instances(pages.pages[p], section)) {
            QVector<const report::PageItem*> texts;
            double top = 1e9;
            for (const report::PageItem* i : row)
                if (i->kind == report::PageItem::Kind::Text && !i->text.trimmed().isEmpty()) {
                    texts << i;
                    top = std::min(top, i->rect.top());
                }
            for (const double dpi : text_room::kDpis) {
                int lines = 0;
                for (const report::PageItem* t : texts) {
                    const int firstLine = static_cast<int>(std::lround((t->rect.top() - top) / lineSpacing(*t, dpi)));
                    lines = std::max(lines, firstLine + textLines(*t, dpi));
                }
                if (lines > 2)
                    found << QStringLiteral("page %1 %2: the row of \"%3\" takes %4 lines at %5 dpi")
                                 .arg(p + 1).arg(section, texts.value(0) ? texts[0]->text : QString()).arg(lines).arg(dpi);
            }
        }
    return found;
}

// Where every item of the pages stands; texts may differ.
inline QStringList geometry(const report::PageModel& pages) {
    QStringList found;
    for (int p = 0; p < pages.pageCount(); ++p)
        for (const report::PageItem& i : pages.pages[p].items)
            found << QStringLiteral("page %1 %2.%3 %4,%5 %6x%7")
                         .arg(p + 1).arg(i.section, i.object)
                         .arg(i.rect.x(), 0, 'f', 2).arg(i.rect.y(), 0, 'f', 2).arg(i.rect.width(), 0, 'f', 2).arg(i.rect.height(), 0, 'f', 2);
    return found;
}

// Expects every item of the pages where it stands in the reference pages: what moved, what is
// there and not in the reference, and what is missing.
inline void expectSameGeometry(const report::PageModel& pages, const report::PageModel& reference) {
    const QStringList here = geometry(pages), there = geometry(reference);
    QStringList moved;
    for (const QString& g : here)
        if (!there.contains(g)) moved << QStringLiteral("now ") + g;
    for (const QString& g : there)
        if (!here.contains(g)) moved << QStringLiteral("was ") + g;
    expectNone(moved);
}

inline const QString kArtsSubjects = QStringLiteral("Political Science,Hindustani Music,Optional Kannada,Karnataka Music");
inline const QString kCommerceSubjects = QStringLiteral("Business Studies,Accountancy,Basic Mathematics,Computer Science");
// The lists print the subjects of a combination apart, so that lines break between them.
inline QString spaced(const QString& subjects) { return QString(subjects).replace(u',', QStringLiteral(", ")); }

// The sample college with the report windows' ways of opening a template.
class RoomTest : public college_test::CollegeTest {
protected:
    ReportOpening opening() { return {app_, folders_.programFolder(), QStringLiteral("Nudi 01 e")}; }

    // A template over the work tables as they stand, with its printer defaults and the
    // parameters every window sets.
    report::PageModel layOut(const QString& file, const QString& path = QString()) {
        ReportOpening o = opening();
        o.openTemplate(file, path);
        o.applyPrinterDefaults(file);
        o.setParameter(QStringLiteral("cod"), app_.gCollegeCode);
        o.setParameter(QStringLiteral("college"), app_.gCollegeName);
        o.setParameter(QStringLiteral("accyear"), app_.gAcademicYear);
        return o.layout();
    }

    // Adds a row to a table: column names (the test's own) and their values.
    void insert(const QString& table, const QStringList& columns, const QVariantList& values) {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
        app_.gCn->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u',')),
                       values);
    }

    // The result sheets of every number of practical columns, each with whether it is the English
    // one ("rslte") or the Kannada one ("rslt").
    static QVector<QPair<QString, bool>> resultSheets() {
        QVector<QPair<QString, bool>> sheets;
        for (int practicals = 0; practicals <= 4; ++practicals)
            for (const bool english : {true, false})
                sheets.append({QStringLiteral("rslt%1%2.rpt").arg(english ? QStringLiteral("e") : QString()).arg(practicals), english});
        return sheets;
    }

    // The marks lists (exam-wise with practicals apart and added in, subject-wise) and the
    // attendance lists of all subjects, of one subject, and the monthly statement: each with the
    // title of its header row, whether it prints the name in the Kannada font, and the section of
    // its student rows. The monthly statement wants installAttendanceStatement().
    struct WorkTableList {
        QString file;
        QString path;
        QString title;
        bool kannada = false;
        QString rows;
    };
    static QVector<WorkTableList> marksAndAttendanceLists() {
        return {{QStringLiteral("mr.rpt"), {}, QStringLiteral("Annual Examination"), false, QStringLiteral("D")},
                {QStringLiteral("mat.rpt"), {}, QStringLiteral("Annual Examination"), false, QStringLiteral("D")},
                {QStringLiteral("at.rpt"), {}, QStringLiteral("Annual Examination"), false, QStringLiteral("D")},
                {QStringLiteral("at.rpt"), {}, QStringLiteral("Attendance Report - July, 2016"), false, QStringLiteral("DA")},
                {QStringLiteral("at0.rpt"), {}, QStringLiteral("Attendance Shortage (Below 75%) - July, 2016"), false,
                 QStringLiteral("D")},
                {QStringLiteral("maa.rpt"), QStringLiteral("Reports/maa.rpt"), QStringLiteral("Attendance Statement"), true,
                 QStringLiteral("D")}};
    }

    void emptyWorkTables() {
        for (const char* table : {"tmprp1", "tmprp2", "tmprp3"})
            app_.gCn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }

    // The columns name1..nameN, and a value n times.
    static QStringList numbered(const QString& name, int first, int last) {
        QStringList columns;
        for (int i = first; i <= last; ++i) columns << name + QString::number(i);
        return columns;
    }
    static QVariantList repeated(const QVariant& value, int n) {
        QVariantList values;
        for (int i = 0; i < n; ++i) values << value;
        return values;
    }

    // The header row of a marks list, result sheet or attendance list: college, address, title,
    // class, heads SL1..SL14 and maxima M1..M13.
    void insertHeader(const QString& table, const QString& title) {
        insert(table, QStringList{"RF", "T1", "T2", "T3", "T4", "T5"} + numbered("SL", 1, 14) + numbered("M", 1, 13),
               QVariantList{1, QStringLiteral("Government PU College, Tarikere"), QStringLiteral("B H Road"), title,
                            QStringLiteral("First PUC Commerce"), QStringLiteral("Annual Examination")} +
                   repeated(QStringLiteral("ACC"), 14) + repeated(QStringLiteral("100"), 13));
    }
    // A student row of tmprp1: the name (in the font the list prints it in), father and register
    // number, and marks in every column.
    void insertStudent(int no, const QString& name, const QString& father) {
        insert(QStringLiteral("tmprp1"), QStringList{"RF", "NO", "NM", "AN", "TN", "DO"} + numbered("F", 1, 16),
               QVariantList{1, no, name, father, QStringLiteral("B,General"), kRegisterNumber} +
                   repeated(QStringLiteral("100"), 16));
    }

    // The selection list of the admission year, its students selected on their marks.
    report::PageModel selectionList() {
        db::Database& db = *app_.gCn;
        db.exec(QStringLiteral("UPDATE MSSysInfo SET F24 = 0 WHERE ID = 1"));
        db.exec(QStringLiteral("UPDATE Schemes SET Intake = 5"));
        db.exec(QStringLiteral("UPDATE Students SET MO = 480, MM = 600, AdmType = 0"));
        admission::BuildSelectionList(app_);
        auto w = window();
        w->MyReport(QStringLiteral("SelectionList.rpt"), QString());
        return w->pages();
    }

    // The attendance statement's template lies in the folder "Reports" of the program folder.
    void installAttendanceStatement() {
        QDir().mkpath(folders_.programFolder() + QStringLiteral("/Reports"));
        ASSERT_TRUE(QFile::copy(testing_support::builtProgramFolder() + QStringLiteral("/Reports/maa.rpt"),
                                folders_.programFolder() + QStringLiteral("/Reports/maa.rpt")));
    }

    // The first-year class 1-A of 2012-13.
    void fillClass() {
        int roll = 0;
        for (const int sid : {1, 2, 3, 5})
            app_.gCn->exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo) VALUES ('2012-13', ?, '1-A', ?)"),
                           {sid, ++roll});
    }
};

// The sample college with the longest values: the first-year students of 2012 (1, 2, 4) with the
// longest numbers and names, the longest combinations, and the first-year class 1-A of 2012-13.
class ColumnRoomTest : public RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        db::Database& db = *app_.gCn;
        db.exec(QStringLiteral("UPDATE Schemes SET Com = ? WHERE SCH = 2"), {kArtsSubjects});
        db.exec(QStringLiteral("UPDATE Schemes SET Com = ? WHERE SCH = 3"), {kCommerceSubjects});
        db.exec(QStringLiteral("UPDATE Students SET AdmitNo = ?, Name = ?, fName = ?, mName = ?, SSLCRg = ?, RegNo = ?, "
                               "pAdd = ?, Hesaru = ?, Tande = ?, Taayi = ? WHERE sid IN (1, 2, 4)"),
                {kAdmissionNumber, kStudentName, kFatherName, kFatherName, kSslcNumber, kRegisterNumber, kAddress,
                 kKannadaName, kKannadaName, kKannadaName});
        // An arts student in the first year too, for the longest combination.
        db.exec(QStringLiteral("UPDATE Students SET Core = 2, Comb = '14151617' WHERE sid = 5"));
        fillClass();
    }
};

}  // namespace column_room
