#pragma once
// The settings of the program's transfers, kept in the per-user settings store (TRNV, PITTING)
// beside the others. Nothing here has a built-in host: an installation that has not been given
// the maker's server address has none.

#include <QString>

namespace net {

// The base address of the maker's server, ending with "/" when set (setting ServerBaseUrl);
// empty when not set.
QString serverBaseUrl();

// How long a transfer may wait for a connection, or go without receiving anything, before it
// fails, in seconds (setting NetTimeoutSeconds, default 30).
int timeoutSeconds();

inline constexpr const char* ServerBaseUrlSettingName = "ServerBaseUrl";
inline constexpr const char* TimeoutSettingName = "NetTimeoutSeconds";
inline constexpr int kDefaultTimeoutSeconds = 30;

}  // namespace net
