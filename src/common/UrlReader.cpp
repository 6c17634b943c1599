/*
 * Fetches one address with the network layer's default options; the reader's time-out replaces the
 * default only when it is positive, and the body is cleared on failure.
 */
#include "common/UrlReader.h"

#include "platform/net/Download.h"

UrlResult UrlReader::OpenURL(const QString& url) const {
    net::Options options = net::defaultOptions();
    if (timeoutSeconds_ > 0) options.timeoutSeconds = timeoutSeconds_;
    UrlResult result;
    const net::Result r = net::fetch(url, result.body, options);
    result.ok = r.ok;
    result.status = static_cast<int>(r.status);
    result.error = r.error;
    if (!r.ok) result.body.clear();
    return result;
}
