/*
 * Tests the portal upload window as the plugin makes it: admitted counts per year and course read
 * from Students, the order and JSON encoding of the sample fields and fill script, and filling
 * pages served by a local HTTP server when Upload is pressed. PortalTest builds each window
 * through makeWindow with the plugin folder set to the built program, and keeps it in window_ with
 * delete-on-close turned off. Tests read the page back by running JavaScript wrapped in
 * JSON.stringify. Each test page records every attribute change through a MutationObserver, so a
 * test can see which radio elements were checked and in what order.
 */
#include "maintenance/PortalForm.h"
#include "maintenance/PortalWindow.h"
#include "common/FileHelpers.h"
#include "common/ShellOpen.h"
#include "platform/db/Database.h"
#include "platform/runtime/UserStore.h"

#include "LocalHttpServer.h"
#include "MaintenanceFixture.h"
#include "TempFolders.h"
#include "WholeTexts.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>
#include <vector>

namespace {

using testing_support::LocalHttpServer;

// How long a page may take: the web engine is slow on a busy machine.
constexpr int kPageWaitMs = 60000;

// The register of the count tests: two registers, several statuses, students without a date.
struct Admitted {
    // A null pointer is inserted as NULL; an empty string stays an empty text.
    const char* date;  // nullptr: no admission date
    int course;
    int ext;
    const char* status;
};
// Traced against the cases below: 2016 with course 1 counts three rows (the left student and the
// ext 1 row among them), 2015 with course 3 counts two, and the NULL and empty dates fall in no
// year.
const Admitted kRegister[] = {
    {"2016-06-01", 1, 0, "Admitted"},
    {"2016-06-20", 1, 0, "Left on 02-Jan-17"},
    {"2016-07-15", 1, 1, "Admitted"},
    {"2016-06-03", 3, 0, ""},
    {"2015-06-02", 3, 0, "Admitted"},
    {"2015-08-11", 3, 1, "S2015-16"},
    {"2015-06-09", 2, 0, "Admitted"},
    {nullptr, 1, 0, "Admitted"},
    {"", 1, 0, "Admitted"},
};

// An admission form page with every field, a second element named studentName, three named sex,
// and a log of the attributes set on its elements, in order. Its form would be sent to /submitted.
QByteArray formPage(const QByteArray& before = {}, bool complete = true) {
    QByteArray fields;
    // Appends a text input; value is its starting contents.
    const auto text = [&fields](const char* name, const char* value = "") {
        fields += QByteArray("<input type=\"text\" name=\"") + name + "\" value=\"" + value + "\">\n";
    };
    // Appends count radio inputs of one name, valued 0 to count-1, so the observer's log names
    // them by index.
    const auto choices = [&fields](const char* name, int count) {
        for (int i = 0; i < count; ++i)
            fields += QByteArray("<input type=\"radio\" name=\"") + name + "\" value=\"" + QByteArray::number(i) + "\">\n";
    };
    text("applkmpno");
    text("studentName");
    // A second element of the same name checks that every element of a name is filled, not only
    // the first.
    text("studentName");
    text("fatherName");
    text("motherName");
    choices("sex", 3);
    // An incomplete page lacks dob, email and examSession, and has a single subjectCombination
    // element.
    if (complete) text("dob");
    text("caste");
    // A preset value checks that a field filled with an empty value is actually cleared.
    text("physicalCondn", "was here");
    text("religion");
    text("parMobNo");
    text("stdUid");
    if (complete) text("email");
    text("studentMobNo");
    text("admissionNo", "was here");
    if (complete) choices("examSession", 2);
    text("passYear");
    text("qualifyExam");
    choices("subjectCombination", complete ? 2 : 1);
    text("medium");
    // Each log entry is the element's name, its index among elements of that name, then
    // attribute=value; "sex1:checked=checked" means the second sex radio received a checked
    // attribute.
    return "<!DOCTYPE html><html><head><title>Form</title></head><body>\n" + before +
           "<form action=\"/submitted\" method=\"get\">\n" + fields +
           "<input type=\"submit\" value=\"Send\"></form>\n"
           "<script>\n"
           "window.attributeLog = [];\n"
           "new MutationObserver(function (records) {\n"
           "  for (const r of records) {\n"
           "    const named = Array.prototype.slice.call(document.getElementsByName(r.target.name));\n"
           "    window.attributeLog.push(r.target.name + named.indexOf(r.target) + ':' + r.attributeName + '=' +\n"
           "                             r.target.getAttribute(r.attributeName));\n"
           "  }\n"
           "}).observe(document.body, {attributes: true, subtree: true});\n"
           "</script></body></html>\n";
}

LocalHttpServer::Reply htmlReply(const QByteArray& body, int pauseMs = 0) {
    LocalHttpServer::Reply reply;
    reply.body = body;
    reply.contentType = "text/html; charset=utf-8";
    reply.pauseMs = pauseMs;
    return reply;
}

class PortalTest : public MaintenanceFixture {
protected:
    void addStudents() {
        for (const Admitted& s : kRegister)
            app_.gCn->exec(QStringLiteral("INSERT INTO Students (AdmitDate, Core, ext, AdmStatus) VALUES (?,?,?,?)"),
                           {s.date ? QVariant(QString::fromLatin1(s.date)) : QVariant(), s.course, s.ext,
                            QString::fromLatin1(s.status)});
    }

