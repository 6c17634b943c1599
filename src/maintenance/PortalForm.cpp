/*
 * Supplies what the portal window needs. Two register queries give the admission years and the
 * count admitted to a course in a year. Three addresses are read from per-user settings, and the
 * local page defaults to the form page shipped in the program folder. The fill script is built
 * from fixed sample fields: the field list is encoded as JSON and passed as the argument of one
 * self-calling JavaScript function. That function sets each named element's value or marks the
 * listed choice elements as checked. No register data goes into the script.
 */
#include "maintenance/PortalForm.h"

#include "common/AdmissionYear.h"
#include "platform/db/Database.h"
#include "platform/runtime/AppPaths.h"
#include "platform/runtime/UserStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

// DISTINCT with ORDER BY yr DESC gives each year once, newest first.
QVector<int> PortalAdmissionYears(db::Database& db) {
    db::Statement st =
        db.prepare(QStringLiteral("SELECT DISTINCT Year(AdmitDate) AS yr FROM Students ORDER BY yr DESC"));
    QVector<int> years;
    while (st.step()) {
        // Students with no admission date give a NULL year and are skipped, as is a year of 0
        // below.
        if (st.isNull(0)) continue;
        const int year = st.value(0).toInt();
        if (year != 0) years << year;
    }
    return years;
}

qint64 PortalAdmittedCount(db::Database& db, int year, int course) {
    // The narrowing's SQL is appended after the year test, so its values are bound between the
    // year and the course, in that same order.
    const db::Narrowing admitted = AdmittedIn(year);
    return db.scalar(QStringLiteral("SELECT COUNT(ID) FROM Students WHERE Year(AdmitDate)=?") + admitted.sql +
                         QStringLiteral(" AND Core=?"),
                     QVariantList{year} + admitted.values + QVariantList{course})
        .toLongLong();
}

// With no default given, an unset setting gives the text settings::text returns for a missing
// entry.
QString PortalPageAddress() { return settings::text(QLatin1String(PortalPageSettingName)); }

QString PortalLocalPageAddress() {
    const QString shipped = paths::programFolder() + u'/' + QLatin1String(PortalFormPageFile);
    return settings::text(QLatin1String(PortalLocalPageSettingName), QUrl::fromLocalFile(shipped).toString());
}

QString PortalSearchPageAddress() { return settings::text(QLatin1String(PortalSearchPageSettingName)); }

QVector<PortalField> PortalSampleFields(const QDate& today) {
    const QString mobile = QLatin1String(PortalSampleMobile);
    const auto value = [](const char* name, const QVariant& v) { return PortalField{QLatin1String(name), v, {}}; };
    // A choice field carries a null value; only its element list is used.
    const auto choice = [](const char* name, QVector<int> elements) {
        return PortalField{QLatin1String(name), QVariant(), std::move(elements)};
    };
    // "sex" checks elements 0, 1 and 2 of its name, while "examSession" and "subjectCombination"
    // check only element 0.
    return {
        value("applkmpno", QStringLiteral("APP NO")),
        value("studentName", QStringLiteral("Student Name")),
        value("fatherName", QStringLiteral("fathers Name")),
        value("motherName", QStringLiteral("Mothers Name")),
        choice("sex", {0, 1, 2}),
        value("dob", today.toString(QStringLiteral("dd/MM/yyyy"))),
        value("caste", 2),
        value("physicalCondn", QString()),
        value("religion", 2),
        value("parMobNo", mobile),
        value("stdUid", QStringLiteral("Adhaar No")),
        value("email", QLatin1String(PortalSampleEmail)),
        value("studentMobNo", mobile),
        value("admissionNo", QString()),
        choice("examSession", {0}),
        value("passYear", today.year()),
        value("qualifyExam", 1),
        choice("subjectCombination", {0}),
        value("medium", QStringLiteral("E")),
    };
}

// The values go in as JSON, so quotes or backslashes in a value cannot break the script's syntax.
QString PortalFillScript(const QVector<PortalField>& fields) {
    QJsonArray list;
    for (const PortalField& field : fields) {
        QJsonObject entry{{QStringLiteral("name"), field.name}};
        // A choice entry gets a "checked" key and no "value", which is what the script tests to
        // tell the two kinds apart.
        if (field.isChoice()) {
            QJsonArray elements;
            for (int index : field.checkedElements) elements.append(index);
            entry.insert(QStringLiteral("checked"), elements);
        } else {
            // An empty text stays a text (a null would write "null").
            entry.insert(QStringLiteral("value"), field.value.isNull() ? QJsonValue(QString())
                                                                       : QJsonValue::fromVariant(field.value));
        }
        list.append(entry);
    }
    // The JSON array is the function's argument; for the field medium = "E" it ends in
    // ({"name":"medium","value":"E"}) inside the array. Indexes past a name's element count are
    // skipped by the script.
    return QStringLiteral(
               "(function (fields) {\n"
               "  for (const field of fields) {\n"
               "    const named = document.getElementsByName(field.name);\n"
               "    if (field.checked) {\n"
               "      for (const index of field.checked)\n"
               "        if (index < named.length) named[index].setAttribute('checked', 'checked');\n"
               "    } else {\n"
               "      for (const element of named) element.value = field.value;\n"
               "    }\n"
               "  }\n"
               "})(") +
           QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)) + QStringLiteral(");");
}
