/*
 * Turns the student rows a builder left in tmprp1 into short texts for parents and queues them in
 * the outbox. ComposeClassTexts reads the rows in NO then ID order and picks a mobile number out
 * of the phone column. It then fetches the student's six subject short names through SmsShortNames
 * and hands the columns to ComposeSmsText. SmsShortNames holds two prepared statements and a cache
 * of short names by code, so each code is queried at most once per class. QueueClassTexts writes
 * the composed texts inside one transaction that is committed after the last one.
 */
#include "exams/MarksSms.h"

#include "common/AppState.h"
#include "messaging/ContactInfo.h"
#include "messaging/Outbox.h"
#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"

#include <QHash>

namespace exams {

namespace {

const QChar kSmsLineEnd = QChar(u'\r');

// The short name of a subject code, each code looked up once.
class SmsShortNames {
public:
    // Both statements are prepared once and reused for every student of the class.
    explicit SmsShortNames(db::Database& cn)
        : subject_(cn.prepare(QStringLiteral("SELECT Ini FROM Subjects WHERE Code=? ORDER BY ID LIMIT 1"))),
          student_(cn.prepare(QStringLiteral("SELECT Lang, Comb FROM Students WHERE ID=? LIMIT 1"))) {}

    // The six short names of a student's subjects: Lang then Comb, two characters a code.
    QStringList ofStudent(const QVariant& sid) {
        QString codes;
        student_.reset();
        student_.bind(1, sid);
        // A student who is not found leaves codes empty, so all six short names come out empty.
        if (student_.step()) codes = student_.text(0) + student_.text(1);
        // The statement is reset right after reading, so it holds no open result between students.
        student_.reset();
        QStringList names;
        // Twelve characters give six codes: two from Lang, then four from Comb. For example, Lang
        // "0102" with Comb "11121314" gives the codes 01, 02, 11, 12, 13 and 14.
        for (int position = 0; position < 12; position += 2) names << ofCode(codes.mid(position, 2));
        return names;
    }

private:
    QString ofCode(const QString& code) {
        auto it = known_.constFind(code);
        if (it != known_.constEnd()) return *it;
        subject_.reset();
        subject_.bind(1, code);
        // A code with no Subjects row gets the empty name. That empty result is cached too, so the
        // code is not looked up again.
        const QString ini = subject_.step() ? subject_.text(0) : QString();
        subject_.reset();
        known_.insert(code, ini);
        return ini;
    }

    db::Statement subject_;
    db::Statement student_;
    QHash<QString, QString> known_;
};

}  // namespace

double SmsMarksTotal(const SmsColumns& f) {
    double total = 0;
    // Each running sum is rounded by vb::Round. For example, marks 44.5 and 30 give 44 after the
    // first addition (a half goes to the even number) and 74 after the second.
    for (int k = 1; k <= 6; ++k) total = vb::Round(total + vb::Val(f[k]));
    return total;
}

QString ComposeSmsText(SmsTextKind kind, const QString& exam, QString name, const QStringList& shortNames,
                       const SmsColumns& f, const QString& collegeName, const QString& collegePlace) {
    const bool marks = kind == SmsTextKind::Marks;
    QStringList lines;
    // This first line ends in a space; the shortened name follows on the next line.
    lines << exam + QStringLiteral(" Rep of ");
    lines << AbbreviateName(name, 12, true);
    // The result rows keep the language total in F3: the subjects are F1, F2, F4..F7.
    static const int marksColumns[] = {1, 2, 3, 4, 5, 6};
    static const int resultColumns[] = {1, 2, 4, 5, 6, 7};
    for (int k = 0; k < 6; ++k) {
        // Subject k takes short name k. Marks rows read F1..F6, while result rows skip F3, so on a
        // result text short name 2 goes with F4.
        const int column = marks ? marksColumns[k] : resultColumns[k];
        // A missing short name gives an empty prefix. Marks texts put "-" between name and mark;
        // result texts put ":".
        lines << shortNames.value(k) + (marks ? QStringLiteral("-") : QStringLiteral(":")) + f[column];
    }
    if (marks) {
        // The marks total is recomputed from F1..F6 here rather than read from the row.
        lines << QStringLiteral("Total:") + vb::CStr(SmsMarksTotal(f));
        lines << collegeName + QStringLiteral("-") + collegePlace;
    } else {
        // Result rows carry the total in F9 and the result word in F10.
        lines << QStringLiteral("Totl: ") + f[9];
        lines << QStringLiteral("Rslt: ") + f[10];
        lines << QStringLiteral("Govt PUCollege ") + collegePlace;
    }
    return lines.join(kSmsLineEnd);
}

QVector<QueuedText> ComposeClassTexts(AppState& app, SmsTextKind kind, const QString& exam,
                                      const MarksProgress& progress) {
    db::Database& cn = app.db();
    // The row count is read first only to give the progress callback its total.
    const int total = cn.scalar(QStringLiteral("SELECT COUNT(*) FROM tmprp1")).toInt();
    // The query is also left in app.gSQL. Column 0 is the name, column 1 is the student id used
    // for the short names, column 2 is the phone text, and columns 3 to 12 are F1..F10.
    app.gSQL = QStringLiteral("SELECT NM, AN, TN, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10 FROM tmprp1 ORDER BY NO, ID");
    db::Statement rows = cn.prepare(app.gSQL);
    SmsShortNames shortNames(cn);
    QVector<QueuedText> texts;
    int done = 0;
    while (rows.step()) {
        // Progress counts every row read, including rows that get no message.
        if (progress) progress(++done, total);
        // A Null phone text holds no number: no message.
        const QString number = PickMobileNumber(rows.text(2));
        if (number.isEmpty()) continue;
        SmsColumns f;
        // F1..F10 fill indexes 1 to 10 of the array; index 0 stays empty.
        for (int n = 1; n <= 10; ++n) f[n] = rows.text(2 + n);
        const QString text = ComposeSmsText(kind, exam, rows.text(0), shortNames.ofStudent(rows.value(1)), f,
                                            app.gCollegeName, app.gCollegePlace);
        texts.push_back({number, text});
    }
    return texts;
}

int QueueClassTexts(AppState& app, SmsTextKind kind, const QVector<QueuedText>& texts, const QDateTime& now) {
    // All texts are queued inside one transaction, which is committed after the last one.
    db::Transaction tx(app.db());
    for (const QueuedText& t : texts) {
        // The overload of QueueMessage chosen here decides the stamp: marks texts get the full
        // date and time, result texts get the date alone.
        if (kind == SmsTextKind::Marks) outbox::QueueMessage(app.db(), t.number, t.text, now);
        else outbox::QueueMessage(app.db(), t.number, t.text, now.date());
    }
    tx.commit();
    // The count returned is the size of the input, since each text is queued exactly once.
    return static_cast<int>(texts.size());
}

}  // namespace exams
