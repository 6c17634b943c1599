/*
 * Finds and reads the sample GIFs under the test data folder, and wraps an animator with the
 * surface it draws on. The Player constructor collects every GIFError text and frameChange index
 * into lists, so tests can check what load, start and next reported. start needs a prior load,
 * since it sizes the surface from the loaded logical screen.
 */
#include "GIFTestSupport.h"

#include "TempFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace giftest {

QString samplePath(const QString& name) { return testing_support::testDataFolder() + QStringLiteral("/gif/") + name; }

QByteArray sampleBytes(const QString& name) {
    QFile file(samplePath(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QStringList sampleNames() {
    QStringList names;
    const QString root = testing_support::testDataFolder() + QStringLiteral("/gif");
    QDirIterator it(root, {QStringLiteral("*.gif")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) names << QDir(root).relativeFilePath(it.next());
    names.sort();
    return names;
}

// Red sits in the low byte: qRgb(0, 0, 255) gives 255 * 65536 = 0xFF0000.
qint32 value(QRgb rgb) { return qRed(rgb) + qGreen(rgb) * 256 + qBlue(rgb) * 65536; }

Player::Player() {
    QObject::connect(&animator, &clsGIFanimator::GIFError, [this](const QString& text) { errors << text; });
    QObject::connect(&animator, &clsGIFanimator::frameChange, [this](qint16 index) { changes << index; });
}

bool Player::load(const QByteArray& bytes) { return animator.LoadGIF(surface, bytes); }

qint32 Player::start() {
    surface.resize(animator.xWidth(), animator.yHeight());
    frame = 0;
    return animator.DisplayFrame(frame, true);
}

qint32 Player::next() { return animator.DisplayFrame(frame, false); }

}  // namespace giftest
