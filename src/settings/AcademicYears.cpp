/*
 * Maps the rows of table Info, one per academic year keyed by the text in AC, to the fields of the
 * academic-year tab and back. LoadAcademicTab lists the years, picks the setting's year and fills
 * four term dates, two folders and the approval text from its row. FieldsOfChosenYear refills
 * those fields when another year is chosen. AddNewYear decides whether a typed year joins the list
 * and becomes the choice, and WriteYearRow saves the fields into the year's row, creating it first
 * if needed.
 */
#include "settings/AcademicYears.h"

#include "platform/db/Database.h"
#include "platform/db/RecordSet.h"
#include "platform/runtime/VbRuntime.h"
#include "settings/SettingsError.h"

#include <QRegularExpression>

namespace schoolinfo {

namespace {

// Only the first ten characters are parsed, so anything after the date, such as a time, is
// ignored. Empty or unparsable text gives no date.
std::optional<QDate> dateField(const db::RecordSet& rs, const char* name) {
    const QString text = db::FieldText(rs, QString::fromLatin1(name), QString());
    if (text.isEmpty()) return std::nullopt;
    const QDate d = vb::ParseDate(text.left(10));
    if (!d.isValid()) return std::nullopt;
    return d;
}

// Keeps NULL apart from empty text: only NULL gives no value.
std::optional<QString> folderField(const db::RecordSet& rs, const char* name) {
    const QVariant v = rs.field(QString::fromLatin1(name));
    if (v.isNull()) return std::nullopt;
    return v.toString();
}

QString isoDate(const QDate& d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); }

}  // namespace

QStringList LoadYearList(db::Database& cn) {
    QStringList years;
    // Newest first by text order, so 2016-17 comes before 2015-16; rows with an empty AC are left
    // out.
    db::Statement st = cn.prepare(QStringLiteral("SELECT AC FROM Info WHERE AC<>'' ORDER BY AC DESC"));
    while (st.step()) years << st.value(0).toString();
    return years;
}

std::optional<YearRow> ReadYearRow(db::Database& cn, const QString& year) {
    db::RecordSet rs;
    rs.open(cn, QStringLiteral("SELECT * FROM Info WHERE AC=?"), {year});
    if (!rs.hasCurrent()) return std::nullopt;
    YearRow row;
    row.d1 = dateField(rs, "D1");
    row.d2 = dateField(rs, "D2");
    row.d3 = dateField(rs, "D3");
    row.d4 = dateField(rs, "D4");
    row.photo = folderField(rs, "ph");
    row.backup = folderField(rs, "bk");
    row.approval = db::FieldText(rs, QStringLiteral("f5"), QString());
    return row;
}

AcademicTab LoadAcademicTab(db::Database& cn, const QString& acYearSetting, const QString& currentYear,
                            const QDate& today) {
    AcademicTab tab;
    tab.years = LoadYearList(cn);
    if (!acYearSetting.isEmpty() && acYearSetting != QStringLiteral("?"))
        tab.selected = static_cast<int>(tab.years.indexOf(acYearSetting));
    // An empty list still offers the current year and chooses it; with no row for that year, the
    // pickers keep the fixed date.
    if (tab.years.isEmpty()) {
        tab.years << currentYear;
        tab.selected = 0;
    }
    // The pickers start on 19 July 2009 until a row fills them.
    const QDate designDate(2009, 7, 19);
    tab.fields.firstStart = tab.fields.firstEnd = tab.fields.secondStart = tab.fields.secondEnd = designDate;
    const QString shownYear = tab.selected >= 0 ? tab.years.at(tab.selected) : QString();
    if (const auto row = ReadYearRow(cn, shownYear)) {
        // Missing dates here fall back to 1 January and 30 September of today's year for the first
        // term and to today for the second. FieldsOfChosenYear uses today for all four.
        tab.fields.firstStart = row->d1.value_or(QDate(today.year(), 1, 1));
        tab.fields.firstEnd = row->d2.value_or(QDate(today.year(), 9, 30));
        tab.fields.secondStart = row->d3.value_or(today);
        tab.fields.secondEnd = row->d4.value_or(today);
        tab.fields.photoFolder = row->photo.value_or(QString());
        tab.fields.backupFolder = row->backup.value_or(QString());
        tab.fields.approvalOrder = row->approval;
    }
    return tab;
}

