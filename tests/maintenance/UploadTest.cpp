/*
 * Tests the upload of a college's server backup. The pure helpers are covered first: the one that
 * names the archive, the one that builds its comment and the one that parses the server's account
 * answer. Then the upload window runs end to end against a local HTTP server, which hands out the
 * FTP account, and a local FTP server, which receives the archive. The fixture points the network
 * settings at the HTTP server and fills the college fields. Each window test arranges servers or
 * settings, then opens the window and presses Upload. It then checks the status label, the log,
 * the prompts and the files left behind.
 */
#include "maintenance/ServerUpload.h"
#include "maintenance/frmUpload.h"
#include "platform/archive/Archive.h"
#include "platform/db/Database.h"
#include "platform/net/NetSettings.h"
#include "common/FileHelpers.h"
#include "common/UserSettings.h"

#include "LocalFtpServer.h"
#include "LocalHttpServer.h"
#include "MaintenanceFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QMovie>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

using testing_support::LocalFtpServer;
using testing_support::LocalHttpServer;

const QString kFtpUser = QStringLiteral("gpuc");
const QString kFtpPassword = QStringLiteral("Ftp:Pa55@word");  // the answer cannot carry a ";"

TEST(ServerUploadTest, NamesCommentAndAnswer) {
    // The code is upper-cased and ".rar" is appended, so "ab12" gives "AB12.rar".
    EXPECT_EQ(ServerArchiveName(QStringLiteral("ab12")), QStringLiteral("AB12.rar"));
    // Month, day, hour and minute are joined without leading zeros, so the length varies: 5 March
    // 09:07 gives "3597", while 25 December 23:59 gives "12252359".
    EXPECT_EQ(ServerCompactionFileName(QDateTime(QDate(2026, 3, 5), QTime(9, 7))), QStringLiteral("3597"));
    EXPECT_EQ(ServerCompactionFileName(QDateTime(QDate(2026, 12, 25), QTime(23, 59))), QStringLiteral("12252359"));

    AppState app;
    app.gCollegeCode = QStringLiteral("ab12");
    app.gCollegeName = QStringLiteral("Government PU College");
    app.gCollegePhone = QStringLiteral("0820 2520000");
    // There are five CRLF-ended lines. The code keeps its stored case, and the time is written as
    // dd-MM-yyyy HH:mm:ss.
    EXPECT_EQ(ServerBackupComment(app, QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3))),
              QStringLiteral("Tarneva Razuvo (PU) - Server Backup\r\nCollege Code :ab12\r\n"
                             "College Name :Government PU College\r\nPhone Number :0820 2520000\r\n"
                             "Uploaded At  :05-03-2026 09:07:03\r\n"));

    using O = FtpAnswer::Outcome;
    // The first four bytes are dropped whatever they are, whether two CRLFs or "abcd". The rest
    // splits on ';' and fields after the third are ignored. Fewer than three fields, an empty
    // field, or a host carrying a scheme or a blank each give their own outcome.
    const std::vector<std::pair<QByteArray, O>> answers = {
        {"\r\n\r\nftp.example.org;user;pw", O::Usable},
        {"abcdftp.example.org:2121;user;pw;more;fields", O::Usable},
        {"abcdftp.example.org;user", O::TooFewFields},
        {"abc", O::TooFewFields},
        {"abcd;user;pw", O::EmptyField},
        {"abcdftp.example.org;;pw", O::EmptyField},
        {"abcdftp.example.org;user;", O::EmptyField},
        {"abcdftp://ftp.example.org;user;pw", O::UnusableHost},
        {"abcd ftp.example.org;user;pw", O::UnusableHost},
    };
    for (const auto& [answer, outcome] : answers) EXPECT_EQ(ParseFtpAnswer(answer).outcome, outcome) << answer.toStdString();
    // Spaces around the user are kept and the port stays in the host. Because the split is on ';',
    // the password is only "p", the text up to the next ';'.
    const FtpAnswer usable = ParseFtpAnswer("abcdftp.example.org:2121; user ;p;w");
    EXPECT_EQ(usable.account.host, QStringLiteral("ftp.example.org:2121"));
    EXPECT_EQ(usable.account.user, QStringLiteral(" user "));
    EXPECT_EQ(usable.account.password, QStringLiteral("p"));
}

