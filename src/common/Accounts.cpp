/*
 * Signs users in against the mastar table and stores new password hashes. CheckSignIn finds the
 * row by login, verifies the password against the stored hash, and only then reads the rights
 * through RightsFromStored. Rights of 0 mark the account locked.
 */
#include "common/Accounts.h"

#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"
#include "common/CryptText.h"
#include "common/PasswordHash.h"


qint16 RightsFromStored(const QVariant& stored, const QString& cipherKey) {
    if (stored.isNull()) return 0;
    // A blob is deciphered as stored; a text value is first turned into bytes with
    // TextToUnitBytes.
    const QByteArray bytes = stored.typeId() == QMetaType::QByteArray ? stored.toByteArray()
                                                                      : TextToUnitBytes(stored.toString());
    if (bytes.isEmpty()) return 0;
    const std::optional<QString> text = DecipherBytes(bytes, cipherKey);
    if (!text) return 0;
    // The leading number of the text, rounded half to even; a number out of range is no right.
    const double value = vb::Round(vb::Val(*text));
    // A deciphered "40000" fails this check and gives 0; "2.5" rounds to 2 and passes.
    if (value < -32768 || value > 32767) return 0;
    return static_cast<qint16>(value);
}

SignInResult CheckSignIn(db::Database& cn, const QString& userName, const QString& password,
                         const QString& cipherKey) {
    SignInResult result;
    db::Statement st = cn.prepare(QStringLiteral("SELECT ID, UID, Name, PWD, USR, Sex FROM mastar WHERE UID=?"));
    st.bind(1, userName.trimmed().toUpper());
    // No matching row leaves the default outcome, UnknownUser.
    if (!st.step()) return result;

    result.id = static_cast<qint16>(st.value(0).toLongLong());
    result.login = st.value(1).toString();
    result.name = st.value(2).toString();
    result.sex = st.value(5).toInt();
    // A wrong password returns with id, login, name and sex filled but rights 0.
    if (!password::verify(password, st.value(3).toString())) {
        result.outcome = SignInOutcome::WrongPassword;
        return result;
    }
    result.rights = RightsFromStored(st.value(4), cipherKey);
    result.outcome = result.rights != 0 ? SignInOutcome::SignedIn : SignInOutcome::Locked;
    return result;
}

bool ChangePassword(db::Database& cn, qint16 userId, const QString& newPassword) {
    // Success is exactly one changed row; a missing id changes none.
    return cn.exec(QStringLiteral("UPDATE mastar SET PWD=? WHERE ID=?"), {password::hash(newPassword), userId}) == 1;
}
