// Damaged GIF data end in a refused load or a load, never in a crash or a hang: truncations of every
// sample at every offset, byte-flipped copies, and the replay of the fuzz corpus.
#include "GIFFuzzOne.h"
#include "GIFTestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using giftest::Player;

TEST(GIFDamagedData, EveryTruncationOfEverySampleIsRefusedWithAnError) {
    const QStringList names = giftest::sampleNames();
    ASSERT_GE(names.size(), 20);
    for (const QString& name : names) {
        const QByteArray bytes = giftest::sampleBytes(name);
        if (!bytes.endsWith(';')) continue;  // a sample that is broken already
        for (qsizetype length = 0; length < bytes.size(); ++length) {
            Player p;
            ASSERT_FALSE(p.load(bytes.left(length))) << name.toStdString() << " cut at " << length;
            ASSERT_EQ(p.errors.size(), 1) << name.toStdString() << " cut at " << length;
            ASSERT_FALSE(p.errors[0].isEmpty());
            ASSERT_TRUE(p.animator.Frames().empty()) << name.toStdString() << " cut at " << length;
        }
    }
}

TEST(GIFDamagedData, ByteFlippedCopiesLoadOrAreRefused) {
    int loaded = 0, refused = 0;
    for (const QString& name : giftest::sampleNames()) {
        const QByteArray bytes = giftest::sampleBytes(name);
        // Every byte of the first 48 (header, screen, the start of the blocks), then about 60 more.
        QList<qsizetype> offsets;
        for (qsizetype i = 0; i < qMin<qsizetype>(48, bytes.size()); ++i) offsets << i;
        const qsizetype stride = qMax<qsizetype>(1, bytes.size() / 60);
        for (qsizetype i = 48; i < bytes.size(); i += stride) offsets << i;
        for (qsizetype offset : offsets) {
            for (char flip : {char(0xFF), char(0x80)}) {
                QByteArray damaged = bytes;
                damaged[offset] = char(damaged[offset] ^ flip);
                Player p;
                if (p.load(damaged)) {
                    ++loaded;
                    EXPECT_GE(p.animator.FrameCount(), 1);
                    ASSERT_TRUE(fuzzOneGIF(damaged));  // and every frame can be drawn
                } else {
                    ++refused;
                    EXPECT_TRUE(!p.errors.isEmpty() || p.animator.FrameCount() == 0)
                        << name.toStdString() << " flipped at " << offset;
                }
            }
        }
    }
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

// The corpus files are named ok-* when they load and bad-* when they are refused.
TEST(GIFDamagedData, FuzzCorpusReplays) {
    const QFileInfoList files = QDir(QStringLiteral(GIF_FUZZ_CORPUS)).entryInfoList(QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 5);
    for (const QFileInfo& info : files) {
        QFile file(info.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const bool expected = info.fileName().startsWith(QLatin1String("ok-"));
        ASSERT_TRUE(expected || info.fileName().startsWith(QLatin1String("bad-"))) << info.fileName().toStdString();
        EXPECT_EQ(fuzzOneGIF(file.readAll()), expected) << info.fileName().toStdString();
    }
}
