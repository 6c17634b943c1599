/*
 * Maps course and language codes between the numbers, abbreviations and names that workbooks and
 * the database use. CombinationCourse alone reads the database: it looks up each subject code of a
 * combination in Subjects.
 */
#include "spreadsheets/CourseCodes.h"

#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"

#include <limits>

QString CourseName(qint16 course) {
    switch (course) {
    case 1: return QStringLiteral("Arts");
    case 2: return QStringLiteral("Commerce");
    case 3: return QStringLiteral("Science");
    default: return QStringLiteral("-");
    }
}

quint8 CourseNumber(const QString& text) {
    const double value = vb::Round(vb::Val(text));
    // A rounded value outside 0-255 gives 0 before any text is checked. Only a value of 0 falls
    // through to the name search.
    if (value < 0 || value > 255) return 0;
    if (value != 0) return quint8(value);
    if (text.contains(QLatin1String("art"), Qt::CaseInsensitive)) return 1;
    if (text.contains(QLatin1String("com"), Qt::CaseInsensitive)) return 2;
    if (text.contains(QLatin1String("sci"), Qt::CaseInsensitive)) return 3;
    return 0;
}

QString LanguageName(const QString& code) {
    const double value = vb::Round(vb::Val(code));
    int number = 0;
    // Values outside the qint16 range become -1, which matches no language and gives an empty
    // text.
    if (value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max()) {
        number = int(value);
    } else {
        number = -1;  // no language of that number
    }
    if (number == 0) {
        static const char* const pairs[] = {"KA", "EN", "UR", "MA", "TA", "TE"};
        const QString first = code.left(2).toUpper();
        for (int i = 0; i < 6; ++i)
            if (first == QLatin1String(pairs[i])) number = i + 1;
    }
    static const char* const names[] = {"Kannada", "English", "Urdu", "Marathi", "Tamil", "Telugu"};
    return number >= 1 && number <= 6 ? QString::fromLatin1(names[number - 1]) : QString();
}

quint8 CombinationCourse(db::Database& database, const QString& subjects) {
    if (subjects.size() <= 4) return 0;
    quint8 course = 0;
    auto lookup = database.prepare(QStringLiteral("SELECT Lang FROM Subjects WHERE Code = ?"));
    // Every two-character slice is looked up, language codes included; "0102PCMB" gives 01, 02, PC
    // and MB. An unknown code is skipped, and a found code with none of bits 1, 2 or 4 leaves
    // course unchanged.
    for (qsizetype i = 0; i < subjects.size(); i += 2) {
        lookup.reset();
        lookup.bind(1, subjects.mid(i, 2));
        if (!lookup.step()) continue;
        const qint64 bits = lookup.value(0).toLongLong();
        if (bits & 1) course = 1;
        else if (bits & 2) course = 2;
        else if (bits & 4) course = 3;
    }
    return course;
}
