#pragma once
// Golden page-model dumps: a report laid out is compared line by line with its reference in
// tests/data/reports. A deliberate layout change updates the reference in the same commit: run
// with TARNEVA_UPDATE_GOLDEN=1 to rewrite them, then review the difference.

#include "TempFolders.h"
#include "platform/report/PageModel.h"
#include "platform/report/PagePainter.h"

#include <QFile>

#include <gtest/gtest.h>

namespace golden_test {

inline QString referencePath(const QString& name) {
    return testing_support::testDataFolder() + QStringLiteral("/reports/") + name + QStringLiteral(".txt");
}

inline void compareWithReference(const QString& name, const report::PageModel& pages) {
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

}  // namespace golden_test
