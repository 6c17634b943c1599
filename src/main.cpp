#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("TRNV"));
    QApplication::setApplicationName(QStringLiteral("PITTING"));
    return 0;
}