// Every window test shares this fixture; each one builds its own FTP server when it needs one.
class UploadWindowTest : public MaintenanceFixture {
protected:
    UploadWindowTest() {
        // The short timeout keeps the failing-network case quick. The base URL makes the window
        // ask the local HTTP server for the account.
        settings::setText(QLatin1String(net::TimeoutSettingName), QStringLiteral("3"));
        settings::setText(QLatin1String(net::ServerBaseUrlSettingName), http_.baseUrl());
        app_.gCollegeCode = QStringLiteral("AB12");
        app_.gCollegeName = QStringLiteral("Government PU College");
        app_.gCollegePhone = QStringLiteral("0820 2520000");
    }

    // "/psync.inf" is the only path the window requests, as the success test checks.
    void answer(const QByteArray& body, int status = 200) {
        http_.setReply(QStringLiteral("/psync.inf"), {.status = status, .body = body});
    }
    void answerWith(const LocalFtpServer& ftp, const QString& password = kFtpPassword) {
        // This builds an answer the parser accepts: two CRLFs fill the four dropped bytes,
        // followed by host;user;password of the given server.
        answer("\r\n\r\n" + ftp.host().toUtf8() + ';' + kFtpUser.toUtf8() + ';' + password.toUtf8());
    }

    void open() {
        window_ = std::make_unique<frmUpload>(app_);
        window_->show();
    }
    template <class T>
    T* control(const char* name) {
        // Controls are found by object name. A missing one fails the current test and comes back
        // null.
        T* w = window_->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // "Label1" is the status line checked at the end of every path.
    QString status() { return control<QLabel>("Label1")->text(); }
    QString log() { return control<QPlainTextEdit>("txtResults")->toPlainText(); }
    QPushButton* upload() { return control<QPushButton>("cmdUpload"); }

    // Opens the window and presses Upload.
    void openAndUpload() {
        open();
        EXPECT_EQ(status(), QStringLiteral("Data ready to upload"));
        EXPECT_EQ(log(), QStringLiteral("Text1"));
        upload()->click();
    }

    // What every way out leaves: the connection open, no work file, the password nowhere.
    void expectCleanEnd() {
        // Inside a void helper, ASSERT only leaves the helper, not the test.
        ASSERT_TRUE(app_.gCn);
        // The database must still answer through the same connection, with one row in MSSysInfo.
        EXPECT_EQ(app_.gCn->scalar(QStringLiteral("SELECT COUNT(*) FROM MSSysInfo")).toInt(), 1);
        EXPECT_FALSE(log().contains(kFtpPassword));
        for (const auto& p : prompts_.shown()) EXPECT_FALSE(p.text.contains(kFtpPassword));
        QDirIterator files(folders_.dataFolder(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            // The password must not reach any file under the data folder, including the archive's
            // comment.
            EXPECT_FALSE(read(file).contains(kFtpPassword.toUtf8())) << file.toStdString();
            // An all-digit name is the shape ServerCompactionFileName gives the work file, so one
            // left behind shows up here.
            EXPECT_FALSE(QFileInfo(file).fileName().contains(QRegularExpression(QStringLiteral("^[0-9]+$"))))
                << "work file left: " << file.toStdString();
        }
    }

    // The window after a failure: Upload stays disabled, and closing asks nothing.
    void expectClosesWithoutAsking() {
        EXPECT_FALSE(upload()->isEnabled());
        // The prompt count is taken before closing, so any question the close asks would raise it.
        const qsizetype shown = prompts_.shown().size();
        window_->close();
        EXPECT_FALSE(window_->isVisible());
        EXPECT_EQ(prompts_.shown().size(), shown);
    }

    LocalHttpServer http_;
    // The window is rebuilt by each open(), so a test can upload more than once.
    std::unique_ptr<frmUpload> window_;
};

TEST_F(UploadWindowTest, UploadsTheCollegesBackupToTheFtpAccount) {
    LocalFtpServer ftp(kFtpUser, kFtpPassword);
    ASSERT_TRUE(ftp.running()) << ftp.log().toStdString();
    answerWith(ftp);
    setMarker(QStringLiteral("uploaded marker"));
    app_.gCollegeCode = QStringLiteral("ab12");  // stored in lower case: the names are in upper case
    // An archive of an earlier upload is added to, its database replaced.
    archive::addFile(data(QStringLiteral("AB12.rar")), makeDatabase(data(QStringLiteral("old")), QStringLiteral("old")),
                     QStringLiteral("pua"));
    // Removing the loose file leaves the archive member as the only copy of the "old" database.
    QFile::remove(data(QStringLiteral("old")));
    // The animation file is copied into the program folder; the window plays it during the upload.
    CopyFileTo(testing_support::builtProgramFolder() + QStringLiteral("/fcweb.dat"),
               folders_.programFolder() + QStringLiteral("/fcweb.dat"));
    openAndUpload();

    EXPECT_EQ(status(), QStringLiteral("Upload Completed Successfully")) << log().toStdString();
    EXPECT_TRUE(upload()->isEnabled());
    EXPECT_EQ(upload()->text(), QStringLiteral("Done"));
    EXPECT_TRUE(window_->uploadDone());
    // The clip played during the upload and is put away at its end.
    ASSERT_NE(control<QLabel>("Animation1")->movie(), nullptr);
    EXPECT_EQ(control<QLabel>("Animation1")->movie()->state(), QMovie::NotRunning);
    EXPECT_FALSE(control<QLabel>("Animation1")->isVisible());
    // The log starts with the request steps and then the FTP server's 220 greeting. It ends with
    // the 226 reply that closes a completed transfer.
    EXPECT_TRUE(log().startsWith(QStringLiteral("Working\nRequesting\nResponse Received\n\n220"))) << log().toStdString();
    EXPECT_TRUE(log().contains(QRegularExpression(QStringLiteral("\n226 [^\n]*$")))) << log().toStdString();
    // Exactly one HTTP request is made, so the account is fetched once.
    EXPECT_EQ(http_.requests(), QStringList{QStringLiteral("/psync.inf")});
    expectCleanEnd();

    // The uploaded file, read by another tool: the database member and the five comment lines.
    const QString uploaded = ftp.home() + QStringLiteral("/AB12.rar");
    ASSERT_TRUE(QFileInfo::exists(uploaded));
    // The uploaded bytes must equal the archive built in the data folder.
    EXPECT_EQ(read(uploaded), read(data(QStringLiteral("AB12.rar"))));
    QByteArray output;
    // Python's zipfile reads the ".rar" archive, printing its member list and then its comment.
    ASSERT_EQ(run(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-c"),
                   QStringLiteral("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nprint(z.namelist())\n"
                                  "print(z.comment.decode())"),
                   uploaded},
                  &output),
              0)
        << output.toStdString();
    const QStringList lines = QString::fromUtf8(output).split(QRegularExpression(QStringLiteral("\r?\n")));
    ASSERT_GE(lines.size(), 6) << output.toStdString();
    // A single "pua" member shows the old database was replaced, not added beside it.
    EXPECT_EQ(lines[0], QStringLiteral("['pua']"));
    EXPECT_EQ(lines[1], QStringLiteral("Tarneva Razuvo (PU) - Server Backup"));
    EXPECT_EQ(lines[2], QStringLiteral("College Code :ab12"));
    EXPECT_EQ(lines[3], QStringLiteral("College Name :Government PU College"));
    EXPECT_EQ(lines[4], QStringLiteral("Phone Number :0820 2520000"));
    EXPECT_TRUE(lines[5].contains(QRegularExpression(QStringLiteral("^Uploaded At  :\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d$"))))
        << lines[5].toStdString();
    const QString extracted = folders_.root() + QStringLiteral("/pua.check");
    archive::extractMember(uploaded, QStringLiteral("pua"), QString(), extracted);
    // The marker proves the member holds the current database, not the "old" one.
    EXPECT_EQ(markerOf(extracted), QStringLiteral("uploaded marker"));

    // Done closes the window without a question.
    upload()->click();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

TEST_F(UploadWindowTest, AnAnswerThatGivesNoAccountEndsInTheFailureEnd) {
    // Each case breaks the account answer in a different way, and all must land on the same
    // failure status.
    struct Case {
        QString name;
        std::function<void()> arrange;
        // "*" accepts any non-empty message text.
        QString message;  // the message box, if any
        // The archive exists only after a reply that is not a 404. The parse failures therefore
        // happen after it is built.
        bool archiveBuilt;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("404 status"), [&] { answer("abcdftp.example.org;user;pw", 404); }, {}, false},
        {QStringLiteral("404 body"), [&] { answer("<h1>404 Not Found</h1>"); }, {}, false},
        {QStringLiteral("no answer"),
         [&] { settings::setText(QLatin1String(net::ServerBaseUrlSettingName), QStringLiteral("http://127.0.0.1:1/")); },
         QStringLiteral("*"), false},
        {QStringLiteral("two fields"), [&] { answer("abcdftp.example.org;user"); }, {}, true},
        {QStringLiteral("empty field"), [&] { answer("abcdftp.example.org;;pw"); },
         QStringLiteral("Erron in Network so couldn't proceed"), true},
        {QStringLiteral("bad host"), [&] { answer("abcdftp.example.org/up;user;pw"); }, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        prompts_.clear();
        // Removing the archive lets archiveBuilt be checked per case.
        QFile::remove(data(QStringLiteral("AB12.rar")));
        c.arrange();
        openAndUpload();
        EXPECT_EQ(status(), QStringLiteral("Connection to server failed !"));
        EXPECT_EQ(QFileInfo::exists(data(QStringLiteral("AB12.rar"))), c.archiveBuilt);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompts_.shown().isEmpty());
        } else {
            ASSERT_EQ(prompts_.shown().size(), 1);
            if (c.message != QLatin1String("*")) { EXPECT_EQ(prompts_.last().text, c.message); }
            EXPECT_FALSE(prompts_.last().text.isEmpty());
            EXPECT_EQ(prompts_.last().icon, ui::Icon::Critical);
            // The network failure is titled "Error", while a rejected answer is titled "Upload
            // Data".
            EXPECT_EQ(prompts_.last().title, c.name == QLatin1String("no answer") ? QStringLiteral("Error")
                                                                                 : QStringLiteral("Upload Data"));
        }
        if (c.name == QLatin1String("no answer")) {
            // The log records the error code, here 0, followed by an indented description that is
            // not blank.
            EXPECT_TRUE(log().contains(QRegularExpression(QStringLiteral("Error:     0\n    \\S")))) << log().toStdString();
        }
        expectCleanEnd();
        expectClosesWithoutAsking();
        // The base URL is restored because the "no answer" case changed it and later cases need
        // the local server.
        settings::setText(QLatin1String(net::ServerBaseUrlSettingName), http_.baseUrl());
    }
}

