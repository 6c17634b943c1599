#include "reports/AdmissionStatistics.h"

#include "common/AdmissionYear.h"
#include "common/AppState.h"
#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/ui/Prompts.h"
#include "reports/ReportLaunchers.h"
#include "reports/ReportSeams.h"

#include <QEventLoop>
#include <QHash>
#include <QRegularExpression>
#include <QTimer>

#include <array>
#include <vector>

namespace admstat {

namespace {

// One group's condition on the student (alias s), on each path. Constants are named
// parameters, bound with the values of kStatConstants.
struct StatGroup {
    const char* keyList;
    const char* reg;
};

constexpr std::array<StatGroup, 8> kCategoryGroups = {{
    {"s.Category = :sc", "s.Category = :sc"},
    {"s.Category = :st", "s.Category = :st"},
    {"s.Category = :i", "s.Category = :i"},
    {"s.Category = :iia", "s.Category = :iia"},
    {"s.Category = :iib", "s.Category = :iib"},
    {"s.Category = :iiia", "s.Category = :iiia"},
    {"s.Category = :iiib", "s.Category = :iiib"},
    {"s.Category = :general", "s.Category = :general"},
}};

constexpr std::array<StatGroup, 8> kCasteGroups = {{
    {"s.Category = :sc", "s.Category = :sc"},
    {"s.Category = :st", "s.Category = :st"},
    {"s.Religion = :muslim", "s.Religion = :muslim"},
    {"s.Religion <> :muslim AND s.Religion <> :hindu",
     "s.Caste <> :korag AND s.Religion <> :muslim AND s.Religion <> :hindu"},
    {"s.Religion = :hindu AND s.Caste = :korag",
     "s.Caste = :korag AND s.Category <> :sc AND s.Category <> :st AND s.Religion = :hindu"},
    {"s.Religion = :hindu AND s.Caste <> :korag AND s.Category = :i",
     "s.Religion = :hindu AND s.Caste <> :korag AND s.Category = :i"},
    {"s.Religion = :hindu AND s.Caste <> :korag AND s.Category <> :general AND s.Category <> :st AND "
     "s.Category <> :sc AND s.Category <> :i",
     "s.Religion = :hindu AND s.Caste <> :korag AND s.Category <> :general AND s.Category <> :st AND "
     "s.Category <> :sc AND s.Category <> :i"},
    {"s.Religion = :hindu AND s.Category = :general AND s.Caste <> :korag",
     "s.Religion = :hindu AND s.Category = :general AND s.Caste <> :korag"},
}};

struct StatConstant {
    const char* name;
    const char* value;
};

constexpr std::array<StatConstant, 11> kStatConstants = {{
    {":sc", "SC"}, {":st", "ST"}, {":i", "I"}, {":iia", "IIA"}, {":iib", "IIB"}, {":iiia", "IIIA"},
    {":iiib", "IIIB"}, {":general", "General"}, {":muslim", "Muslim"}, {":hindu", "Hindu"}, {":korag", "Korag"},
}};

// A named constant is bound only where the statement uses it (":i" as a whole name, not the
// start of ":iia").
void bindStatConstants(db::Statement& st, const QString& sql) {
    for (const StatConstant& c : kStatConstants) {
        const QString name = QString::fromLatin1(c.name);
        const QRegularExpression used(QRegularExpression::escape(name) + QStringLiteral("\\b"));
        if (used.match(sql).hasMatch()) st.bind(name, QString::fromLatin1(c.value));
    }
}

// The sixteen counts of one class row of the register: one statement per group, prepared once
// per build with its year and register, the sex and the class re-bound for each count.
class StatCounter {
public:
    StatCounter(db::Database& db, Form form, bool detailed, const QVariant& year, const QVariant& ext) {
        const auto& groups = form == Form::Category ? kCategoryGroups : kCasteGroups;
        const db::Narrowing admitted = AdmittedIn(year, QStringLiteral("s"));
        // The register counts the students that have a category, whatever the group tests.
        QString base = QStringLiteral("SELECT Count(s.Category) FROM Students s WHERE s.ext = :ext AND "
                                      "Year(s.AdmitDate) = :year") +
                       admitted.sql;
        if (detailed) base += QStringLiteral(" AND s.AdmitClass = :class");
        for (const StatGroup& g : groups) {
            const QString sql = base + QStringLiteral(" AND (") + QString::fromLatin1(g.reg) + QStringLiteral(") AND s.Sex = :sex");
            db::Statement st = db.prepare(sql);
            bindStatConstants(st, sql);
            st.bind(QStringLiteral(":year"), year);
            db::BindNarrowing(st, admitted);
            st.bind(QStringLiteral(":ext"), ext);
            statements_.push_back(std::move(st));
        }
    }

