/*
 * Sends SMS over an HTTP gateway. LoadSMSSettings must run before SendSMSNow, because SendSMSNow
 * signs in with the account that the misc rows give to app. SendSMSNow builds a query from the
 * base address setting and percent-encoded values, then sends it through HttpGetReply.
 * HttpGetReply fetches with the body of any status kept, and decodes that body by the charset the
 * answer names.
 */
#include "messaging/SmsGateway.h"

#include "common/AppState.h"
#include "common/NameHelpers.h"
#include "common/SmsSettingNames.h"
#include "platform/db/Database.h"
#include "platform/runtime/UserStore.h"
#include "platform/runtime/VbRuntime.h"

#include <QStringDecoder>

#include <optional>

namespace {

// No row gives nullopt, which callers treat as leaving the setting unchanged; a row with empty
// text still gives a value.
std::optional<QString> miscValue(db::Database& cn, const char* key) {
    db::Statement st = cn.prepare(QStringLiteral("SELECT descr FROM misc WHERE keyitem=?"));
    st.bind(1, QString::fromLatin1(key));
    if (!st.step()) return std::nullopt;
    return st.text(0);
}

QByteArray queryValue(const QString& value) { return value.toUtf8().toPercentEncoding(); }

// The charset named by a Content-Type ("text/plain; charset=ISO-8859-1"), empty when none.
QByteArray charsetOf(const QString& contentType) {
    // The media type before the first ';' is skipped: "text/plain; charset=\"UTF-8\"" gives UTF-8
    // once the quotes are stripped.
    const QStringList parts = contentType.split(u';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString part = parts.at(i).trimmed();
        if (!part.startsWith(QLatin1String("charset="), Qt::CaseInsensitive)) continue;
        QString name = part.mid(8).trimmed();
        if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"')) name = name.mid(1, name.size() - 2);
        return name.toLatin1();
    }
    return {};
}

QString decodeAnswer(const QByteArray& body, const QString& contentType) {
    const QByteArray charset = charsetOf(contentType);
    if (!charset.isEmpty()) {
        // A charset Qt does not know gives an invalid decoder and falls through to UTF-8.
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid()) return decoder.decode(body);
    }
    return QString::fromUtf8(body);
}

}  // namespace

void LoadSMSSettings(AppState& app) {
    db::Database& cn = app.db();
    // The gateway text is turned into a number with vb::Val and narrowed to float.
    if (auto gateway = miscValue(cn, smsnames::GatewayRow)) app.gSMSGateway = static_cast<float>(vb::Val(*gateway));
    if (auto user = miscValue(cn, smsnames::UserRow)) app.gSMSUser = TrimBlanks(*user);
    if (auto password = miscValue(cn, smsnames::PasswordRow)) app.gSMSPassword = TrimBlanks(*password);
    if (auto footer = miscValue(cn, smsnames::FooterRow)) app.gSMSFooter = TrimBlanks(*footer);
}

GatewayReply SendSMSNow(const AppState& app, const QString& number, const QString& text, const net::Options& options) {
    // Trailing slashes are removed so the fixed path joins with exactly one slash; a blank setting
    // stops here with "ERROR" and status 0.
    QString base = settings::text(QString::fromLatin1(smsnames::GatewaySettingName)).trimmed();
    while (base.endsWith(u'/')) base.chop(1);
    if (base.isEmpty()) return {QStringLiteral("ERROR"), 0};
    // User and password travel in one parameter, each encoded on its own, so the colon between
    // them stays unencoded.
    const QByteArray query = "?user=" + queryValue(app.gSMSUser) + ':' + queryValue(app.gSMSPassword) +
                             "&senderID=" + queryValue(QStringLiteral("TEST SMS")) +
                             "&receipientno=" + queryValue(number) + "&msgtxt=" + queryValue(text) + "&state=4";
    return HttpGetReply(base + QLatin1String(kSmsGatewayPath) + QString::fromLatin1(query), options);
}

QString HttpGetText(const QString& address, const net::Options& options) { return HttpGetReply(address, options).text; }

GatewayReply HttpGetReply(const QString& address, const net::Options& options) {
    net::Options keepAll = options;
    // Keeping the body of any status lets an error answer's text reach the caller instead of being
    // dropped.
    keepAll.keepBodyOfAnyStatus = true;
    QByteArray body;
    const net::Result result = net::fetch(address, body, keepAll);  // within the small-answer deadline
    // An incomplete fetch gives "ERROR", with whatever status the network layer reported.
    if (!result.complete) return {QStringLiteral("ERROR"), result.status};
    if (result.status == 404) return {QStringLiteral("404 Error"), result.status};
    return {decodeAnswer(body, result.contentType), result.status};
}
