/*
 * Checks an admission form, turns it into column values for the Students table, and writes them.
 * CheckStudentForm decides whether an entry may be stored at all. StudentColumnValues builds the
 * ordered list of column names and values, trimming and shortening text as it goes.
 * StoreStudentRow writes that list as an insert or an update and gives the row its sid, all inside
 * one transaction. A caller checks first, then builds the columns, then stores them.
 */
#include "admission/StudentRecord.h"

#include "common/NameHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/RowWrites.h"
#include "platform/runtime/VbRuntime.h"

#include <QStringList>

#include <cmath>

namespace admission {

namespace {

// The leading number of a text as a value for a number column: whole numbers as integers.
QVariant recNumber(const QString& text) {
    // vb::Val reads only the leading number, so "42kg" gives 42 and text without a leading number
    // is not refused here.
    const double v = vb::Val(text);
    // Whole values become integers, so "42.0" is stored as 42 and "12.5" stays 12.5; the 9.0e15
    // bound stays below 2^53, where doubles still hold every integer exactly, so the cast loses
    // nothing.
    if (std::floor(v) == v && std::fabs(v) < 9.0e15) return QVariant(static_cast<qint64>(v));
    return QVariant(v);
}

QString recTrim(const QString& text) { return TrimBlanks(text); }

}  // namespace

std::optional<EntryRefusal> CheckStudentForm(const StudentForm& form, bool newEntry, const QDate& today) {
    // The name is checked first, so a form lacking both a name and a date reports the name; tab -1
    // leaves the shown tab alone.
    if (TrimBlanks(form.name).isEmpty()) return EntryRefusal{QStringLiteral("Student Name"), QStringLiteral("txtEName"), -1};
    // An existing entry may go on without a date, because the DOB column is then left untouched
    // rather than cleared.
    const bool dobMissing = !form.dob && newEntry;
    // A date in today's year refuses new and existing entries alike.
    if (dobMissing || (form.dob && form.dob->year() == today.year()))
        return EntryRefusal{QStringLiteral("Date of Birth"), QStringLiteral("dtpDOB"), 0};
    return std::nullopt;
}

int RegisterAfterTransfer(int registerExt, bool transfer) {
    // Example: registerExt 1 with the box ticked gives 0, 0 gives 1, and 2 also gives 1.
    if (!transfer) return registerExt;
    return registerExt == 1 ? 0 : 1;
}

StudentColumns StudentColumnValues(const StudentForm& f, int registerExt) {
    StudentColumns c;
    // Each put appends, so the list order is exactly the call order below and no column is merged.
    auto put = [&c](const char* column, const QVariant& value) { c.append({QString::fromLatin1(column), value}); };
    auto date = [&put](const char* column, const std::optional<QDate>& d) {
        // A date box without a date leaves its column as it is.
        if (d) put(column, *d);
    };

    put("ext", RegisterAfterTransfer(registerExt, f.transfer));
    // Only a chosen position above 0 writes the handicap text; position 0 or no choice writes
    // empty text.
    put("PH", f.handicap.index > 0 ? f.handicap.text : QString());
    put("confirm", f.finalised ? 1 : 0);
    put("Sex", f.male ? 1 : 0);
    date("DOB", f.dob);
    // The name is trimmed before it is upper-cased, so outer blanks never reach the column.
    put("Name", recTrim(f.name).toUpper());
    put("Hesaru", recTrim(f.kannadaName));
    put("BirthPlace", recTrim(f.birthPlace));
    put("Town", recTrim(f.town));
    put("Taluk", recTrim(f.taluk.text).left(50));
    put("District", recTrim(f.district.text));
    put("Nationality", recTrim(f.nationality));
    put("Religion", recTrim(f.religion.text).left(50));
    put("Caste", recTrim(f.caste.text).left(50));
    // Example: "X" and "SSLC" give "X, SSLC", which is then cut to its first 10 characters.
    put("ClassStudied", (f.classStudied + QStringLiteral(", ") + f.previousClass.text).left(10));
    put("Category", f.category.text);
    put("MotherTounge", f.motherTongue.text.left(20));
    put("SpokenLanguages", recTrim(f.spokenLanguages));
    put("Height", recNumber(f.height));
    put("Weight", recNumber(f.weight));
    put("BloodGroup", f.bloodGroup);
    put("HealthInfo", recTrim(f.healthInfo));
    put("pAdd", recTrim(f.pAddress));
    put("pTaluk", f.pTaluk.text.left(50));
    put("pDist", f.pDistrict.text.left(50));
    put("pState", f.pState.text.left(50));
    put("pPin", f.pPin);
    put("pPhone", recTrim(f.pPhone));
    put("pEmail", recTrim(f.pEmail));
    put("cAdd", recTrim(f.cAddress));
    put("cTaluk", recTrim(f.cTaluk.text));
    put("cDist", f.cDistrict.text.left(25));
    put("cState", f.cState.text.left(25));
    put("cPin", recTrim(f.cPin));
    put("cPhone", recTrim(f.cPhone));
    put("cEmail", recTrim(f.cEmail));
    put("gName", recTrim(f.guardian));
    put("gAdd", recTrim(f.gAddress));
    put("gPhone", recTrim(f.gPhone));
    put("gEmail", recTrim(f.gEmail));
    put("fName", recTrim(f.father).toUpper());
    put("Tande", recTrim(f.tande));
    put("fLiving", f.fatherLiving.index);
    put("fQuali", f.fatherQualification.left(50));
    put("fOccup", recTrim(f.fatherJob).left(50));
    put("mName", recTrim(f.mother).toUpper());
    put("Taayi", recTrim(f.tayi));
    put("mLiving", f.motherLiving.index);
    put("mQuali", recTrim(f.motherQualification));
    put("mOccup", recTrim(f.motherJob));
    put("income", recTrim(f.income));
    put("dependents", recNumber(f.dependents));
    // The four sibling lists are written as text, in this column order.
    const char* siblings[4] = {"SBro", "BBro", "SSis", "BSis"};
    for (int i = 0; i < 4; ++i) put(siblings[i], f.brothers[i].text);
    // No previous class chosen (-1) writes 0; the first item writes 1.
    put("CLS", f.previousClass.index + 1);
    put("LastSchool", recTrim(f.lastSchool));
    put("QualifiedForPromotion", f.eligibleToPromote ? 1 : 0);
    put("LMOI", f.studyMedium.text.left(50));
    put("TCNumber", f.tcNumber.left(15));
    date("TCDate", f.tcDate);
    put("Crafts", f.crafts.left(50));
    put("AdmitNo", recTrim(f.admitNo).left(25));
    date("AdmitDate", f.admitDate);
    put("Extra", recTrim(f.extra.text).left(50));
    put("AdmitClass", f.firstYear ? 1 : 2);
    put("CMOI", f.mediumAdmitted.text);
    // Core is written only when a scheme is chosen, while Comb is written always and is empty when
    // none is chosen.
    if (f.scheme.index >= 0) put("Core", f.scheme.data);
    put("Comb", f.scheme.index >= 0 ? f.scheme.text.left(8) : QString());
    // Both languages must be chosen; their data are zero-padded to two digits each, so 3 and 12
    // give "0312".
    if (f.language1.index >= 0 && f.language2.index >= 0)
        put("Lang", QStringLiteral("%1%2").arg(f.language1.data, 2, 10, QChar(u'0')).arg(f.language2.data, 2, 10, QChar(u'0')));
    put("SSLCRg", recTrim(f.sslcRegister));
    // A blank SSLC year, or marks whose leading number is 0, leave those columns as they are.
    if (!f.sslcYear.isEmpty()) put("SSLCYr", f.sslcYear);
    if (vb::Val(f.marks) != 0) put("MO", recNumber(f.marks));
    if (vb::Val(f.maxMarks) != 0) put("MM", recNumber(f.maxMarks));
    put("RS", f.reservation.index);
    // sess is 1 for the annual exam and 2 otherwise.
    put("sess", f.annualExam ? 1 : 2);
    put("quota", f.managementSeat ? QStringLiteral("M") : QString());
    put("feecode", f.feeCode.index);
    return c;
}

qint32 StoreStudentRow(db::Database& db, qint32 id, const StudentColumns& columns) {
    // Both writes below sit inside this transaction and are kept only by the commit at the end.
    db::Transaction tx(db);
    // An id of 0 means a new row, and id becomes the new row's ID so the sid step and the caller
    // both get it.
    if (id == 0) {
        id = static_cast<qint32>(db::insertRow(db, QStringLiteral("Students"), columns));
    } else if (db::updateRow(db, QStringLiteral("Students"), columns, QStringLiteral("ID"), id) == 0) {
        throw db::Error(QStringLiteral("The student's row is no longer in the admission register"), 0);
    }
    // The key: a row without one (empty, Null or 0) takes its ID.
    db.exec(QStringLiteral("UPDATE Students SET sid=ID WHERE ID=? AND (sid IS NULL OR sid='' OR sid=0)"), {id});
    // The commit comes after the sid update, so the row and its sid are kept together or not at
    // all.
    tx.commit();
    return id;
}

}  // namespace admission