    // Opens the window on the page at path of the test server.
    QWidget* open(const QString& path = QStringLiteral("/form.html")) {
        // The address box reads baseUrl followed by "form.html", so baseUrl ends in a slash and
        // the path's own leading slash is dropped.
        settings::setText(QLatin1String(PortalLocalPageSettingName), server_.baseUrl() + path.mid(1));
        return openWindow();
    }
    // The window as the program makes it: from the plugin, loaded from the built program folder.
    static QWidget* makeWindow(AppState& app) {
        SetPortalPluginFolder(testing_support::builtProgramFolder());
        QWidget* w = MakeSyncInfoWindow(app, nullptr);
        // EXPECT rather than ASSERT, because a function returning a value cannot use ASSERT.
        EXPECT_NE(w, nullptr);
        return w;
    }
    QWidget* openWindow() {
        window_.reset(makeWindow(app_));
        if (!window_) return nullptr;
        // window_ must stay the only owner: with delete-on-close left on, closing would delete the
        // window and the unique_ptr would delete it a second time.
        window_->setAttribute(Qt::WA_DeleteOnClose, false);
        window_->show();
        return window_.get();
    }

    template <typename T>
    T* control(QWidget* w, const char* name) {
        T* found = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Presses Upload and waits until the form is filled and the page complete again.
    bool upload(QWidget* w) {
        // The spy exists before the click, so a finish signalled during the click is still
        // counted.
        QSignalSpy finished(w, SIGNAL(uploadFinished()));
        control<QPushButton>(w, "cmdSubmit")->click();
        // True only once exactly one uploadFinished has arrived within the wait.
        return QTest::qWaitFor([&] { return finished.count() == 1; }, kPageWaitMs);
    }

    // The page's result of script, read as JSON text.
    QJsonValue evaluate(QWidget* w, const QString& script) {
        // Shared ownership keeps the slot alive if the callback comes after a timed-out wait has
        // returned.
        auto answer = std::make_shared<std::optional<QString>>();
        control<QWebEngineView>(w, "WebBrowser1")->page()->runJavaScript(
            QStringLiteral("JSON.stringify(") + script + u')',
            [answer](const QVariant& v) { *answer = v.toString(); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer->has_value(); }, kPageWaitMs));
        // Wrapping in brackets lets a JSON scalar such as a string or null parse as a document; an
        // answer that never came gives "[]" and an undefined value.
        return QJsonDocument::fromJson(QStringLiteral("[%1]").arg(answer->value_or(QString())).toUtf8()).array().at(0);
    }
    // Every element of the page with its name, value and "checked" attribute.
    QJsonArray elements(QWidget* w) {
        // getAttribute reads the checked attribute, not the live property, and gives null where it
        // is absent.
        return evaluate(w, QStringLiteral("Array.prototype.map.call(document.querySelectorAll('[name]'), "
                                          "e => [e.name, e.value, e.getAttribute('checked')])"))
            .toArray();
    }
    QStringList attributeLog(QWidget* w) {
        QStringList log;
        for (const QJsonValue& v : evaluate(w, QStringLiteral("window.attributeLog")).toArray()) log << v.toString();
        return log;
    }

