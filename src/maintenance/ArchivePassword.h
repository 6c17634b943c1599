#pragma once
// The password of the backup archives: the per-user setting ArchivePassword, whose default is
// the password every backup of the program has been made with.

#include <QString>

QString ArchivePassword();

inline constexpr const char* ArchivePasswordSettingName = "ArchivePassword";
