#pragma once
// User accounts as sign-in and the password window use them: the lookup of an account by its
// login, the check of its password hash, its rights, and the change of its password.

#include <QString>

namespace db {
class Database;
}

enum class SignInOutcome { SignedIn, UnknownUser, WrongPassword, Locked };

struct SignInResult {
    SignInOutcome outcome = SignInOutcome::UnknownUser;
    qint16 id = 0;
    QString login;
    QString name;
    qint16 rights = 0;
    int sex = 0;
};

// Looks the account up by the typed user name (blanks around it removed, letter case ignored)
// and checks the password exactly as typed. The rights of an account whose rights value cannot
// be deciphered are 0: locked.
SignInResult CheckSignIn(db::Database& cn, const QString& userName, const QString& password,
                         const QString& cipherKey);

// The rights number of an account from the stored cipher of its rights text; 0 when empty or
// when it does not decipher.
qint16 RightsFromStored(const QVariant& stored, const QString& cipherKey);

// Stores a new password hash for the account. False when no row was changed.
bool ChangePassword(db::Database& cn, qint16 userId, const QString& newPassword);