TEST_F(UploadWindowTest, AFailedTransferIsReportedAsFailed) {
    LocalFtpServer ftp(kFtpUser, kFtpPassword);
    ASSERT_TRUE(ftp.running()) << ftp.log().toStdString();
    // The parser keeps "not" as the password, so the login is refused with 530.
    answerWith(ftp, QStringLiteral("not;the;password"));  // only the first three fields count
    openAndUpload();
    EXPECT_EQ(status(), QStringLiteral("Upload Operation Failed !"));
    EXPECT_TRUE(log().contains(QStringLiteral("\n530 "))) << log().toStdString();
    // The button still turns into Done after a failed transfer.
    EXPECT_EQ(upload()->text(), QStringLiteral("Done"));
    EXPECT_FALSE(QFileInfo::exists(ftp.home() + QStringLiteral("/AB12.rar")));
    expectCleanEnd();

    // A server that breaks off the transfer half way.
    LocalFtpServer dropping(kFtpUser, kFtpPassword, {.dropAfterBytes = 16 * 1024});
    ASSERT_TRUE(dropping.running()) << dropping.log().toStdString();
    answerWith(dropping);
    openAndUpload();
    EXPECT_EQ(status(), QStringLiteral("Upload Operation Failed !"));
    expectCleanEnd();
}

