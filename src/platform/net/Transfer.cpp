/*
 * Sets libcurl up once, applies the options every transfer shares, and runs a transfer's blocking
 * work on a worker thread. The calling thread meanwhile keeps its Qt event loop running and calls
 * a tick callback.
 */
#include "platform/net/Transfer.h"

#include "platform/net/NetSettings.h"

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <thread>

namespace net::detail {

void initialiseCurl() {
    // call_once makes curl_global_init run a single time even when several threads start transfers
    // together.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

int timeoutOf(const Options& options) {
    return options.timeoutSeconds > 0 ? options.timeoutSeconds : kDefaultTimeoutSeconds;
}

void setCommonOptions(CURL* curl, const Options& options, char* errorText) {
    const long timeout = timeoutOf(options);
    // The peer is always verified; nothing turns this off.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // NOSIGNAL keeps libcurl from using signals for its time-outs, which matters because transfers
    // run on worker threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeout);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // The transfer is aborted once it moves less than 1 byte per second for the whole time-out; a
    // slow but steady transfer goes on.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, timeout);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
}

void runWhileEventsFlow(const std::function<void()>& work, const std::function<void()>& everyTick) {
    initialiseCurl();
    QEventLoop loop;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, everyTick);
    tick.start(50);
    // The quit is queued, so a worker that finishes after this check still ends exec once the loop
    // starts handling events.
    if (!done.load()) loop.exec();
    worker.join();
    tick.stop();
    everyTick();
}

}  // namespace net::detail
