// The templates of the program laid out over the sample college, compared page by page with the
// reference dumps in tests/data/reports. A deliberate layout change updates the reference in the
// same commit: run with TARNEVA_UPDATE_GOLDEN=1 to rewrite them, then review the difference.
#include "CollegeFixture.h"

#include "platform/report/PagePainter.h"

#include <QFile>

using college_test::CollegeTest;

namespace {

QString referencePath(const QString& name) {
    return testing_support::testDataFolder() + QStringLiteral("/reports/") + name + QStringLiteral(".txt");
}

void compareWithReference(const QString& name, const report::PageModel& pages) {
    // TARNEVA_GOLDEN_PDF_DIR=<folder> also writes each report as a PDF there, to look at.
    const QString pdfFolder = qEnvironmentVariable("TARNEVA_GOLDEN_PDF_DIR");
    if (!pdfFolder.isEmpty()) report::exportPdf(pages, pdfFolder + u'/' + name + QStringLiteral(".pdf"));
    const QString dump = pages.dump();
    const QString path = referencePath(name);
    if (qEnvironmentVariableIntValue("TARNEVA_UPDATE_GOLDEN") == 1) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(dump.toUtf8());
        return;
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "no reference " << path.toStdString();
    const QStringList expected = QString::fromUtf8(in.readAll()).split(u'\n');
    const QStringList actual = dump.split(u'\n');
    for (int i = 0; i < std::min(expected.size(), actual.size()); ++i)
        ASSERT_EQ(actual[i].toStdString(), expected[i].toStdString()) << name.toStdString() << " line " << i + 1;
    EXPECT_EQ(actual.size(), expected.size()) << name.toStdString();
}

TEST_F(CollegeTest, AdmissionRegisterOfAllYears) {
    auto w = window();
    w->AdmReg(0);
    ASSERT_TRUE(w->statusText().isEmpty()) << w->statusText().toStdString();
    compareWithReference(QStringLiteral("AdmReg"), w->pages());
}

TEST_F(CollegeTest, AdmissionRegisterOfOneYear) {
    auto w = window();
    w->AdmReg(2013);
    ASSERT_TRUE(w->statusText().isEmpty()) << w->statusText().toStdString();
    compareWithReference(QStringLiteral("AdmReg-2013"), w->pages());
}

TEST_F(CollegeTest, VerificationList) {
    auto w = window();
    w->ShowSpecialRep(QStringLiteral("OMREntry.rpt"), false);
    ASSERT_TRUE(w->statusText().isEmpty()) << w->statusText().toStdString();
    compareWithReference(QStringLiteral("OMREntry"), w->pages());
}

TEST_F(CollegeTest, ApprovalList) {
    auto w = window();
    w->ShowSpecialRep(QStringLiteral("Approval.rpt"), true);
    ASSERT_TRUE(w->statusText().isEmpty()) << w->statusText().toStdString();
    compareWithReference(QStringLiteral("Approval"), w->pages());
}

}  // namespace
