/*
 * Writes the attendance window's two comma-separated exports. CsvLine builds each line,
 * SafeNamePart cleans the texts that go into file names, and writeExportFile replaces the whole
 * file or throws ExportError. The attendance book reads the class's lessons first to fix its
 * columns, then every mark of those lessons, then the students, so each row is filled from marks
 * already gathered.
 */
#include "attendance/AttendanceExports.h"

#include "attendance/ClassSelection.h"
#include "attendance/DailyRoll.h"
#include "platform/db/Database.h"
#include "platform/runtime/CsvText.h"
#include "platform/runtime/VbRuntime.h"

#include <QDir>
#include <QHash>
#include <QFile>
#include <QStandardPaths>

namespace attendance {

namespace {

// Writes the bytes as the whole file, replacing an earlier one.
void writeExportFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed open, a short write or a failed flush all raise the same error, carrying Qt's
    // reason and the path in the platform's separators.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw ExportError(QStringLiteral("The file %1 could not be written: %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
}

}  // namespace

QString ExportFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    QDir().mkpath(folder);
    return folder;
}

QString SafeNamePart(const QString& text) {
    QString safe = text;
    for (int i = 0; i < safe.size(); ++i) {
        const QChar c = safe.at(i);
        // "../x" becomes "_._x": the leading dot and the slash are replaced, and the second dot
        // stays because only position 0 is tested for a dot.
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control || (i == 0 && c == u'.'))
            safe[i] = u'_';
    }
    return safe;
}

QByteArray CsvLine(const QStringList& fields) {
    QByteArray line;
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        QString field = csv::TextField(fields.at(i));
        field.replace(u'"', QStringLiteral("\"\""));
        // After csv::TextField, a field reading a"b goes out as "a""b"; fields are joined by
        // commas with no space between them.
        line += '"' + field.toLatin1() + '"';
    }
    line += "\r\n";
    return line;
}

QString WriteAbsenteeList(const QString& folder, const QString& course, const QString& cls,
                          const QString& subjectItem, const std::vector<AbsenteeRow>& absentees) {
    const QString path = folder + u'/' + QStringLiteral("AB_") + SafeNamePart(course) + u'_' + SafeNamePart(cls) +
                         u'_' + SafeNamePart(SubjectCodeOf(subjectItem)) + QStringLiteral(".csv");
    QByteArray bytes = CsvLine({course, cls, subjectItem});
    bytes += CsvLine({QStringLiteral("Roll No"), QStringLiteral("Name"), QStringLiteral("Mobile")});
    for (const AbsenteeRow& row : absentees) bytes += CsvLine({row.rollNo, row.name, row.phone});
    writeExportFile(path, bytes);
    return path;
}

std::optional<QString> WriteAttendanceBook(db::Database& cn, const QString& folder, const BookChoice& choice) {
    const QString code = SubjectCodeOf(choice.subjectItem);
    const QVariantList lessonKey{choice.year, choice.cls, choice.course, code};

    // The lessons in date and period order, each with its column.
    QHash<qint64, int> column;
    QStringList heading{QStringLiteral("Roll No"), QStringLiteral("Name")};
    db::Statement lessons = cn.prepare(QStringLiteral("SELECT id, cdate FROM attreg WHERE accyear=? AND cclass=? "
                                                      "AND core=? AND subcode=? ORDER BY cdate, cperiod, id"));
    lessons.bindAll(lessonKey);
    while (lessons.step()) {
        // Each lesson id gets the next column. The third lesson in date and period order becomes
        // column 2, and its date is the fifth heading after Roll No and Name.
        column.insert(lessons.value(0).toLongLong(), static_cast<int>(column.size()));
        heading << vb::FormatDate(StoredDay(lessons.value(1)), u"dd-mm-yyyy");
    }
    // Returns before any student query or file is made when the class has no lesson of the
    // subject.
    if (column.isEmpty()) return std::nullopt;

    // Every mark of those lessons, by student.
    QHash<qint64, QHash<int, bool>> marks;
    db::Statement att = cn.prepare(QStringLiteral(
        "SELECT attdet.studentid, attdet.daid, attdet.att FROM attdet INNER JOIN attreg ON attreg.id=attdet.daid "
        "WHERE attreg.accyear=? AND attreg.cclass=? AND attreg.core=? AND attreg.subcode=? ORDER BY attdet.id"));
    att.bindAll(lessonKey);
    while (att.step()) {
        auto& ofStudent = marks[att.value(0).toLongLong()];
        const int at = column.value(att.value(1).toLongLong());
        // Rows come in attdet.id order and only the first mark for a student and lesson is kept,
        // so later duplicates are ignored. An att value of 1 means present; any other value means
        // absent.
        if (!ofStudent.contains(at)) ofStudent.insert(at, att.value(2).toLongLong() == 1);
    }

    QByteArray bytes = CsvLine(heading);
    db::Statement students = cn.prepare(
        QStringLiteral("SELECT KeyList.StudentID, KeyList.RollNo, Students.Name FROM Students INNER JOIN KeyList "
                       "ON Students.sid=KeyList.StudentID WHERE KeyList.AcYear=?2 AND KeyList.cClass=?3 AND "
                       "Students.Core=?4 AND %1 ORDER BY KeyList.RollNo")
            .arg(TakesSubjectCondition(choice.language, 1)));
    // The values fill the numbered placeholders: the code is ?1, the year ?2, the class ?3 and the
    // course ?4.
    students.bindAll({code, choice.year, choice.cls, choice.course});
    const int lessonCount = static_cast<int>(column.size());
    while (students.step()) {
        QStringList fields{students.text(1), students.text(2)};
        const QHash<int, bool> ofStudent = marks.value(students.value(0).toLongLong());
        int attended = 0;
        for (int at = 0; at < lessonCount; ++at) {
            const auto found = ofStudent.constFind(at);
            if (found == ofStudent.cend()) fields << QString();
            else if (*found) fields << QString::number(++attended);
            else fields << QStringLiteral("A");
        }
        bytes += CsvLine(fields);
    }

    const QString path = folder + u'/' + QStringLiteral("AttBook_") + SafeNamePart(choice.cls) + u'_' +
                         SafeNamePart(choice.subjectItem.mid(3)) + QStringLiteral(".csv");
    writeExportFile(path, bytes);
    return path;
}

}  // namespace attendance
