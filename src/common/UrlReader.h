#pragma once
// The main window's download service (Inet1): an HTTP GET of one address through the network
// layer, which keeps the windows working while it waits, gives up after the time-out setting
// and always verifies TLS peers. Failure is a value, never an exception.

#include <QByteArray>
#include <QString>

struct UrlResult {
    bool ok = false;
    int status = 0;   // the HTTP status, 0 when no answer came
    QByteArray body;  // the answer's body when ok
    QString error;    // why it failed, when not ok
};

class UrlReader {
public:
    // A time-out in seconds other than the setting's (0: the setting).
    void setTimeoutSeconds(int seconds) { timeoutSeconds_ = seconds; }

    // Reads url. Only a successful answer that arrived whole counts as ok.
    UrlResult OpenURL(const QString& url) const;

private:
    int timeoutSeconds_ = 0;
};
