#pragma once
// The program's version: shown as "Version 6.9.6"; stamped into the database as "69.6".

#include <QString>

namespace version {

inline constexpr int kMajor = 6;
inline constexpr int kMinor = 9;
inline constexpr int kRevision = 6;

// "6.9.6"
inline QString dotted() {
    return QStringLiteral("%1.%2.%3").arg(kMajor).arg(kMinor).arg(kRevision);
}

// The database stamp: major and minor run together, a point, the revision ("69.6").
inline QString stamp() {
    return QStringLiteral("%1%2.%3").arg(kMajor).arg(kMinor).arg(kRevision);
}

}  // namespace version