std::optional<YearFields> FieldsOfChosenYear(db::Database& cn, const QString& year, const YearFields& shown,
                                             const QDate& today) {
    const auto row = ReadYearRow(cn, year);
    if (!row) return std::nullopt;
    // Starts from the shown fields, so any field that is not read from the row keeps its shown
    // value.
    YearFields f = shown;
    f.firstStart = row->d1.value_or(today);
    f.firstEnd = row->d2.value_or(today);
    f.secondStart = row->d3.value_or(today);
    f.secondEnd = row->d4.value_or(today);
    f.photoFolder = row->photo.value_or(QString());
    f.backupFolder = row->backup.value_or(QString());
    f.approvalOrder = row->approval;
    return f;
}

QString ProposedYear(const QDate& today) {
    // In 2016 the second part is 2016 - 1999 = 17, padded to two digits, which gives 2016-17; 2009
    // gives 2009-10.
    return QStringLiteral("%1-%2").arg(today.year()).arg(today.year() - 1999, 2, 10, QLatin1Char('0'));
}

NewYearResult AddNewYear(db::Database& cn, const QStringList& years, const std::optional<QString>& answer) {
    NewYearResult result{years, std::nullopt};
    if (!answer || answer->isEmpty()) return result;
    const bool inKeyList =
        !cn.scalar(QStringLiteral("SELECT AcYear FROM KeyList WHERE AcYear=? LIMIT 1"), {*answer}).isNull();
    int position = static_cast<int>(years.indexOf(*answer));
    // A year missing from KeyList is appended when new but is not chosen; a year present there is
    // appended when new and then chosen. For example, a list of {2016-17} with 2017-18 in KeyList
    // gives {2016-17, 2017-18} and choose 1.
    if (!inKeyList) {
        if (position < 0) result.years << *answer;
        return result;
    }
    if (position < 0) {
        result.years << *answer;
        position = static_cast<int>(result.years.size()) - 1;
    }
    result.choose = position;
    return result;
}

bool IsValidAcademicYear(const QString& year) {
    static const QRegularExpression form(QRegularExpression::anchoredPattern(QStringLiteral("([0-9]{4})-([0-9]{2})")));
    const QRegularExpressionMatch m = form.match(year);
    if (!m.hasMatch()) return false;
    // The second part must be the year after the first, modulo 100. So 2016-17 passes, 1999-00
    // passes because 2000 % 100 is 0, and 2016-18 fails.
    return (m.captured(1).toInt() + 1) % 100 == m.captured(2).toInt();
}

void CheckAcademicYear(const QString& year) {
    if (!IsValidAcademicYear(year))
        throw SettingsError(QStringLiteral("Choose an academic year of the form yyyy-yy, such as 2016-17"),
                            QStringLiteral("Academic Year"));
}

void WriteYearRow(db::Database& cn, const QString& year, const YearFields& f) {
    const QVariant id = cn.scalar(QStringLiteral("SELECT ID FROM Info WHERE AC=? ORDER BY ID LIMIT 1"), {year});
    qint64 rowId = 0;
    // The lowest-ID row for the year is used. When none exists, a row holding only AC is inserted,
    // so both paths end in the same UPDATE.
    if (id.isNull()) {
        cn.exec(QStringLiteral("INSERT INTO Info (AC) VALUES (?)"), {year});
        rowId = cn.lastInsertId();
    } else {
        rowId = id.toLongLong();
    }
    cn.exec(QStringLiteral("UPDATE Info SET D1=?, D2=?, D3=?, D4=?, AC=?, ph=?, bk=?, f5=? WHERE ID=?"),
            {isoDate(f.firstStart), isoDate(f.firstEnd), isoDate(f.secondStart), isoDate(f.secondEnd), year,
             f.photoFolder, f.backupFolder, f.approvalOrder.trimmed(), rowId});
}

QString MainTitleAfterSave(const QString& collegeName, const QString& year) {
    return collegeName + QStringLiteral("-") + year;
}

}  // namespace schoolinfo
