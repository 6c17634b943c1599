/*
 * Checks the free functions that read raw modem answers, echo included, and prepare text for the
 * modem. Each table row pairs one answer with the result every reader should give, so all
 * classifiers are held to the same inputs.
 */
#include "messaging/AtAnswers.h"

#include <gtest/gtest.h>

namespace {

// Latin-1 keeps each byte of a literal as one character, so escapes such as \r and \xE9 stay
// exactly one QChar each.
QString t(const char* text) { return QString::fromLatin1(text); }

TEST(AtAnswersTest, OkErrorAndNetworkErrorAnywhereButFramed) {
    struct Case {
        const char* answer;
        bool ok, error, cms;
        const char* failure;
    };
    // A verdict counts only after an echo and inside CR LF framing: bare "OK", "AT\r\nOK" without
    // the closing pair, lowercase "ok" and a +CMS line with nothing before it all get the quoted
    // unexpected-response text, and an empty answer gets its own message.
    const Case cases[] = {
        {"AT\r\n\r\nOK\r\n", true, false, false, "Unexpected response: \"AT\r\n\r\nOK\r\n\""},
        {"OK", false, false, false, "Unexpected response: \"OK\""},
        {"AT\r\nOK", false, false, false, "Unexpected response: \"AT\r\nOK\""},
        {"\r\nok\r\n", false, false, false, "Unexpected response: \"\r\nok\r\n\""},
        {"AT+CMGF=1\r\n\r\nERROR\r\n", false, true, false, "Phone returned an error."},
        {"AT+CMGS=\"1\"\r\r\n+CMS ERROR: 500\r\n", false, false, true, "A network error occurred."},
        {"+CMS ERROR: 500\r\n", false, false, false, "Unexpected response: \"+CMS ERROR: 500\r\n\""},
        {"", false, false, false, "No answer from phone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(at::IsOK(t(c.answer)), c.ok);
        EXPECT_EQ(at::IsError(t(c.answer)), c.error);
        EXPECT_EQ(at::IsCmsError(t(c.answer)), c.cms);
        EXPECT_EQ(at::IsAnyError(t(c.answer)), c.error || c.cms);
        EXPECT_EQ(at::FailureText(t(c.answer)), t(c.failure));
    }
    EXPECT_TRUE(at::EndsWithPrompt(t("AT+CMGS=\"98\"\r\r\n> "), at::kSendPrompt));
    // The prompt must end the text; a prompt also at its start, or a line end after it, fails the
    // check.
    EXPECT_FALSE(at::EndsWithPrompt(t("> AT+CMGS=\"98\"\r\r\n> "), at::kSendPrompt));
    EXPECT_FALSE(at::EndsWithPrompt(t("AT+CMGS=\"98\"\r\r\n> \r\n"), at::kSendPrompt));
    EXPECT_FALSE(at::EndsWithPrompt(QString(), at::kSendPrompt));
}

TEST(AtAnswersTest, StatusReadings) {
    // The percentages fit the reading times 100 over 31: 18 gives 1800/31 = 58.06, expected 58,
    // and 1 gives 3.2, expected 3; 99 and 45, past 31, and answers with no "+CSQ: " value give
    // none.
    const std::pair<const char*, std::optional<int>> signalCases[] = {
        {"AT+CSQ\r\n\r\n+CSQ: 18,99\r\n\r\nOK\r\n", 58}, {"AT+CSQ\r\n\r\n+CSQ: 31,0\r\n\r\nOK\r\n", 100},
        {"AT+CSQ\r\n\r\n+CSQ: 0,0\r\n\r\nOK\r\n", 0},    {"AT+CSQ\r\n\r\n+CSQ: 1,0\r\n\r\nOK\r\n", 3},
        {"AT+CSQ\r\n\r\n+CSQ: 99,99\r\n\r\nOK\r\n", std::nullopt},
        {"AT+CSQ\r\n\r\n+CSQ: 45,0\r\n\r\nOK\r\n", std::nullopt},
        {"AT+CSQ\r\n\r\nOK\r\n", std::nullopt},          {"AT+CSQ\r\n", std::nullopt},
        {"AT+CSQ\r\n\r\n+CSQ 18\r\n\r\nOK\r\n", std::nullopt},
    };
    for (auto [answer, percent] : signalCases) EXPECT_EQ(at::SignalPercent(t(answer)), percent) << answer;

    // Only status 1 in the second field counts; status 5, a one-field reply or an ERROR ending all
    // read as not registered.
    const std::pair<const char*, bool> registrations[] = {
        {"AT+CREG?\r\n\r\n+CREG: 0,1\r\n\r\nOK\r\n", true},  {"AT+CREG?\r\n\r\n+CREG: 0,5\r\n\r\nOK\r\n", false},
        {"AT+CREG?\r\n\r\n+CREG: 0,1\r\n\r\nERROR\r\n", false}, {"AT+CREG?\r\n\r\n+CREG: 1\r\n\r\nOK\r\n", false},
        {"AT+CREG?\r\n\r\nOK\r\n", false},
    };
    for (auto [answer, registered] : registrations) EXPECT_EQ(at::IsRegistered(t(answer)), registered) << answer;

    EXPECT_EQ(at::PinState(t("AT+CPIN?\r\r\n+CPIN: READY\r\n\r\nOK\r\n")), t("PIN Not set"));
    EXPECT_EQ(at::PinState(t("AT+CPIN?\r\r\n+CPIN: SIM PIN\r\n\r\nOK\r\n")), t("PIN Set"));
    EXPECT_EQ(at::PinState(t("AT+CPIN?\r\r\n+CME ERROR: 10\r\n")), t("PIN Status unavilable"));

    EXPECT_EQ(at::Imsi(t("AT+CIMI\r\r\n404450123456789\r\n\r\nOK\r\n")), t("404450123456789"));
    EXPECT_EQ(at::Imsi(t("AT+CIMI\r")), std::nullopt);

    const at::OwnNumber number = at::ReadOwnNumber(t("AT+CNUM\r\n\r\n+CNUM: \"College\",\"+919876543210\",145\r\n\r\nOK\r\n"));
    // The name keeps its leading blank and both fields keep their quotes; an absent or one-field
    // +CNUM line gives "Not Set" for both.
    EXPECT_EQ(number.userName, t(" \"College\""));
    EXPECT_EQ(number.number, t("\"+919876543210\""));
    for (const char* answer : {"AT+CNUM\r\n\r\nOK\r\n", "AT+CNUM\r\n\r\n+CNUM: \"\"\r\n\r\nOK\r\n"}) {
        const at::OwnNumber missing = at::ReadOwnNumber(t(answer));
        EXPECT_EQ(missing.userName, t("Not Set")) << answer;
        EXPECT_EQ(missing.number, t("Not Set")) << answer;
    }

    EXPECT_EQ(at::Manufacturer(t("AT+CGMI\r\n\r\n+CGMI: WAVECOM MODEM\r\n\r\nOK\r\n")), t("WAVECOM MODEM"));
    // Only a "+CGMI: " line is read, so a bare manufacturer line gives nothing.
    EXPECT_EQ(at::Manufacturer(t("AT+CGMI\r\n\r\nWAVECOM MODEM\r\n\r\nOK\r\n")), std::nullopt);
    EXPECT_EQ(at::Manufacturer(t("AT+CGMI\r\nOK")), std::nullopt);
}

TEST(AtAnswersTest, WhatGoesToTheModem) {
    // Characters outside Latin-1 become '?' and é becomes the single byte 0xE9; ModemText reads
    // bytes back the same way.
    EXPECT_EQ(at::ModemBytes(QString::fromUtf8("Ré ಕ\r")), QByteArray("R\xE9 ?\r"));
    EXPECT_EQ(at::ModemText(QByteArray("\xE9\r\n")), QString::fromUtf8("é\r\n"));
    // Numbers are trimmed at both ends; a double quote, CR, LF or tab anywhere rejects the whole
    // number, while commas, hyphens and an empty text pass.
    const std::pair<const char*, std::optional<QString>> numbers[] = {
        {" 9876543210 ", t("9876543210")},
        {"98765-43210, 9123456789", t("98765-43210, 9123456789")},
        {"", t("")},
        {"98765\"43210", std::nullopt},
        {"9876543210\rAT+CMGD=1", std::nullopt},
        {"98765\n", std::nullopt},
        {"98765\t1", std::nullopt},
    };
    for (auto [ge, number] : numbers) EXPECT_EQ(at::HeaderNumber(t(ge)), number) << ge;
    // Ctrl-Z and escape are dropped from the body, while carriage returns are kept.
    EXPECT_EQ(at::MessageBody(t("Dear\x1A Parent\x1B\rBye")), t("Dear Parent\rBye"));
}

}  // namespace