TEST_F(UploadWindowTest, AnArchiveThatCannotBeBuiltStopsBeforeTheUpload) {
    LocalFtpServer ftp(kFtpUser, kFtpPassword);
    ASSERT_TRUE(ftp.running()) << ftp.log().toStdString();
    answerWith(ftp);
    // A folder stands where the archive should go.
    ASSERT_TRUE(QDir().mkpath(data(QStringLiteral("AB12.rar"))));
    openAndUpload();
    EXPECT_EQ(status(), QStringLiteral("Error in Prepring the data\r\nFailed to upload"));
    // uploadDone() is set even though preparation failed.
    EXPECT_TRUE(window_->uploadDone());
    EXPECT_TRUE(QDir(ftp.home()).isEmpty());
    expectCleanEnd();
}

TEST_F(UploadWindowTest, NothingIsRequestedWithoutAnAddressOrAUsableCode) {
    // With an empty base address, nothing is requested.
    settings::setText(QLatin1String(net::ServerBaseUrlSettingName), QString());
    openAndUpload();
    EXPECT_EQ(status(), QStringLiteral("The server address is not set"));

    settings::setText(QLatin1String(net::ServerBaseUrlSettingName), http_.baseUrl());
    // IsValidCollegeCode rejects a code with a blank. The prompt names the code, and no request or
    // archive is made.
    app_.gCollegeCode = QStringLiteral("AB 12");
    openAndUpload();
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Critical);
    EXPECT_TRUE(prompts_.last().text.contains(QStringLiteral("AB 12")));
    // The status keeps its opening text, because this check runs before any work starts.
    EXPECT_EQ(status(), QStringLiteral("Data ready to upload"));
    EXPECT_TRUE(http_.requests().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(data(QStringLiteral("AB 12.rar"))));
    expectCleanEnd();
}

