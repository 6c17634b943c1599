/*
 * Fills a college for the marks benchmarks in a single transaction. It sets the app's year and
 * college settings and adds two science schemes. Then, for each student, it writes a Students row,
 * a KeyList row placed by placeOf and an annual-examination row in iao. Last come the iam maxima
 * of every class. AnnualExamChoice builds the choice that reads those same item-6 rows back.
 */
#include "MarksCollege.h"

#include "platform/db/Database.h"

namespace benchdb {

namespace {

// The class and roll number of student i (from 1).
std::pair<QString, int> placeOf(const MarksCollegeShape& shape, int i) {
    // With classSize 50, student 51 is the first of classes[1], roll 1. With classSize 0 and three
    // classes, student 1 goes to classes[1] as roll 1 and student 4 to classes[1] as roll 2.
    if (shape.classSize > 0) return {shape.classes.at((i - 1) / shape.classSize), (i - 1) % shape.classSize + 1};
    const int n = static_cast<int>(shape.classes.size());
    return {shape.classes.at(i % n), i / n + 1};
}

db::Statement studentInsert(db::Database& db, bool registerDetails) {
    // The placeholders must match the row built in MakeMarksCollege: ID, sid and Name, then RegNo,
    // Sex and Category when register details are on, then Lang, Comb and pPhone. Core is fixed at
    // 3.
    if (registerDetails)
        return db.prepare(QStringLiteral(
            "INSERT INTO Students (ID, sid, Name, RegNo, Sex, Category, Core, Lang, Comb, pPhone, AdmitDate) "
            "VALUES (?, ?, ?, ?, ?, ?, 3, ?, ?, ?, '2016-06-01')"));
    return db.prepare(
        QStringLiteral("INSERT INTO Students (ID, sid, Name, Core, Lang, Comb, pPhone) VALUES (?, ?, ?, 3, ?, ?, ?)"));
}

}  // namespace

void MakeMarksCollege(MarksCollege& c, const MarksCollegeShape& shape) {
    c.app.gAcademicYear = QStringLiteral("2016-17");
    c.app.gCollegeName = QStringLiteral("Government PU College");
    c.app.gCollegePlace = QStringLiteral("Tarikere");
    c.app.gMarksMode = 1;
    c.classes = shape.classes;
    const QStringList categories = {QStringLiteral("SC"),   QStringLiteral("ST"),   QStringLiteral("I"),
                                    QStringLiteral("IIA"),  QStringLiteral("IIB"),  QStringLiteral("IIIA"),
                                    QStringLiteral("IIIB"), QStringLiteral("General"), QStringLiteral("GM")};
    db::Database& db = *c.app.gCn;
    db::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO Schemes (Course, SCH, Code, Com) VALUES ('Science', 3, '28293032', 'PCMB'), "
                           "('Science', 3, '28293024', 'PCMBm')"));
    db::Statement student = studentInsert(db, shape.registerDetails);
    db::Statement key = db.prepare(QStringLiteral(
        "INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo, Status) VALUES ('2016-17', ?, ?, ?, 'Admitted')"));
    db::Statement marks = db.prepare(QStringLiteral(
        "INSERT INTO iao (AccYear, cClass, StudentID, ma, Item, s1, s2, s3, s4, s5, s6, s13, s14, s15, s16) "
        "VALUES ('2016-17', ?, ?, 1, 6, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 1; i <= shape.students; ++i) {
        const auto [cls, roll] = placeOf(shape, i);
        // Every third student takes the second scheme's code, and odd students take the first
        // language pair.
        const QString comb = i % 3 == 0 ? QStringLiteral("28293024") : QStringLiteral("28293032");
        const QString lang = i % 2 ? QStringLiteral("0102") : QStringLiteral("0103");
        const QString phone = QStringLiteral("94480%1").arg(i, 5, 10, QChar(u'0'));
        QVariantList row{i, i, QStringLiteral("STUDENT NUMBER %1").arg(i)};
        if (shape.registerDetails)
            row << QStringLiteral("R%1").arg(i, 5, 10, QChar(u'0')) << i % 2 << categories.at(i % categories.size());
        row << lang << comb << phone;
        student.reset();
        student.bindAll(row);
        student.run();
        key.reset();
        key.bindAll({i, cls, roll});
        key.run();
        marks.reset();
        QVariantList values{cls, i};
        // Six theory marks, each low + (i + s) mod span: with low 20 and span 50, student 1 gets
        // 21 to 26. span must be at least 1 because it is a modulus.
        for (int s = 0; s < 6; ++s) values << QString::number(shape.theory.low + (i + s) % shape.theory.span);
        for (int s = 0; s < 4; ++s)
            values << (s == 0 ? QVariant() : QVariant(QString::number(shape.practical.low + (i + s) % shape.practical.span)));
        marks.bindAll(values);
        marks.run();
    }
    // Each class gets eight maxima rows, one per subject code, all for item 6 with 70 theory and
    // 30 practical.
    for (const QString& cls : c.classes)
        for (const char* code : {"01", "02", "03", "28", "29", "30", "32", "24"})
            db.exec(QStringLiteral("INSERT INTO iam (AccYear, cClass, Course, SubCode, Item, ma, MX, MXL) VALUES "
                                   "('2016-17', ?, 3, ?, 6, 1, '70', '30')"),
                    {cls, QString::fromLatin1(code)});
    tx.commit();
}

exams::MarksChoice AnnualExamChoice(const QString& classCode, const QStringList& classes) {
    exams::MarksChoice choice;
    choice.course = 3;
    choice.courseName = QStringLiteral("Science");
    choice.classCode = classCode;
    choice.classes = classes;
    choice.combination = QStringLiteral("-");
    choice.combinationPosition = 0;
    // Item 6 matches the Item of the iao and iam rows that MakeMarksCollege writes.
    choice.item = 6;
    choice.itemText = QStringLiteral("Annual Examination");
    choice.english = true;
    return choice;
}

}  // namespace benchdb