    // Boys then girls of each group, in the order SL1, M1, SL2, M2, ...
    std::array<qint32, 16> count(const QVariant& classValue, bool withClass) {
        std::array<qint32, 16> out{};
        for (int g = 0; g < 8; ++g) {
            db::Statement& st = statements_[static_cast<size_t>(g)];
            for (int sex = 1; sex >= 0; --sex) {
                st.reset();
                if (withClass) st.bind(QStringLiteral(":class"), classValue);
                st.bind(QStringLiteral(":sex"), sex);
                out[static_cast<size_t>(g * 2 + (1 - sex))] = st.step() ? static_cast<qint32>(st.value(0).toLongLong()) : 0;
            }
        }
        return out;
    }

private:
    std::vector<db::Statement> statements_;
};

// The key-list path's counts, read at once: per group one grouped count by class and sex, so
// that a year of many classes costs eight statements instead of sixteen per class.
class KeyListCounts {
public:
    KeyListCounts(db::Database& db, Form form, const QString& year) {
        const auto& groups = form == Form::Category ? kCategoryGroups : kCasteGroups;
        const QString base =
            QStringLiteral("SELECT k.cClass, s.Sex, Count(%1) FROM Students s INNER JOIN KeyList k ON s.sid = k.StudentID "
                           "WHERE k.AcYear = :year AND (")
                .arg(form == Form::Category ? QStringLiteral("s.Sex") : QStringLiteral("s.sid"));
        for (size_t g = 0; g < groups.size(); ++g) {
            const QString sql = base + QString::fromLatin1(groups[g].keyList) + QStringLiteral(") GROUP BY k.cClass, s.Sex");
            db::Statement st = db.prepare(sql);
            bindStatConstants(st, sql);
            st.bind(QStringLiteral(":year"), year);
            while (st.step()) {
                if (st.isNull(0)) continue;
                // A student counts as a boy (1) or a girl (0) only with that number, as "s.Sex = 1" compares.
                const QVariant sex = st.value(1);
                if (sex.typeId() != QMetaType::LongLong && sex.typeId() != QMetaType::Double) continue;
                const double value = sex.toDouble();
                if (value != 0 && value != 1) continue;
                const QString cls = st.text(0);
                auto it = classes_.find(cls.toLower());
                if (it == classes_.end()) it = classes_.insert(cls.toLower(), {cls, {}});
                it->counts[g * 2 + (value == 1 ? 0 : 1)] += static_cast<qint32>(st.value(2).toLongLong());
            }
        }
    }

