// The main of every test program: a QApplication (offscreen in CI) and GoogleTest.
#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("TRNV"));
    QApplication::setApplicationName(QStringLiteral("PITTING"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
