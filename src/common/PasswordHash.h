#pragma once
// User passwords are never stored in a form that can be turned back into the password: each
// account keeps a salted PBKDF2-HMAC-SHA256 hash with its iteration count, as one text
// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".

#include <QString>

namespace password {

inline constexpr int kIterations = 120000;

// A new hash of the password with a fresh random salt.
QString hash(const QString& password, int iterations = kIterations);

// True when the stored text is a hash of ours and the password gives the same hash.
// An empty or foreign stored text never matches.
bool verify(const QString& password, const QString& stored);

}  // namespace password