    LocalHttpServer server_;
    std::unique_ptr<QWidget> window_;
};

// The value each value field gets on a page filled today.
QMap<QString, QString> expectedValues() {
    // physicalCondn and admissionNo are expected empty, overwriting the "was here" the test page
    // starts them with.
    const QDate today = QDate::currentDate();
    return {{"applkmpno", "APP NO"},
            {"studentName", "Student Name"},
            {"fatherName", "fathers Name"},
            {"motherName", "Mothers Name"},
            {"dob", today.toString(QStringLiteral("dd/MM/yyyy"))},
            {"caste", "2"},
            {"physicalCondn", ""},
            {"religion", "2"},
            {"parMobNo", PortalSampleMobile},
            {"stdUid", "Adhaar No"},
            {"email", PortalSampleEmail},
            {"studentMobNo", PortalSampleMobile},
            {"admissionNo", ""},
            {"passYear", QString::number(today.year())},
            {"qualifyExam", "1"},
            {"medium", "E"}};
}

// Checks every value field of the page; the choice fields keep their own values.
void expectFilled(const QJsonArray& elements, const QStringList& missing = {}) {
    // Only names in the expected map are checked, so radio fields keep whatever values the page
    // gave them.
    const QMap<QString, QString> expected = expectedValues();
    QStringList seen;
    for (const QJsonValue& e : elements) {
        const QJsonArray element = e.toArray();
        const QString name = element.at(0).toString();
        if (!expected.contains(name)) continue;
        EXPECT_EQ(element.at(1).toString(), expected.value(name)) << name.toStdString();
        seen << name;
    }
    // Each expected name must have appeared unless listed in missing, and a listed name must not
    // appear at all.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(seen.contains(it.key()), !missing.contains(it.key())) << it.key().toStdString();
}

TEST_F(PortalTest, YearsAndCountsOverBothRegistersAndEveryStatus) {
    // With an empty register there are no years and any count is 0.
    EXPECT_TRUE(PortalAdmissionYears(*app_.gCn).isEmpty());
    EXPECT_EQ(PortalAdmittedCount(*app_.gCn, 2016, 1), 0);

    addStudents();
    EXPECT_EQ(PortalAdmissionYears(*app_.gCn), (QVector<int>{2016, 2015}));
    const struct {
        int year;
        int course;
        qint64 count;
    } cases[] = {{2016, 1, 3}, {2016, 2, 0}, {2016, 3, 1}, {2015, 3, 2}, {2015, 2, 1}, {2015, 1, 0}, {2014, 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(PortalAdmittedCount(*app_.gCn, c.year, c.course), c.count) << c.year << " " << c.course;
}

TEST(PortalScriptTest, TheSampleFieldsInTheirOrder) {
    // From 5 March 2026 the date field reads "05/03/2026" and the pass year is the number 2026.
    const QVector<PortalField> fields = PortalSampleFields(QDate(2026, 3, 5));
    QStringList names;
    for (const PortalField& f : fields) names << f.name;
    EXPECT_EQ(names, QStringList({"applkmpno", "studentName", "fatherName", "motherName", "sex", "dob", "caste",
                                  "physicalCondn", "religion", "parMobNo", "stdUid", "email", "studentMobNo",
                                  "admissionNo", "examSession", "passYear", "qualifyExam", "subjectCombination",
                                  "medium"}));
    ASSERT_EQ(fields.size(), 19);
    // The sex field checks all three of its elements.
    EXPECT_EQ(fields[4].checkedElements, (QVector<int>{0, 1, 2}));
    EXPECT_EQ(fields[5].value, QVariant(QStringLiteral("05/03/2026")));
    EXPECT_EQ(fields[15].value, QVariant(2026));
    EXPECT_EQ(QString::fromLatin1(PortalSampleMobile).size(), 10);

    // Values travel as JSON: quotes and backslashes cannot end the script's text.
    const QString script = PortalFillScript({{QStringLiteral("a\"b"), QStringLiteral("x'); alert(1); ('\\"), {}}});
    EXPECT_TRUE(script.contains(QStringLiteral(R"({"name":"a\"b","value":"x'); alert(1); ('\\"})")))
        << script.toStdString();
}

TEST_F(PortalTest, OpensOnTheNewestYearAndArtsAndCountsEachChoice) {
    addStudents();
    server_.setReply(QStringLiteral("/form.html"), htmlReply(formPage()));
    QWidget* w = open();
    ASSERT_TRUE(w);
    auto* years = control<QComboBox>(w, "lstAdmYear");
    auto* courses = control<QComboBox>(w, "lstCore");
    auto* count = control<QLabel>(w, "lblCount");
    ASSERT_TRUE(years && courses && count);
    EXPECT_EQ(years->count(), 2);
    // Years are listed newest first, and 2016 with Arts gives Total:3, as traced in the register.
    EXPECT_EQ(years->currentText(), QStringLiteral("2016"));
    EXPECT_EQ(courses->currentText(), QStringLiteral("Arts"));
    EXPECT_EQ(count->text(), QStringLiteral("Total:3"));
    EXPECT_EQ(control<QLineEdit>(w, "txtURL")->text(), server_.baseUrl() + QStringLiteral("form.html"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Upload Student info to Govt Server"));

    // Science for 2015: the course first, then the year.
    courses->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which QComboBox sends only for user choices, so the
    // test emits it; 2016 Science counts one row, and 2015 Science then counts two.
    emit courses->activated(2);
    EXPECT_EQ(count->text(), QStringLiteral("Total:1"));
    years->setCurrentIndex(1);
    emit years->activated(1);
    EXPECT_EQ(count->text(), QStringLiteral("Total:2"));
    EXPECT_EQ(courses->itemData(2).toInt(), 3);

    // A register that cannot be read is reported, and the count stays as it was.
    app_.gCn->exec(QStringLiteral("ALTER TABLE Students RENAME TO Gone"));
    // With the table renamed the count query fails; the label keeps its previous Total:2.
    emit courses->activated(2);
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Exclamation);
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Tarneva PU"));
    EXPECT_TRUE(prompts_.last().text.contains(QStringLiteral("Students"))) << prompts_.last().text.toStdString();
    EXPECT_EQ(count->text(), QStringLiteral("Total:2"));

    EXPECT_GE(w->minimumWidth(), 790);
    EXPECT_EQ(testing_support::CutTexts(w).join(u'\n').toStdString(), "");
}

TEST_F(PortalTest, UploadFillsEveryElementOfEachNameAndSubmitsNothing) {
    server_.setReply(QStringLiteral("/form.html"), htmlReply(formPage()));
    QWidget* w = open();
    ASSERT_TRUE(w);
    // No admission year: nothing to choose, and the count reads 0.
    EXPECT_EQ(control<QComboBox>(w, "lstAdmYear")->count(), 0);
    EXPECT_EQ(control<QLabel>(w, "lblCount")->text(), QStringLiteral("Total:0"));

    ASSERT_TRUE(upload(w));
    const QJsonArray all = elements(w);
    expectFilled(all);
    int studentNames = 0;
    for (const QJsonValue& e : all)
        if (e.toArray().at(0).toString() == QLatin1String("studentName")) ++studentNames;
    EXPECT_EQ(studentNames, 2);
    // Only the first element of examSession and of subjectCombination is checked, and the three
    // sex radios come before them.
    EXPECT_EQ(attributeLog(w), QStringList({"sex0:checked=checked", "sex1:checked=checked", "sex2:checked=checked",
                                            "examSession0:checked=checked",
                                            "subjectCombination0:checked=checked"}));
    // The pause gives any form submission time to reach the server before the requests are
    // checked.
    QTest::qWait(200);
    for (const QString& request : server_.requests()) EXPECT_FALSE(request.startsWith(QStringLiteral("/submitted")));
}

TEST_F(PortalTest, ANamePageLacksIsPassedOver) {
    server_.setReply(QStringLiteral("/short.html"), htmlReply(formPage({}, false)));
    QWidget* w = open(QStringLiteral("/short.html"));
    ASSERT_TRUE(w);
    ASSERT_TRUE(upload(w));
    // Absent names are passed over without stopping the fill.
    expectFilled(elements(w), {QStringLiteral("dob"), QStringLiteral("email")});
    // subjectCombination has one element here; the fields after it are filled all the same.
    EXPECT_EQ(attributeLog(w), QStringList({"sex0:checked=checked", "sex1:checked=checked", "sex2:checked=checked",
                                            "subjectCombination0:checked=checked"}));
}

TEST_F(PortalTest, UploadWaitsForAPageStillLoadingAndRunsOnce) {
    // The form comes after a long head that arrives in pieces.
    const QByteArray padding = "<!-- " + QByteArray(3000, 'x') + " -->\n";
    server_.setReply(QStringLiteral("/slow.html"), htmlReply(formPage(padding), 300));
    QWidget* w = open(QStringLiteral("/slow.html"));
    ASSERT_TRUE(w);
    // Waiting for the request makes sure loading has begun before the click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server_.requests().contains(QStringLiteral("/slow.html")); }, kPageWaitMs));
    QSignalSpy finished(w, SIGNAL(uploadFinished()));
    auto* submit = control<QPushButton>(w, "cmdSubmit");
    submit->click();
    // The upload is deferred until the page finishes loading, and the window reports that it is
    // waiting.
    EXPECT_TRUE(w->property("uploadWaiting").toBool());
    submit->click();  // a second press while the first waits
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, kPageWaitMs));
    // The further wait would catch a second run started by the second press.
    QTest::qWait(300);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(w->property("uploadWaiting").toBool());
    expectFilled(elements(w));
    // Five entries are one fill run, the same as on a fully loaded page.
    EXPECT_EQ(attributeLog(w).size(), 5);
}

TEST_F(PortalTest, ClosingTheWindowWhileUploadWaits) {
    // Waiting for the load, and waiting on a document that never completes (the page opens a new
    // document after loading and leaves it open), so that the window goes with questions pending.
    const QByteArray padding = "<!-- " + QByteArray(3000, 'x') + " -->\n";
    server_.setReply(QStringLiteral("/slow.html"), htmlReply(formPage(padding), 300));
    server_.setReply(QStringLiteral("/open.html"),
                     htmlReply("<html><body><script>window.onload = function () {"
                               " setTimeout(function () { document.open(); }, 0); };</script></body></html>"));
    for (const QString& page : {QStringLiteral("slow.html"), QStringLiteral("open.html")}) {
        settings::setText(QLatin1String(PortalLocalPageSettingName), server_.baseUrl() + page);
        // This window keeps delete-on-close, so closing deletes it; the QPointer turns null when
        // it goes.
        QPointer<QWidget> w = makeWindow(app_);
        ASSERT_TRUE(w);
        w->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server_.requests().contains(u'/' + page); }, kPageWaitMs));
        // Gives onload and the deferred document.open time to run, so the document never
        // completes.
        if (page == QLatin1String("open.html")) QTest::qWait(1500);
        QSignalSpy finished(w, SIGNAL(uploadFinished()));
        control<QPushButton>(w, "cmdSubmit")->click();
        ASSERT_TRUE(w->property("uploadWaiting").toBool());
        // Closing has to succeed and delete the window while the upload is still waiting.
        EXPECT_TRUE(w->close());
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }, 5000));
        // The slow page would have finished well within this time.
        QTest::qWait(1500);
        // No uploadFinished may arrive after the window has gone.
        EXPECT_EQ(finished.count(), 0);
    }
}

