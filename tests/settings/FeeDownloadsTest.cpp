// The fee structure and fee code downloads against a local HTTP server: the paths per type of
// college, the questions and the preview, the updates, the window closing on success, and every
// way a download can fail with the heads and codes left as they were.
#include "FeeWindowFixture.h"

#include "platform/net/Download.h"
#include "platform/net/NetSettings.h"
#include "settings/FeeDownloads.h"
#include "LocalHttpServer.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QTimer>

using settings_test::FeeWindowTest;
using settings_test::kFeeCodesTab;
using settings_test::kFeeHeadsTab;
using testing_support::LocalHttpServer;

namespace {

// Text of lblSync while no download runs; expectBackAtRest waits for it.
const QString kRest = QStringLiteral("Fee Structure from Internet");
// Every college type fetches this one structure file; the type only picks which record is used.
const QString kStructurePath = QStringLiteral("/man/pucfee.csv");

// The header's characters 5 to 11 hold the year; a closing ";" gives the fifth record.
QByteArray structureFile(const QString& year) {
    // Split on ";" the text gives the header, GOVT, AIDED, UNAIDED and an empty fifth record. Each
    // type's record lists the fees of heads 1, 2 and 3 in that order, previewed as Admission,
    // Tuition and Laboratory Fee.
    return (QStringLiteral("FEE ") + year +
            QStringLiteral(";\r\nGOVT,100,20,5;\r\nAIDED,1500,200,50;\r\nUNAIDED,5000,600,70.5;\r\n"))
        .toUtf8();
}

// The year comes first, then one record per code as code~description~boys~girls~boys'
// distribution~girls' distribution; code 3's girls' distribution is empty. Split on ";" the file
// gives eight records, the last four blank or empty.
QByteArray codeFile(const QString& year) {
    return (year + QStringLiteral(";\r\n1~Science~1500~1200~1,2~1,3;\r\n2~Arts~900~800~2~2;\r\n"
                                  "3~Commerce (EBAC)~1000~950~1,2,3~;\r\n   ;\r\n;\r\n;\r\n"))
        .toUtf8();
}

class FeeDownloadTest : public FeeWindowTest {
protected:
    // Points the download at the local server with a timeout setting of 1, and copies net.dat from
    // the built program's folder into the test's program folder.
    void SetUp() override {
        FeeWindowTest::SetUp();
        // A rest pause of 20 lets the label go back to its rest text quickly; TearDown puts 1000
        // back.
        frmSchoolInfo::setRestPause(20);
        settings::setText(QString::fromLatin1(net::ServerBaseUrlSettingName), server_.baseUrl());
        settings::setText(QString::fromLatin1(net::TimeoutSettingName), QStringLiteral("1"));
        QFile::copy(testing_support::builtProgramFolder() + QStringLiteral("/net.dat"),
                    folders_.programFolder() + QStringLiteral("/net.dat"));
        // Heads 1 to 3 at 7 and code 5 as 'Old' are what the unchanged checks expect after a
        // failed or refused download.
        db().exec(QStringLiteral("UPDATE heads SET fee=7 WHERE id IN (1, 2, 3)"));
        db().exec(QStringLiteral("UPDATE feecode SET descr='Old', boys=1, girls=2, bfd='4', gfd='4' WHERE code=5"));
    }
    void TearDown() override {
        frmSchoolInfo::setRestPause(1000);
        FeeWindowTest::TearDown();
    }
    void serve(const QString& path, const QByteArray& body) { server_.setReply(path, {200, body}); }
    // Opens the window on a tab and sets lstCollegeType: index 0 is Govt, 1 Pvt. Aided and 2 Pvt.
    // Unaided. The code file fetched is /man/pucfee followed by that index.
    frmSchoolInfo* openAs(int collegeType, int tab) {
        open(tab);
        child<QComboBox>("lstCollegeType")->setCurrentIndex(collegeType);
        return window_;
    }
    QLabel* label() { return child<QLabel>("lblSync"); }
    // After a download that did not close the window: the label returns to rest and the window
    // can be used again.
    void expectBackAtRest() {
        ASSERT_FALSE(closed());
        // The label goes back to rest only after the rest pause, so this waits for it for up to
        // five seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return label()->text() == kRest; }, 5000));
        EXPECT_FALSE(window_->downloading());
        EXPECT_TRUE(child<QPushButton>("cmdSync")->isEnabled());
        EXPECT_TRUE(child<QPushButton>("cmdClose")->isEnabled());
        EXPECT_TRUE(child<QTableWidget>("gdHeads")->isEnabled());
        EXPECT_TRUE(child<QLabel>("Animation1")->isVisible() || child<QLabel>("Animation2")->isVisible());
    }
    void expectHeadsUnchanged() {
        for (int id = 1; id <= 3; ++id) EXPECT_EQ(fee(id).toInt(), 7) << id;
    }
    void expectCodesUnchanged() {
        EXPECT_EQ(scalar(QStringLiteral("SELECT descr FROM feecode WHERE code=5")).toString(), QStringLiteral("Old"));
        // Code 5 must be the only code with a description, so no downloaded code was written.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM feecode WHERE descr<>''")).toInt(), 1);
    }

