#pragma once
// The SMS gateway of a test: the local HTTP server answering the gateway's send path whatever its
// query, the gateway address and a one-second time-out in the per-user settings, the gateway
// account in misc, and the requests read back as decoded query values.

#include "LocalHttpServer.h"
#include "common/SmsSettingNames.h"
#include "messaging/SmsGateway.h"
#include "platform/db/Database.h"
#include "platform/net/NetSettings.h"
#include "platform/runtime/UserStore.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace attendance_test {

class LocalGateway {
public:
    explicit LocalGateway(db::Database& cn) : cn_(cn) {
        settings::setText(QString::fromLatin1(smsnames::GatewaySettingName), server_.baseUrl());
        settings::setText(QString::fromLatin1(net::TimeoutSettingName), QStringLiteral("1"));
        setAccount(QStringLiteral("college01"), QStringLiteral("secret"), QStringLiteral("GPU College Tarikere"));
        answer({.body = "Message Accepted"});
    }

    void setAccount(const QString& user, const QString& password, const QString& footer) {
        const std::pair<const char*, QString> rows[] = {
            {smsnames::UserRow, user}, {smsnames::PasswordRow, password}, {smsnames::FooterRow, footer}};
        for (const auto& [key, value] : rows) {
            cn_.exec(QStringLiteral("DELETE FROM misc WHERE keyitem=?"), {QString::fromLatin1(key)});
            cn_.exec(QStringLiteral("INSERT INTO misc (keyitem, descr) VALUES (?, ?)"), {QString::fromLatin1(key), value});
        }
    }

    // The gateway's base address, as the settings window takes it.
    QString address() const { return server_.baseUrl(); }

    void answer(testing_support::LocalHttpServer::Reply reply) {
        reply.anyQuery = true;
        server_.setReply(QString::fromLatin1(kSmsGatewayPath), reply);
    }

    // The decoded query values of each request, in order.
    QList<QMap<QString, QString>> requests() const {
        QList<QMap<QString, QString>> all;
        for (const QString& target : server_.requests()) {
            QMap<QString, QString> values;
            for (const QString& pair : target.section(u'?', 1).split(u'&'))
                values.insert(pair.section(u'=', 0, 0),
                              QString::fromUtf8(QByteArray::fromPercentEncoding(pair.section(u'=', 1).toLatin1())));
            all << values;
        }
        return all;
    }
    QStringList numbers() const {
        QStringList list;
        for (const auto& r : requests()) list << r.value(QStringLiteral("receipientno"));
        return list;
    }

private:
    db::Database& cn_;
    testing_support::LocalHttpServer server_;
};

}  // namespace attendance_test