TEST_F(PortalTest, TheShippedPageOpensAndIsFilled) {
    // The shipped form page is copied into the program folder, and the address box is expected to
    // show that copy's file URL.
    const QString page = folders_.programFolder() + u'/' + QLatin1String(PortalFormPageFile);
    CopyFileTo(testing_support::builtProgramFolder() + u'/' + QLatin1String(PortalFormPageFile), page);
    QWidget* w = openWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(control<QLineEdit>(w, "txtURL")->text(), QUrl::fromLocalFile(page).toString());
    ASSERT_TRUE(upload(w));
    const QJsonArray all = elements(w);
    expectFilled(all);
    QStringList checked;
    for (const QJsonValue& e : all) {
        const QJsonArray element = e.toArray();
        if (element.at(2).toString() == QLatin1String("checked"))
            checked << element.at(0).toString() + u'=' + element.at(1).toString();
    }
    // The shipped page's own radio values are kept; the checked ones are all three sexes and the
    // first of each other choice.
    EXPECT_EQ(checked, QStringList({"sex=M", "sex=F", "sex=O", "examSession=A", "subjectCombination=1"}));
}

TEST_F(PortalTest, Command1OpensTheSearchPageInTheUsersBrowser) {
    std::vector<ShellRequest> opened;
    // Captures the shell request instead of starting a browser; the return value stands for a
    // successful open.
    setShellOpener([&opened](const ShellRequest& r) {
        opened.push_back(r);
        return 42;
    });
    const QString search = QStringLiteral("https://search.example.org/find?q=pu%20college");
    settings::setText(QLatin1String(PortalSearchPageSettingName), search);
    settings::setText(QLatin1String(PortalPageSettingName), QStringLiteral("https://portal.example.org/apply"));
    server_.setReply(QStringLiteral("/form.html"), htmlReply(formPage()));
    QWidget* w = open();
    ASSERT_TRUE(w);
    control<QPushButton>(w, "Command1")->click();
    // The opener is restored before any assertion can end the test early and leave it installed.
    setShellOpener({});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].file, search);
    EXPECT_TRUE(opened[0].webAddress);

    // Go does nothing, whatever the address box holds.
    auto* view = control<QWebEngineView>(w, "WebBrowser1");
    const QUrl form(server_.baseUrl() + QStringLiteral("form.html"));
    // The form has to have loaded first, so that a later address change would show as a different
    // url.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->url() == form; }, kPageWaitMs));
    control<QLineEdit>(w, "txtURL")->setText(server_.baseUrl() + QStringLiteral("other.html"));
    control<QPushButton>(w, "cmdGo")->click();
    QTest::qWait(500);
    // The view stays on the form, and the other page is never requested from the server.
    EXPECT_EQ(view->url(), form);
    EXPECT_FALSE(server_.requests().contains(QStringLiteral("/other.html")));
}

}  // namespace
