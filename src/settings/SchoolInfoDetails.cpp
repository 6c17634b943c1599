/*
 * Loads and stores the settings window's institution details, SMS settings and per-user options.
 * LoadInstitutionForm starts from the shared values in AppState and fills in the rest from the
 * MSSysInfo row with ID 1. LoadSmsSettings reads four misc rows and inserts any missing one with
 * its default; the options and the gateway address live in per-user settings. On save,
 * NormalisedForSave comes before WriteInstitutionRow, and both write functions rely on the
 * caller's transaction. List choices are stored as positions in the fixed lists returned here.
 */
#include "settings/SchoolInfoDetails.h"

#include "platform/db/Database.h"
#include "platform/db/RecordSet.h"
#include "platform/runtime/VbRuntime.h"
#include "settings/SettingsError.h"
#include "common/AppState.h"
#include "common/CryptText.h"
#include "common/UserSettings.h"

#include <QUrl>

namespace schoolinfo {

QStringList AreaCodes() { return {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}; }

QStringList CollegeTypes() {
    return {QStringLiteral("Govt. PU College"), QStringLiteral("Pvt. Aided College"),
            QStringLiteral("Pvt. Unaided Colleges")};
}

QStringList Managements() {
    return {QStringLiteral("Govt"), QStringLiteral("Minority"), QStringLiteral("SC/ST"), QStringLiteral("Others")};
}

QStringList EducationTypes() {
    return {QStringLiteral("Co-Education"), QStringLiteral("College for Men"), QStringLiteral("College for Women")};
}

// "The name of the college", "place" and "address" in the Kannada font.
QString KannadaNameCaption() {
    // fromLatin1 maps each byte to the character with the same code, so the bytes reach the font
    // unchanged.
    return QString::fromLatin1("\x50\xC1\xAF\xC9\xC3\x66\xA3\xC0\x20\xBA\xC9\xB8\xC0\x67\xC0\xC4");
}
QString KannadaPlaceCaption() { return QString::fromLatin1("\xB8\xC0\xDC\xBC\xC0"); }
QString KannadaAddressCaption() { return QString::fromLatin1("\xAB\xBC\xC1\xB8\xC0"); }

namespace {

// A list position stored as a number: the position when it lies in the list, else the first.
int listPosition(const QString& stored, int count) {
    // A value is accepted only as a whole number inside the list. With three entries, "2" gives 2,
    // while "2.5", "3", "-1" and the empty text all give 0.
    if (stored.isEmpty()) return 0;
    const double v = vb::Val(stored);
    const int position = static_cast<int>(v);
    return (position == v && position >= 0 && position < count) ? position : 0;
}

QString onOff(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

bool settingOn(const char* key, const char* defaultText) {
    // Any setting whose leading number is non-zero counts as on; text that vb::Val reads as 0
    // counts as off.
    return vb::Val(settings::text(QString::fromLatin1(key), QString::fromLatin1(defaultText))) != 0;
}

}  // namespace

InstitutionDetails LoadInstitutionForm(const AppState& app) {
    InstitutionDetails d;
    // These come from the shared values, not the row, so they are filled even when the row is
    // missing.
    d.collegeLabel = app.gCollegeName + QStringLiteral(", ") + app.gCollegePlace;
    d.nameK = app.gCollegeNameK;
    d.placeK = app.gCollegePlaceK;
    d.addressK = app.gCollegeAddressK;
    d.address = app.gCollegeAddress;
    d.pin = app.gCollegePin;
    d.collegeCode = QStringLiteral("???");

    db::RecordSet rs;
    rs.open(*app.gCn, QStringLiteral("SELECT * FROM MSSysInfo WHERE ID=1"));
    if (!rs.hasCurrent()) return d;
    auto text = [&](const char* name) { return db::FieldText(rs, QString::fromLatin1(name), QString()); };
    // If FieldText returns its fallback, the state keeps the struct's default text.
    d.state = db::FieldText(rs, QStringLiteral("F14"), d.state);
    d.phone = text("F16");
    d.fax = text("F17");
    d.email = text("F18");
    d.mobile = text("hmmob");
    d.composite = vb::Val(text("F23")) != 0;
    d.taluk = text("F12");
    d.district = text("F13");
    d.collegeCode = db::FieldText(rs, QStringLiteral("schcd"), QStringLiteral("???"));
    d.collegeType = listPosition(text("F24"), static_cast<int>(CollegeTypes().size()));
    d.educationType = listPosition(text("F25"), static_cast<int>(EducationTypes().size()));
    const QString area = db::FieldText(rs, QStringLiteral("areacode"), QStringLiteral("A"));
    // indexOf gives -1 for a code not in the list, which marks no selection; the fallback "A"
    // gives index 0.
    d.areaIndex = static_cast<int>(AreaCodes().indexOf(area));
    return d;
}

SmsSettings LoadSmsSettings(db::Database& cn, const QString& collegeName, const QString& mobile) {
    SmsSettings sms;
    // Returns the stored text, or inserts the key with its default and returns nullopt so the
    // caller keeps its own value. Each call prepares its own statement.
    auto read = [&](const QString& key, const QString& defaultText) -> std::optional<QString> {
        db::Statement st = cn.prepare(QStringLiteral("SELECT descr FROM misc WHERE keyitem=?"));
        st.bind(1, key);
        if (st.step()) return st.text(0);
        cn.exec(QStringLiteral("INSERT INTO misc (keyitem,descr) VALUES (?,?)"), {key, defaultText});
        return std::nullopt;
    };
    sms.gatewayAddress = SmsGateways().value(0);
    if (auto gateway = read(QString::fromLatin1(smsnames::GatewayRow), QStringLiteral("0"))) {
        const double v = vb::Val(*gateway);
        const int position = static_cast<int>(v);
        // Uses the same whole-number rule as listPosition, but a bad value gives -1. Since
        // SmsGateways has one entry, only "0" selects it.
        sms.gatewayIndex = (position == v && position >= 0 && position < SmsGateways().size()) ? position : -1;
    }
    if (auto user = read(QString::fromLatin1(smsnames::UserRow), QString())) sms.user = user->trimmed();
    if (auto password = read(QString::fromLatin1(smsnames::PasswordRow), QString())) sms.password = password->trimmed();
    const QString footer = collegeName + QStringLiteral("\r\nMo:") + mobile;
    // A new footer row gets the built default, which is then used untrimmed. For example, name
    // "ABC" and mobile "98" give "ABC\r\nMo:98".
    if (auto stored = read(QString::fromLatin1(smsnames::FooterRow), footer))
        sms.footer = stored->trimmed();
    else
        sms.footer = footer;
    return sms;
}

Options LoadOptions() {
    Options o;
    o.backupPhoto = settingOn("BKUPH", "1");
    o.askPhoto = settingOn("ASKPH", "0");
    o.nudi = settingOn("NUDI", "0");
    return o;
}

void StoreNudiOption(bool on) { settings::setText(QStringLiteral("NUDI"), onOff(on)); }

QStringList SmsGateways() {
    return {settings::text(QString::fromLatin1(SmsGatewaySettingName), QString())};
}

QString NormalisedSmsGatewayAddress(const QString& typed) {
    QString address = typed.trimmed();
    while (address.endsWith(u'/')) address.chop(1);
    return address;
}

bool IsSmsGatewayAddress(const QString& typed) {
    const QString address = NormalisedSmsGatewayAddress(typed);
    // The empty text means no gateway and is accepted.
    if (address.isEmpty()) return true;
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

void StoreSmsGatewayAddress(const QString& address) {
    settings::setText(QString::fromLatin1(SmsGatewaySettingName), NormalisedSmsGatewayAddress(address));
}

void WriteSmsSettings(db::Database& cn, const SmsSettings& sms) {
    const QString sql = QStringLiteral("UPDATE misc SET descr=? WHERE keyitem=?");
    // These are UPDATEs only, so each row must already exist, as LoadSmsSettings ensures by
    // inserting missing ones.
    cn.exec(sql, {QString::number(sms.gatewayIndex), QString::fromLatin1(smsnames::GatewayRow)});
    cn.exec(sql, {sms.user.trimmed(), QString::fromLatin1(smsnames::UserRow)});
    cn.exec(sql, {sms.password.trimmed(), QString::fromLatin1(smsnames::PasswordRow)});
    cn.exec(sql, {sms.footer.trimmed(), QString::fromLatin1(smsnames::FooterRow)});
}

bool InstitutionRowExists(db::Database& cn) {
    return !cn.scalar(QStringLiteral("SELECT ID FROM MSSysInfo WHERE ID=1")).isNull();
}

InstitutionDetails NormalisedForSave(const InstitutionDetails& d) {
    InstitutionDetails n = d;
    // The state is not in this list, so its blanks are kept.
    for (QString* s : {&n.nameK, &n.placeK, &n.addressK, &n.address, &n.taluk, &n.district, &n.pin, &n.phone,
                       &n.fax, &n.mobile, &n.email})
        *s = s->trimmed();
    if (n.nameK.isEmpty()) n.nameK = QStringLiteral("-");
    if (n.placeK.isEmpty()) n.placeK = QStringLiteral("-");
    return n;
}

void WriteInstitutionRow(db::Database& cn, const InstitutionDetails& d, const QString& key) {
    const auto nameK = EncipherToBytes(d.nameK, key);
    const auto placeK = EncipherToBytes(d.placeK, key);
    // Both are enciphered before any write, so a failure leaves the row as it was.
    if (!nameK || !placeK)
        throw SettingsError(QStringLiteral("The Kannada name and place could not be enciphered"), QStringLiteral("Settings"));
    const QStringList areas = AreaCodes();
    // An index outside the list, such as -1 from LoadInstitutionForm, binds a null text as the
    // area code.
    const QString area = d.areaIndex >= 0 && d.areaIndex < areas.size() ? areas.at(d.areaIndex) : QString();
    // The bound values follow the SET list one by one. collegeCode and collegeLabel are never
    // written.
    cn.exec(QStringLiteral("UPDATE MSSysInfo SET F16=?, F17=?, F18=?, F23=?, F24=?, F25=?, areacode=?, "
                           "F03=?, F06=?, F07=?, F04=?, F15=?, F14=?, hmmob=?, F12=?, F13=? WHERE ID=1"),
            {d.phone, d.fax, d.email, d.composite ? 1 : 0, d.collegeType, d.educationType, area, *nameK, *placeK,
             d.addressK, d.address, d.pin, d.state, d.mobile, d.taluk, d.district});
}

}  // namespace schoolinfo