    // The counts of the class (letter case aside), boys then girls of each group.
    std::array<qint32, 16> ofClass(const QString& cls) const { return classes_.value(cls.toLower()).counts; }
    // The counts of every class whose code begins with the prefix, as LIKE 'prefix%' finds them.
    std::array<qint32, 16> ofClassesStartingWith(const QString& prefix) const {
        std::array<qint32, 16> sum{};
        for (const ClassCounts& c : classes_)
            if (c.cls.startsWith(prefix, Qt::CaseInsensitive))
                for (size_t i = 0; i < sum.size(); ++i) sum[i] += c.counts[i];
        return sum;
    }

private:
    struct ClassCounts {
        QString cls;
        std::array<qint32, 16> counts{};
    };
    QHash<QString, ClassCounts> classes_;
};

// Appends the rows of tmprp2: RF, T1..T5, SL1..SL8, M1..M8; every other column stays empty.
class StatRowWriter {
public:
    StatRowWriter(db::Database& db, const AppState& app, QString title)
        : insert_(db.prepare(QStringLiteral(
              "INSERT INTO tmprp2 (RF, T1, T2, T3, T4, T5, SL1, M1, SL2, M2, SL3, M3, SL4, M4, SL5, M5, SL6, M6, "
              "SL7, M7, SL8, M8) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))),
          name_(app.gCollegeName),
          place_(app.gCollegePlace),
          title_(std::move(title)) {}

    void write(const QVariant& rf, const QString& caption, const QString& label, const std::array<qint32, 16>& counts) {
        insert_.reset();
        QVariantList values = {rf, name_, place_, title_, caption, label};
        for (qint32 c : counts) values << c;
        insert_.bindAll(values);
        insert_.run();
        ++rows_;
    }
    int rows() const { return rows_; }

private:
    db::Statement insert_;
    QString name_;
    QString place_;
    QString title_;
    int rows_ = 0;
};

void addStatCounts(std::array<qint32, 16>& totals, const std::array<qint32, 16>& counts) {
    for (size_t i = 0; i < totals.size(); ++i) totals[i] += counts[i];
}

// The year of study of a class list value as a whole number's text: 1, never 1.0.
QString wholeNumberText(const QVariant& v) { return QString::number(v.toDouble(), 'g', 15); }

}  // namespace

int FillAdmStatTable(AppState& app, Form form, const QString& yearText, bool detailed) {
    db::Database& db = app.db();
    db::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM tmprp2"));
    const QString title = QStringLiteral("Admission Statistics -") +
                          (form == Form::Caste ? app.gAcademicYear : yearText);
    StatRowWriter writer(db, app, title);
    std::array<qint32, 16> totals{};
    const QString classCaption = QStringLiteral("Class");
    const bool register_ = yearText.size() == 4;
    // The caste form numbers the register path's rows; the key-list path leaves RF empty.
    const bool serial = form == Form::Caste && register_;
    int rf = 1;

    if (!register_) {
        const KeyListCounts counts(db, form, yearText);
        db::Statement classes = db.prepare(
            detailed ? QStringLiteral("SELECT DISTINCT cClass FROM KeyList WHERE AcYear = ? ORDER BY cClass")
                     : QStringLiteral("SELECT DISTINCT Val(cClass) FROM KeyList WHERE AcYear = ? ORDER BY Val(cClass)"));
        classes.bind(1, yearText);
        while (classes.step()) {
            const QString label = detailed ? classes.text(0) : wholeNumberText(classes.value(0));
            const auto row = detailed ? counts.ofClass(label) : counts.ofClassesStartingWith(label);
            writer.write(QVariant(), classCaption, label, row);
            addStatCounts(totals, row);
        }
    } else {
        const QVariant year = vb::Val(yearText);
        StatCounter counter(db, form, detailed, year, static_cast<qint64>(app.gExt));
        const db::Narrowing admitted = AdmittedIn(year);
        db::Statement classes = db.prepare(QStringLiteral("SELECT DISTINCT AdmitClass FROM Students WHERE Year(AdmitDate) = ?") +
                                           admitted.sql + QStringLiteral(" ORDER BY AdmitClass"));
        classes.bindAll(QVariantList{year} + admitted.values);
        while (classes.step()) {
            const QVariant rowRf = serial ? QVariant(rf) : QVariant();
            if (!detailed) {
                // One row for the whole year, and no Total row.
                writer.write(rowRf, QStringLiteral("Year"), yearText, counter.count(QVariant(), false));
                tx.commit();
                return writer.rows();
            }
            const QString admitClass = classes.text(0);
            const auto counts = counter.count(classes.value(0), true);
            writer.write(rowRf, classCaption, admitClass, counts);
            addStatCounts(totals, counts);
            ++rf;
        }
    }
    writer.write(serial ? QVariant(rf) : QVariant(), classCaption, QStringLiteral("Total"), totals);
    tx.commit();
    return writer.rows();
}

}  // namespace admstat

namespace {

void buildAdmStat(AppState& app, admstat::Form form, const QString& yearText, bool detailed, QWidget* parent,
                  int pauseMs) {
    reports::seams().showProgress();
    try {
        admstat::FillAdmStatTable(app, form, yearText, detailed);
    } catch (const db::Error& e) {
        reports::seams().hideProgress();
        ui::warn(e.message(), QStringLiteral("Admission Statistics"), parent);
        return;
    }
    // The pause before the report, with the windows still painting.
    QEventLoop pause;
    QTimer::singleShot(pauseMs, &pause, &QEventLoop::quit);
    pause.exec();
    reports::seams().hideProgress();
    ShowReport(app, form == admstat::Form::Category ? QStringLiteral("AdmStatCat.rpt") : QStringLiteral("AdmStatCast.rpt"),
               QString(), parent);
}

}  // namespace

void BuildAdmStatByCategory(AppState& app, const QString& yearText, bool detailed, QWidget* parent, int pauseMs) {
    buildAdmStat(app, admstat::Form::Category, yearText, detailed, parent, pauseMs);
}

void BuildAdmStatByCaste(AppState& app, const QString& yearText, bool detailed, QWidget* parent, int pauseMs) {
    buildAdmStat(app, admstat::Form::Caste, yearText, detailed, parent, pauseMs);
}
