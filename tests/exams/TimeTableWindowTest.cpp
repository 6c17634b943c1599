// The time-table window against a local HTTP server: the download one second after opening, the
// stored and downloaded views by year, Save, Print, every failing answer, and closing while the
// request runs.
#include "ExamsFixture.h"

#include "exams/TimeTable.h"
#include "exams/frmTimeTable.h"
#include "platform/net/NetSettings.h"
#include "platform/runtime/UserStore.h"
#include "reports/ReportSeams.h"
#include "reports/frmRepBase.h"
#include "LocalHttpServer.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using exams_test::ExamsTest;
using testing_support::LocalHttpServer;

namespace exams_window_test {

// The only path the local server answers with the reply a test sets, and the path the window must
// request.
const QString kPath = QStringLiteral("/puctt.csv");
// The same records as the file tests, but using the abbreviated month and ISO date forms, so the
// window's view has to reformat them.
const QByteArray kFile = "01|English|01-03-2017|10:00|13:15|02-03-2017|2:00 PM|5:15 PM;\r\n"
                         "28|Mathematics|04-Mar-2017|9:05 AM|12:20 PM|2017-03-06|14:00|17:15;\r\n";

// A reply with a status and a body.
LocalHttpServer::Reply answer(int status, const QByteArray& body) {
    // Only the status and body are set here; the cases that need a stall or an announced length
    // set those fields themselves.
    LocalHttpServer::Reply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

class TimeTableWindowTest : public ExamsTest {
protected:
    void SetUp() override {
        ExamsTest::SetUp();
        // A short pause lets waitForRest see the status cleared soon after a download; TearDown
        // puts back 1000 for later tests.
        frmTimeTable::setRestPause(50);
        // The window is pointed at the local server, with a small timeout so that a stalled reply
        // fails quickly.
        settings::setText(QString::fromLatin1(net::ServerBaseUrlSettingName), server_.baseUrl());
        settings::setText(QString::fromLatin1(net::TimeoutSettingName), QStringLiteral("2"));
        // Copies the built program's net.dat into the program folder the fixture set up, so the
        // window runs with the same file.
        QFile::copy(testing_support::builtProgramFolder() + QStringLiteral("/net.dat"),
                    folders_.programFolder() + QStringLiteral("/net.dat"));
        // A stored row that no download contains, used to check that failed or empty downloads
        // leave the stored table alone.
        addTimeTableRow(QStringLiteral("05"), 1, QStringLiteral("2016-03-01"), QStringLiteral("10:00:00"),
                        QStringLiteral("13:00:00"));
    }
    void TearDown() override {
        frmTimeTable::setRestPause(1000);
        // window_ is a QPointer, so data() is null once the window has gone, and deleting null
        // does nothing.
        delete window_.data();
        // Drops any report-display hook a test installed.
        reports::resetSeams();
    }
    // Opens the window as the main window does; the timer is stopped when the test runs the
    // download itself.
    frmTimeTable* open(bool ownTimer = false) {
        // The cast relies on MakeTimeTableWindow creating a frmTimeTable behind its base pointer.
        window_ = static_cast<frmTimeTable*>(MakeTimeTableWindow(app_, nullptr));
        window_->show();
        // With Timer1 stopped, the test calls Timer1_Timer itself and so decides when the request
        // runs.
        if (!ownTimer) child<QTimer>("Timer1")->stop();
        return window_;
    }
    template <typename T>
    T* child(const char* name) {
        return namedChild<T>(window_, name);
    }
    QString status() { return child<QLabel>("lblProg")->text(); }
    QTreeWidget* list() { return child<QTreeWidget>("lstTimeTable"); }
    QStringList row(int n) {
        QStringList cells;
        if (QTreeWidgetItem* item = list()->topLevelItem(n))
            for (int c = 0; c < 6; ++c) cells << item->text(c);
        return cells;
    }
    // True once the download has ended and the status label has been cleared again, within five
    // seconds.
    bool waitForRest() { return QTest::qWaitFor([&] { return !window_->downloading(); }, 5000) && status().isEmpty(); }
    QString storedStart(const QString& code) {
        // The first-year start time stored for a code, used to see whether Save replaced the
        // table.
        return scalar(QStringLiteral("SELECT etime1 FROM timetable WHERE code=? AND puc=1"), {code}).toString();
    }

    LocalHttpServer server_;
    QPointer<frmTimeTable> window_;
};

}  // namespace exams_window_test

using exams_window_test::answer;
using exams_window_test::kFile;
using exams_window_test::kPath;
using exams_window_test::TimeTableWindowTest;

TEST_F(TimeTableWindowTest, DownloadsOneSecondAfterOpeningThenShowsTheViewsAndSaves) {
    // open(true) keeps Timer1 running, so its one-second tick starts the download by itself.
    server_.setReply(kPath, answer(200, kFile));
    open(true);
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Time Table"));
    EXPECT_EQ(child<QTimer>("Timer1")->interval(), 1000);
    EXPECT_TRUE(child<QRadioButton>("optYear_0")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("chkImport")->isEnabled());
    // No request yet: the download waits for the timer instead of starting when the window opens.
    EXPECT_TRUE(server_.requests().isEmpty());

    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == QStringLiteral("Time table loaded"); }, 5000));
    EXPECT_EQ(server_.requests(), QStringList(kPath));
    // The animation still runs while the loaded status shows, and stops only once the window
    // rests.
    EXPECT_TRUE(child<QLabel>("Animation1")->isVisible());
    ASSERT_NE(child<QLabel>("Animation1")->movie(), nullptr);
    EXPECT_EQ(child<QLabel>("Animation1")->movie()->state(), QMovie::Running);
    // After the download the list shows the stored time table; "Load from Server" can be ticked.
    EXPECT_TRUE(child<QCheckBox>("chkImport")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>("chkImport")->isChecked());
    // After loading, the list shows year 1 of the stored table, one line per listed subject, not
    // the downloaded records.
    EXPECT_EQ(list()->topLevelItemCount(), listedSubjects());
    ASSERT_TRUE(waitForRest());
    EXPECT_FALSE(child<QLabel>("Animation1")->isVisible());
    EXPECT_NE(child<QLabel>("Animation1")->movie()->state(), QMovie::Running);

    // Ticking chkImport switches to the downloaded view, one line per record; the click lands near
    // the box's left edge.
    QTest::mouseClick(child<QCheckBox>("chkImport"), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(list()->topLevelItemCount(), 2);
    EXPECT_EQ(row(0), QStringList({"01", "English", "01-03-2017", "10:00", "13:15", ""}));
    // The second code keeps the CR LF that followed the first ";".
    EXPECT_EQ(row(1), QStringList({"\r\n28", "Mathematics", "04-03-2017", "09:05", "12:20", ""}));
    QTest::mouseClick(child<QRadioButton>("optYear_1"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(row(0), QStringList({"01", "English", "02-03-2017", "14:00", "17:15", ""}));
    EXPECT_EQ(row(1), QStringList({"\r\n28", "Mathematics", "06-03-2017", "14:00", "17:15", ""}));

    QTest::mouseClick(child<QPushButton>("cmdSave"), Qt::LeftButton);
    EXPECT_TRUE(prompts_.messageTexts().isEmpty()) << prompts_.messageTexts().join(u'|').toStdString();
    // Four rows: two records in two years, with the seeded 05 row gone.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM timetable")), 4);
    EXPECT_EQ(storedStart(QStringLiteral("28")), QStringLiteral("09:05:00"));
    // Save does not refresh the list; the stored view shows what was saved.
    QTest::mouseClick(child<QCheckBox>("chkImport"), Qt::LeftButton, {}, QPoint(5, 5));
    QStringList maths;
    for (int n = 0; n < list()->topLevelItemCount(); ++n)
        if (row(n).value(0) == QLatin1String("28")) maths = row(n);
    EXPECT_EQ(maths.mid(0, 5), QStringList({"28", "Mathematics", "06-03-2017", "14:00", "17:15"}));
}

TEST_F(TimeTableWindowTest, AnswersWithoutATimeTableKeepTheStoredOne) {
    // The body holds a whole record, but the announced length is far larger, so the reply ends
    // short.
    LocalHttpServer::Reply cut = answer(200, "01|English|01-03-2017|10:00|13:15;");
    cut.announcedLength = 5000;
    // Announces 100 bytes and sends none, so the request runs until the timeout.
    LocalHttpServer::Reply stalled = answer(200, QByteArray());
    stalled.stall = true;
    stalled.announcedLength = 100;
    const struct {
        const char* name;
        LocalHttpServer::Reply reply;
        QString base;  // instead of the server's
        bool notFound;
    } cases[] = {
        {"404 page", answer(200, "<html><h1>404 Not Found</h1></html>"), QString(), true},
        {"404 status", answer(404, "gone"), QString(), true},
        {"500 page", answer(500, "<html><body>Internal Server Error;</body></html>"), QString(), false},
        {"cut short", cut, QString(), false},
        {"time-out", stalled, QString(), false},
        {"too large", answer(200, QByteArray(300 * 1024, 'x') + ";"), QString(), false},
        {"closed port", {}, QStringLiteral("http://127.0.0.1:1/"), false},
        {"no server set", {}, QStringLiteral("-"), false},
    };
    // Each bad answer goes through the same cycle: open, one timer tick, check the status and the
    // list, then Save must refuse.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.setReply(kPath, c.reply);
        // An empty base means the local server, and "-" means clearing the setting.
        settings::setText(QString::fromLatin1(net::ServerBaseUrlSettingName),
                          c.base.isEmpty() ? server_.baseUrl() : c.base == QLatin1String("-") ? QString() : c.base);
        prompts_.clear();
        open();
        // The status is checked as soon as this returns, so the tick must not return before the
        // request has ended.
        window_->Timer1_Timer();
        // Only the two 404 cases give the not-found text; every other failure leaves the checking
        // text.
        EXPECT_EQ(status(), c.notFound ? QStringLiteral("No Time Table found on server...")
                                       : QStringLiteral("Checking connection to server..."));
        // Not found lists the stored table; a failure leaves the list as it was (empty).
        EXPECT_EQ(list()->topLevelItemCount(), c.notFound ? listedSubjects() : 0);
        // chkImport stays disabled, so the downloaded view cannot be chosen after any of these
        // answers.
        EXPECT_FALSE(child<QCheckBox>("chkImport")->isEnabled());
        EXPECT_TRUE(waitForRest());
        // With nothing downloaded, Save must show exactly one message under the window's title and
        // keep the stored start for 05.
        QTest::mouseClick(child<QPushButton>("cmdSave"), Qt::LeftButton);
        ASSERT_EQ(prompts_.shown().size(), 1);
        EXPECT_EQ(prompts_.last().text, exams::kNothingDownloaded);
        EXPECT_EQ(prompts_.last().title, QStringLiteral("Time Table"));
        EXPECT_EQ(storedStart(QStringLiteral("05")), QStringLiteral("10:00:00"));
        // Each case gets a fresh window, and TearDown's delete then finds a null pointer.
        delete window_.data();
    }
}

TEST_F(TimeTableWindowTest, ADownloadWithoutUsableRecordsKeepsTheStoredTable) {
    // A 200 answer without a "404 Not Found" page counts as found, so the status says loaded, yet
    // the body holds no record.
    server_.setReply(kPath, answer(200, "<html>maintenance</html>"));
    open();
    window_->Timer1_Timer();
    EXPECT_EQ(status(), QStringLiteral("Time table loaded"));
    QTest::mouseClick(child<QCheckBox>("chkImport"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    QTest::mouseClick(child<QPushButton>("cmdSave"), Qt::LeftButton);
    EXPECT_EQ(prompts_.last().text, exams::kNothingDownloaded);
    // The rows added for the stored view have no start time, so only the seeded row counts: Save
    // wrote nothing.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM timetable WHERE etime1 IS NOT NULL")), 1);
    EXPECT_EQ(storedStart(QStringLiteral("05")), QStringLiteral("10:00:00"));
}

TEST_F(TimeTableWindowTest, ClosingTheWindowStopsTheRequest) {
    LocalHttpServer::Reply stalled = answer(200, QByteArray());
    stalled.stall = true;
    stalled.announcedLength = 100;
    server_.setReply(kPath, stalled);
    // A long timeout, so only closing the window can end the request within the ten seconds
    // checked below.
    settings::setText(QString::fromLatin1(net::TimeoutSettingName), QStringLiteral("60"));
    open();
    bool repainted = false;
    // Fires 300 ms into the request, and can only run if Timer1_Timer keeps the event loop turning
    // while it waits.
    QTimer::singleShot(300, window_, [&] {
        repainted = true;  // the window's events run while the request waits
        window_->close();
    });
    QElapsedTimer clock;
    clock.start();
    // Returns only after the request has stopped; the elapsed check shows that the close ended it
    // long before the timeout.
    window_->Timer1_Timer();
    EXPECT_TRUE(repainted);
    EXPECT_LT(clock.elapsed(), 10000);
    // The window closed once the request had stopped, and went.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull());
}

TEST_F(TimeTableWindowTest, PrintShowsTheTimeTableReport) {
    std::vector<QString> shown;
    // Replaces the report display so no report window appears, recording the template and checking
    // it was asked for modally.
    reports::seams().show = [&](frmRepBase& w, bool modal) {
        EXPECT_TRUE(modal);
        shown.push_back(w.opening().templateName());
    };
    open();
    // Print needs no download and no selection to open the report.
    QTest::mouseClick(child<QPushButton>("cmdPrint"), Qt::LeftButton);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QStringLiteral("timetable.rpt"));
}
