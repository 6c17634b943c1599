#pragma once
// What the transfers of this layer share inside it: libcurl set up once, the settings every
// transfer carries, and the worker thread that runs a transfer while the caller's events flow.

#include "platform/net/Download.h"

#include <curl/curl.h>

#include <functional>

namespace net::detail {

// Sets libcurl up once for the program.
void initialiseCurl();

// The time-out of a transfer in seconds: the options' own, or the default when they set none.
int timeoutOf(const Options& options);

// The settings of every transfer: time-outs, the TLS peer and host name always verified, no
// signals, the error text into errorText (CURL_ERROR_SIZE bytes).
void setCommonOptions(CURL* curl, const Options& options, char* errorText);

// Runs work on a worker thread while this thread keeps handling its events; everyTick runs on
// this thread every 50 ms and once more after the work has ended.
void runWhileEventsFlow(const std::function<void()>& work, const std::function<void()>& everyTick);

}  // namespace net::detail
