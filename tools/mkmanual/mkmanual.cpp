// mkmanual <manual.md> <output.pdf>
// Lays the Markdown manual out on A4 pages and writes it as a PDF. Runs without a display.

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkmanual <manual.md> <output.pdf>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "mkmanual: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString markdown = QString::fromUtf8(source.readAll());

    // Written beside the target first, so a failed run leaves no half-written manual.
    const QString target = QString::fromLocal8Bit(argv[2]);
    const QString partial = target + QStringLiteral(".part");
    {
        QPdfWriter pdf(partial);
        pdf.setTitle(QStringLiteral("Tarneva PU - User Manual"));
        pdf.setCreator(QStringLiteral("Tarneva PU"));
        pdf.setResolution(300);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                      QPageLayout::Millimeter));
        QTextDocument doc;
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPointSizeF(11);
        doc.setDefaultFont(font);
        doc.setMarkdown(markdown);
        doc.print(&pdf);
    }
    QFile::remove(target);
    if (QFile(partial).size() == 0 || !QFile::rename(partial, target)) {
        QFile::remove(partial);
        std::fprintf(stderr, "mkmanual: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
