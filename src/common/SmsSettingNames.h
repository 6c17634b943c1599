#pragma once
// Where the SMS gateway settings live: the gateway's address in the per-user settings store, and
// the misc rows of the database that the settings window keeps and the gateway client reads.

namespace smsnames {

// The gateway's scheme and host (and port), such as "https://host"; empty when not set.
inline constexpr const char* GatewaySettingName = "SmsGatewayUrl";

// misc.keyitem of each SMS row.
inline constexpr const char* GatewayRow = "SMSGateway";
inline constexpr const char* UserRow = "SMSuid";
inline constexpr const char* PasswordRow = "SMSpwd";
inline constexpr const char* FooterRow = "SMSfooter";

}  // namespace smsnames
