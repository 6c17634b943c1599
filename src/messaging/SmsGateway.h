#pragma once
// The HTTP SMS gateway client: the gateway settings from the misc rows into the shared values,
// and one message sent at once with one GET of the gateway's address. The wait goes through the
// network layer, so the caller's window keeps repainting (the caller keeps its own controls
// disabled meanwhile). Nothing here shows a message, and the address, which carries the
// password, is never logged or shown.

#include "platform/net/Download.h"

#include <QString>

struct AppState;

// The fixed path of the gateway's send command, appended to the gateway address setting.
inline constexpr const char* kSmsGatewayPath = "/mvaayooapi/MessageCompose";

// Reads the misc rows SMSGateway, SMSuid, SMSpwd and SMSfooter into gSMSGateway, gSMSUser,
// gSMSPassword and gSMSFooter (texts without surrounding blanks). A key without a row leaves its
// shared value as it was.
void LoadSMSSettings(AppState& app);

// What a GET brought: the text as HttpGetText gives it, and beside it the HTTP status of the
// answer (0 when none came).
struct GatewayReply {
    QString text;
    long status = 0;
    // Whether the status is a success (2xx).
    bool statusOk() const { return status >= 200 && status <= 299; }
};

// Sends text to number through the gateway with the signed-in gateway account of app. The
// gateway's reply text, "404 Error", or "ERROR" when the request failed or no gateway address is
// set, with the answer's status. Every value travels percent-encoded from UTF-8.
GatewayReply SendSMSNow(const AppState& app, const QString& number, const QString& text,
                        const net::Options& options = net::defaultOptions());

// One GET of address: the answer's text (UTF-8 unless the answer names another charset) whatever
// its status, "404 Error" for status 404, "ERROR" for any failure (a server too slow to answer
// within the small-answer deadline included).
QString HttpGetText(const QString& address, const net::Options& options = net::defaultOptions());
// The same with the answer's status beside the text.
GatewayReply HttpGetReply(const QString& address, const net::Options& options = net::defaultOptions());