    // Holds a reply per path and records each path requested.
    LocalHttpServer server_;
};

// For each college type there is no year question. The preview lists that type's fees, Yes writes
// them to heads 1 to 3, the update notice follows and the window closes.
TEST_F(FeeDownloadTest, TheFeeStructureOfEachTypeIsPreviewedAndLoaded) {
    struct Case {
        int type;
        QString title;
        QString preview;
        double fees[3];
    };
    const Case cases[] = {
        {0, QStringLiteral("Fee Structure for Govt. PU College -2012-13"),
         QStringLiteral("Admission Fee\t = 100\r\nTuition Fee\t = 20\r\nLaboratory Fee\t = 5\r\n"), {100, 20, 5}},
        {1, QStringLiteral("Fee Structure for Pvt. Aided College -2012-13"),
         QStringLiteral("Admission Fee\t = 1500\r\nTuition Fee\t = 200\r\nLaboratory Fee\t = 50\r\n"), {1500, 200, 50}},
        {2, QStringLiteral("Fee Structure for Pvt. Unaided Colleges -2012-13"),
         QStringLiteral("Admission Fee\t = 5000\r\nTuition Fee\t = 600\r\nLaboratory Fee\t = 70.5\r\n"), {5000, 600, 70.5}},
    };
    serve(kStructurePath, structureFile(QStringLiteral("2012-13")));
    for (const Case& c : cases) {
        // The previous case wrote its fees and closed the window, so each case resets the heads
        // and opens a new window.
        db().exec(QStringLiteral("UPDATE heads SET fee=7 WHERE id IN (1, 2, 3)"));
        prompts_.clear();
        openAs(c.type, kFeeHeadsTab);
        prompts_.setNextAnswer(ui::Answer::Yes);
        click("cmdSync");
        ASSERT_EQ(prompts_.shown().size(), 2) << c.type;  // no year question: the preview and the news
        EXPECT_EQ(prompts_.shown().at(0).text, c.preview + QStringLiteral("\r\nApply these settings ?"));
        EXPECT_EQ(prompts_.shown().at(0).title, c.title);
        EXPECT_EQ(prompts_.shown().at(0).buttons, ui::Buttons::YesNo);
        EXPECT_EQ(prompts_.last().text,
                  QStringLiteral("Fee Structure has been updated !\r\nThis window will be closed to apply settings"));
        EXPECT_EQ(prompts_.last().title, QStringLiteral("Fee Settings"));
        EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
        EXPECT_TRUE(closed());
        for (int id = 1; id <= 3; ++id) EXPECT_DOUBLE_EQ(fee(id).toDouble(), c.fees[id - 1]) << c.type << "/" << id;
        // Head 4 is not in the file and keeps its 0.
        EXPECT_EQ(fee(4).toInt(), 0);
    }
    // Each of the three types fetched the same path once.
    EXPECT_EQ(server_.requests(), QStringList(3, kStructurePath));
}

TEST_F(FeeDownloadTest, AStructureOfAnotherYearAsksFirst) {
    // The file's year differs from the window's, so a question comes before the preview.
    serve(kStructurePath, structureFile(QStringLiteral("2016-17")));
    openAs(1, kFeeHeadsTab);
    prompts_.setNextAnswer(ui::Answer::No);
    click("cmdSync");
    // No to the year question ends the download with no preview and no write.
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("The fee structure on central server is of 2016-17\r\nApply these settings"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Fee Structure"));
    expectBackAtRest();
    expectHeadsUnchanged();

    // Yes to the year, No to the preview: still nothing.
    prompts_.clear();
    prompts_.setNextAnswer(ui::Answer::Yes);
    // Queued answers are used in order: Yes for the year, No for the preview.
    prompts_.setNextAnswer(ui::Answer::No);
    click("cmdSync");
    ASSERT_EQ(prompts_.shown().size(), 2);
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Fee Structure for Pvt. Aided College -2016-17"));
    expectBackAtRest();
    expectHeadsUnchanged();

    // Two Yes answers write the Aided fees, so head 1 gets 1500, and the window closes.
    prompts_.setNextAnswer(ui::Answer::Yes);
    prompts_.setNextAnswer(ui::Answer::Yes);
    click("cmdSync");
    EXPECT_TRUE(closed());
    EXPECT_EQ(fee(1).toInt(), 1500);
}

TEST_F(FeeDownloadTest, TheFeeCodesOfTheTypeReplaceAllCodes) {
    // Type 2 fetches /man/pucfee2.csv. The year matches, so no question is asked and the codes are
    // written at once.
    serve(QStringLiteral("/man/pucfee2.csv"), codeFile(QStringLiteral("2012-13")));
    openAs(2, kFeeCodesTab);
    click("cmdDownload");
    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_TRUE(closed());
    EXPECT_EQ(server_.requests(), QStringList{QStringLiteral("/man/pucfee2.csv")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT descr FROM feecode WHERE code=3")).toString(), QStringLiteral("Commerce (EBAC)"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT boys FROM feecode WHERE code=1")).toInt(), 1500);
    EXPECT_EQ(scalar(QStringLiteral("SELECT gfd FROM feecode WHERE code=1")).toString(), QStringLiteral("1,3"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT gfd FROM feecode WHERE code=3")).toString(), QString());
    // Every other code is cleared.
    EXPECT_EQ(scalar(QStringLiteral("SELECT descr || boys || girls || bfd || gfd FROM feecode WHERE code=5")).toString(),
              QStringLiteral("00"));
    // Codes missing from the file get empty texts and zero totals; '' || 0 || 0 || '' || '' gives
    // "00" for code 5. No row is deleted, so 20 remain.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM feecode")).toInt(), 20);
}

TEST_F(FeeDownloadTest, FeeCodesOfAnotherYearAskFirst) {
    // Type 0 fetches /man/pucfee0.csv. Its year differs, so No leaves every code as it was, and a
    // second try with Yes writes them.
    serve(QStringLiteral("/man/pucfee0.csv"), codeFile(QStringLiteral("2013-14")));
    openAs(0, kFeeCodesTab);
    prompts_.setNextAnswer(ui::Answer::No);
    click("cmdDownload");
    EXPECT_EQ(prompts_.last().text, QStringLiteral("The fee Code on central server is of 2013-14\r\nApply these settings"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Fee Structure"));
    expectBackAtRest();
    expectCodesUnchanged();
    prompts_.setNextAnswer(ui::Answer::Yes);
    click("cmdDownload");
    EXPECT_TRUE(closed());
    EXPECT_EQ(scalar(QStringLiteral("SELECT descr FROM feecode WHERE code=2")).toString(), QStringLiteral("Arts"));
}

TEST_F(FeeDownloadTest, EveryFailedAnswerLeavesTheDataAsItWas) {
    struct Case {
        const char* what;
        LocalHttpServer::Reply reply;
        bool notFound;  // shown in the label only; otherwise a message says nothing changed
    };
    LocalHttpServer::Reply cut{200, structureFile(QStringLiteral("2012-13"))};
    // cut announces twice its body's length, so the body ends before the announced size.
    cut.announcedLength = cut.body.size() * 2;
    LocalHttpServer::Reply stall{200, {}};
    // stall is the "no answer" case: an empty body announced as 400 bytes, with the server's stall
    // flag set.
    stall.stall = true;
    stall.announcedLength = 400;
    // A 404 or 500 status, an empty body, or a 200 page holding "404 Not Found" only change the
    // label. A cut body or no answer bring one message instead.
    const Case cases[] = {
        {"status 404", {404, "<html>missing</html>"}, true},
        {"status 500", {500, structureFile(QStringLiteral("2012-13"))}, true},
        {"empty body", {200, {}}, true},
        {"not-found page with success", {200, "<h1>404 Not Found</h1>"}, true},
        {"cut off", cut, false},
        {"no answer", stall, false},
    };
    for (const Case& c : cases) {
        // Each reply is tried on both tabs: the structure path from the heads tab and the type 0
        // code path from the codes tab.
        for (int tab : {kFeeHeadsTab, kFeeCodesTab}) {
            server_.setReply(kStructurePath, c.reply);
            server_.setReply(QStringLiteral("/man/pucfee0.csv"), c.reply);
            openAs(0, tab);
            prompts_.clear();
            click(tab == kFeeHeadsTab ? "cmdSync" : "cmdDownload");
            if (c.notFound) {
                EXPECT_EQ(label()->text(), QStringLiteral("Not found on server")) << c.what;
                EXPECT_TRUE(prompts_.shown().isEmpty()) << c.what;
            } else {
                ASSERT_EQ(prompts_.shown().size(), 1) << c.what;
                EXPECT_TRUE(prompts_.last().text.endsWith(QStringLiteral("Nothing was changed."))) << c.what;
            }
            expectBackAtRest();
            expectHeadsUnchanged();
            expectCodesUnchanged();
            // Deleting the window lets the next openAs build a fresh one.
            delete window_;
        }
    }
}

TEST_F(FeeDownloadTest, NoServerAddressIsReported) {
    // With an empty server address the message is shown and no request reaches the server.
    settings::setText(QString::fromLatin1(net::ServerBaseUrlSettingName), QString());
    openAs(0, kFeeHeadsTab);
    click("cmdSync");
    EXPECT_EQ(prompts_.last().text, QStringLiteral("The address of the server is not set.\r\nNothing was changed."));
    expectBackAtRest();
    EXPECT_TRUE(server_.requests().isEmpty());
}

TEST_F(FeeDownloadTest, ARejectedFeeStructureWritesNothing) {
    struct Case {
        const char* what;
        QByteArray body;
        const char* reason;
    };
    QByteArray tooMany = "FEE 2012-13;GOVT";
    // GOVT gets 25 fees, 10 to 250; the 25th goes to head 25.
    for (int i = 1; i <= 25; ++i) tooMany += "," + QByteArray::number(i * 10);  // head 25 does not exist
    tooMany += ";AIDED,1;UNAIDED,1;";
    // The other cases are a file with four records instead of five and a GOVT record with no fees.
    // The rejection comes before the preview, so of the two queued Yes answers none is used.
    const Case cases[] = {
        {"four records", "FEE 2012-13;GOVT,1,2;AIDED,1,2;UNAIDED,1,2", "has 4 records"},
        {"an unknown head", tooMany, "head 25"},
        {"no fees", "FEE 2012-13;GOVT;AIDED,1;UNAIDED,1;", "no fees"},
    };
    for (const Case& c : cases) {
        serve(kStructurePath, c.body);
        openAs(0, kFeeHeadsTab);
        prompts_.clear();
        prompts_.setNextAnswer(ui::Answer::Yes);
        prompts_.setNextAnswer(ui::Answer::Yes);
        click("cmdSync");
        ASSERT_EQ(prompts_.shown().size(), 1) << c.what;  // no preview
        EXPECT_TRUE(prompts_.last().text.contains(QString::fromLatin1(c.reason))) << prompts_.last().text.toStdString();
        EXPECT_TRUE(prompts_.last().text.endsWith(QStringLiteral("Nothing was changed.")));
        EXPECT_EQ(prompts_.last().title, QStringLiteral("Fee Structure"));
        expectBackAtRest();
        // Head 24 would have got 240 from the long GOVT record; it stays 0, so no fee of a
        // rejected file is written.
        EXPECT_EQ(fee(1).toInt(), 7);
        EXPECT_EQ(fee(24).toInt(), 0);
        delete window_;
    }
}

TEST_F(FeeDownloadTest, ARejectedFeeCodeFileWritesNothing) {
    struct Case {
        const char* what;
        QString body;
        const char* reason;
    };
    // Five more ";" bring a case to eight records, so only its own content causes the rejection.
    const QString tail = QStringLiteral(";;;;;");
    // The cases are six records, code 99 beyond the twenty codes, a record of five fields, a code
    // that is no number, a total of "ten", a distribution with a blank, and one of 101 characters.
    // Each message names its cause.
    const Case cases[] = {
        {"six records", QStringLiteral("2012-13;1~A~1~1~1~1;;;;"), "have 6 records"},
        {"an unknown code", QStringLiteral("2012-13;1~A~1~1~1~1;99~B~1~1~1~1") + tail, "fee code 99"},
        {"five fields", QStringLiteral("2012-13;1~A~1~1~1~1;2~B~1~1~1") + tail, "has 5 fields"},
        {"no code", QStringLiteral("2012-13;x~A~1~1~1~1") + tail, "no fee code"},
        {"a total that is no number", QStringLiteral("2012-13;1~A~1~1~1~1;2~B~ten~1~1~1") + tail, "ten"},
        {"a distribution with blanks", QStringLiteral("2012-13;1~A~1~1~1~1;2~B~1~1~1, 2~1") + tail, "1, 2"},
        {"a distribution too long", QStringLiteral("2012-13;2~B~1~1~") + QString(101, u'1') + QStringLiteral("~1") + tail,
         "at most 100"},
    };
    for (const Case& c : cases) {
        // Type 1 fetches /man/pucfee1.csv.
        serve(QStringLiteral("/man/pucfee1.csv"), c.body.toUtf8());
        openAs(1, kFeeCodesTab);
        prompts_.clear();
        click("cmdDownload");
        ASSERT_EQ(prompts_.shown().size(), 1) << c.what;
        EXPECT_TRUE(prompts_.last().text.contains(QString::fromLatin1(c.reason))) << prompts_.last().text.toStdString();
        EXPECT_TRUE(prompts_.last().text.endsWith(QStringLiteral("Nothing was changed.")));
        expectBackAtRest();
        expectCodesUnchanged();
        delete window_;
    }
}

TEST_F(FeeDownloadTest, WhileARequestRunsTheWindowRefusesSecondActions) {
    LocalHttpServer::Reply slow{200, structureFile(QStringLiteral("2012-13")) + QByteArray(6000, ' ') + ";"};
    // The reply pauses 150 ms and is lengthened by the spaces; the check at 200 ms below finds the
    // download still running.
    slow.pauseMs = 150;
    server_.setReply(kStructurePath, slow);
    openAs(0, kFeeHeadsTab);
    bool checked = false;
    // While the download runs, every button, both grids and the type list are disabled, and
    // Animation1 plays a movie. Further sync or download calls, direct or by click, start nothing.
    QTimer::singleShot(200, window_, [&] {
        checked = true;
        EXPECT_TRUE(window_->downloading());
        EXPECT_EQ(label()->text(), QStringLiteral("Checking server connection"));
        for (const char* name : {"cmdSync", "cmdDownload", "cmdClose", "cmdSave", "cmdNewFee", "cmdApply"})
            EXPECT_FALSE(child<QPushButton>(name)->isEnabled()) << name;
        EXPECT_FALSE(child<QTableWidget>("gdHeads")->isEnabled());
        EXPECT_FALSE(child<QTableWidget>("gdFee")->isEnabled());
        EXPECT_FALSE(child<QComboBox>("lstCollegeType")->isEnabled());
        auto* animation = child<QLabel>("Animation1");
        EXPECT_TRUE(animation->isVisible());
        ASSERT_NE(animation->movie(), nullptr);
        EXPECT_EQ(animation->movie()->state(), QMovie::Running);
        window_->cmdSync_Click();
        window_->cmdDownload_Click();
        click("cmdSync");
    });
    // The preview is answered No, so nothing is written and the window stays open.
    prompts_.setNextAnswer(ui::Answer::No);
    click("cmdSync");
    EXPECT_TRUE(checked);
    ASSERT_EQ(prompts_.shown().size(), 1);  // the one preview
    // Only one request reached the server, so the repeated actions during the download were
    // refused.
    EXPECT_EQ(server_.requests().size(), 1);
    expectBackAtRest();
    // At rest the movie is taken off Animation1.
    EXPECT_EQ(child<QLabel>("Animation1")->movie(), nullptr);
    EXPECT_TRUE(child<QComboBox>("lstCollegeType")->isEnabled());
}

// Closing the window during a code download is refused and stops the request, with no prompt and
// nothing written. Close then works normally.
TEST_F(FeeDownloadTest, TheCloseBoxStopsTheRequestAndWritesNothing) {
    LocalHttpServer::Reply slow{200, codeFile(QStringLiteral("2012-13")) + QByteArray(8000, ' ') + ";"};
    slow.pauseMs = 150;
    server_.setReply(QStringLiteral("/man/pucfee0.csv"), slow);
    openAs(0, kFeeCodesTab);
    bool refused = false;
    // close() returns false while the download runs.
    QTimer::singleShot(200, window_, [&] { refused = !window_->close(); });
    click("cmdDownload");
    EXPECT_TRUE(refused);
    EXPECT_TRUE(prompts_.shown().isEmpty());
    expectBackAtRest();
    expectCodesUnchanged();
    click("cmdClose");
    EXPECT_TRUE(closed());
}

TEST(FeeDownloadRules, AnswerKinds) {
    using schoolinfo::AnswerKind;
    // Builds a net::Result with only ok, status and cancelled set.
    auto result = [](bool ok, long status, bool cancelled = false) {
        net::Result r;
        r.ok = ok;
        r.status = status;
        r.cancelled = cancelled;
        return r;
    };
    // A successful reply with a body is Found. An empty body, or one containing "404 Not Found"
    // with exactly those capitals, is NotFound.
    EXPECT_EQ(schoolinfo::ClassifyAnswer(result(true, 200), "x"), AnswerKind::Found);
    EXPECT_EQ(schoolinfo::ClassifyAnswer(result(true, 200), ""), AnswerKind::NotFound);
    EXPECT_EQ(schoolinfo::ClassifyAnswer(result(true, 200), "a 404 Not Found b"), AnswerKind::NotFound);
    EXPECT_EQ(schoolinfo::ClassifyAnswer(result(true, 200), "404 not found"), AnswerKind::Found);  // exact letters only
    // A failed request is NotFound with status 404 and Failed with any other status, 200 or 0. It
    // is Cancelled when marked cancelled, even with status 200.
    EXPECT_EQ(schoolinfo::ClassifyAnswer(result(false, 404), ""), AnswerKind::NotFound);
    EXPECT_EQ(schoolinfo::ClassifyAnswer(result(false, 200), "half"), AnswerKind::Failed);
    EXPECT_EQ(schoolinfo::ClassifyAnswer(result(false, 0), ""), AnswerKind::Failed);
    EXPECT_EQ(schoolinfo::ClassifyAnswer(result(false, 200, true), ""), AnswerKind::Cancelled);
}

}  // namespace