TEST_F(UploadWindowTest, TheAccountComesOnlyOverHttpsOrFromThisMachine) {
    LocalFtpServer ftp(kFtpUser, kFtpPassword);
    ASSERT_TRUE(ftp.running()) << ftp.log().toStdString();
    answerWith(ftp);
    // The same server by an address that is neither https nor this machine's by name: the
    // request would reach it, and anyone on the way could name their own host.
    const QString plain = QStringLiteral("http://[::ffff:127.0.0.1]:%1/").arg(http_.port());
    // This guards the case's premise: the helper must not count this address as loopback.
    ASSERT_FALSE(net::isHttpsOrLoopback(plain));
    settings::setText(QLatin1String(net::ServerBaseUrlSettingName), plain);
    openAndUpload();
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("The server address is not secure (https); nothing was uploaded"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Critical);
    EXPECT_EQ(status(), QStringLiteral("Connection to server failed !"));
    // The refusal happens before the request, so the account is never fetched over plain http.
    EXPECT_TRUE(http_.requests().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ftp.home() + QStringLiteral("/AB12.rar")));
    expectCleanEnd();
    expectClosesWithoutAsking();
}

TEST_F(UploadWindowTest, TheClosingQuestionCancelsTheUpload) {
    const QString question = QStringLiteral("File upload not yet completed !\r\nAre sure to abort Upload");
    for (const ui::Answer choice : {ui::Answer::Yes, ui::Answer::No}) {
        SCOPED_TRACE(choice == ui::Answer::Yes ? "Yes" : "No");
        prompts_.clear();
        // The server takes the upload slowly: it is still running when the window is closed.
        LocalFtpServer ftp(kFtpUser, kFtpPassword, {.readLimit = 8 * 1024});
        ASSERT_TRUE(ftp.running()) << ftp.log().toStdString();
        answerWith(ftp);
        open();
        prompts_.setNextAnswer(choice);
        // click() returns only when the upload ends. This timer, served by the event loop the
        // upload keeps running, closes the window once the status shows the transfer under way;
        // asked makes it close just once.
        QTimer watch;
        bool asked = false;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!asked && status() == QLatin1String("Uploading to server..")) {
                asked = true;
                window_->close();
            }
        });
        watch.start(20);
        upload()->click();
        watch.stop();
        ASSERT_TRUE(asked);
        ASSERT_EQ(prompts_.shown().size(), 1);
        EXPECT_EQ(prompts_.last().text, question);
        EXPECT_EQ(prompts_.last().title, QStringLiteral("Upload"));
        EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
        EXPECT_EQ(prompts_.last().buttons, ui::Buttons::YesNo);
        // Either answer leaves the failed status and a clean end.
        EXPECT_EQ(status(), QStringLiteral("Upload Operation Failed !"));
        expectCleanEnd();
        // With Yes the window stays open with Upload disabled; with No it closes.
        if (choice == ui::Answer::Yes) {
            EXPECT_TRUE(window_->isVisible());
            expectClosesWithoutAsking();
        } else {
            EXPECT_FALSE(window_->isVisible());
        }
    }
}

// The shipped fcweb.dat must load as an animation with more than one frame.
TEST(ShippedAnimation, FcwebDatIsAnAnimatedPicture) {
    QMovie movie(testing_support::builtProgramFolder() + QStringLiteral("/fcweb.dat"));
    ASSERT_TRUE(movie.isValid());
    EXPECT_GT(movie.frameCount(), 1);
}

}  // namespace
