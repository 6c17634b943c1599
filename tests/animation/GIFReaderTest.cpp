// The GIF reader: header, screen, colour tables, comments, blocks between frames, the one-image
// file of a frame and the refused loads.
#include "GIFBuilder.h"
#include "GIFTestSupport.h"
#include "animation/GIFReader.h"

#include <QBuffer>
#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using giftest::Player;

namespace {


}  // namespace

TEST(GIFReadingRoutines, SubBlocksIntegersTextTablesAndBits) {
    const QByteArray chain("\x02" "ab" "\x01" "c" "\x00" "\x07", 7);
    // SkipSubBlocks returns the offset of the zero byte that ends a chain: the 2-byte and 1-byte
    // sub-blocks from 0 end at 5, and starting on that zero returns 5 itself.
    EXPECT_EQ(gif::SkipSubBlocks(chain, 0), 5);
    EXPECT_EQ(gif::SkipSubBlocks(chain, 5), 5);
    EXPECT_THROW(gif::SkipSubBlocks(QByteArray("\x02" "ab", 3), 0), gif::GIFDataError);  // no terminator

    // Low byte first, read as a signed value, so 0xFFFF is -1 and 0x8000 is -32768; the form
    // taking bytes and an offset needs two bytes to be there.
    EXPECT_EQ(gif::ReadInt16(0x34, 0x12), 0x1234);
    EXPECT_EQ(gif::ReadInt16(0xFF, 0xFF), -1);
    EXPECT_EQ(gif::ReadInt16(0x00, 0x80), -32768);
    EXPECT_THROW(gif::ReadInt16(QByteArray("\x01", 1), 0), gif::GIFDataError);

    // The bytes are read as Latin-1, so 0xE9 becomes é.
    EXPECT_EQ(gif::BytesToText("caf\xE9", 4), QString::fromUtf8("café"));

    // A marker byte at 0, then twelve bytes 0 to 11, so a table read from offset 1 has bytes 9, 10
    // and 11 as its fourth entry.
    QByteArray tables(1, 'x');
    for (int i = 0; i < 12; ++i) tables += char(i);
    QVector<GIFColorEntry> palette;
    qint64 last = 0;
    // Size field 1 means 2 << 1 = 4 entries, 12 bytes; last is set to the offset of the final byte
    // read.
    gif::ReadColorTable(tables, 1, 1, palette, last);  // 4 entries
    ASSERT_EQ(palette.size(), 4);
    EXPECT_EQ(last, 12);
    EXPECT_EQ(palette[3].red, 9);
    EXPECT_EQ(palette[3].blue, 11);
    EXPECT_THROW(gif::ReadColorTable(tables, 1, 2, palette, last), gif::GIFDataError);  // 8 entries: 24 bytes

    struct Case { qint32 value; int start; int count; qint32 bits; };
    // GetBits takes count bits from bit start upward: 0x0C is 1100, whose bits 2 to 4 are 011,
    // giving 3; 0x80 at bit 7 gives 1.
    for (const Case& c : {Case{0xF7, 0, 3, 7}, Case{0xF7, 4, 3, 7}, Case{0x0C, 2, 3, 3}, Case{0x1D, 2, 3, 7},
                          Case{0x01, 0, 1, 1}, Case{0x80, 7, 1, 1}}) {
        EXPECT_EQ(gif::GetBits(c.value, c.start, c.count), c.bits) << c.value << " " << c.start;
    }
    clsGIFanimator animator;
    // RGB2 puts its first argument in the highest of the three bytes.
    EXPECT_EQ(animator.RGB2(1, 2, 3), 0x010203);
}

TEST(GIFReader, SingleImageWithoutExtensionsIn87aAnd89a) {
    for (const char* version : {"87a", "89a"}) {
        GIFBuilder gif;
        // 13 bytes of signature and screen, then 4 colours in 12 bytes, then one 2 x 2 image at
        // (1, 1) with no extensions.
        gif.header(4, 3, giftest::kColours, 0, version).solid(1, 1, 2, 2, 2).trailer();
        Player p;
        ASSERT_TRUE(p.load(gif.bytes())) << version;
        EXPECT_EQ(p.animator.Header(), "GIF");
        EXPECT_EQ(p.animator.Version(), version);
        EXPECT_EQ(p.animator.xWidth(), 4);
        EXPECT_EQ(p.animator.yHeight(), 3);
        EXPECT_EQ(p.animator.GlobalColorCount(), 4);
        // 7 comes from the 0x70 the builder puts in the packed byte.
        EXPECT_EQ(p.animator.Screen().colorResolution, 7);
        EXPECT_EQ(p.animator.FrameCount(), 1);
        const GIFFrame& f = p.animator.Frames().at(0);
        // A frame without graphic control extension gets delay 1 and disposal 0.
        EXPECT_EQ(f.delay, 1);
        EXPECT_EQ(f.disposal, 0);
        EXPECT_FALSE(f.transparent);
        EXPECT_EQ(f.left, 1);
        EXPECT_EQ(f.width, 2);
        EXPECT_EQ(p.animator.BackColor(), giftest::value(giftest::kColours[0]));
        EXPECT_EQ(p.surface.BackColor(), giftest::value(giftest::kColours[0]));
        // StreamHead is everything before the first block: 13 + 12 bytes here.
        EXPECT_EQ(p.animator.StreamHead(), gif.bytes().left(13 + 12));
        EXPECT_TRUE(p.errors.isEmpty());
        EXPECT_EQ(p.start(), 10);  // no graphic control extension: delay 1 * Speed 10
        // Around the square the background index 0 shows, and inside it index 2.
        EXPECT_EQ(p.at(0, 0), giftest::kColours[0] & 0xFFFFFF);
        EXPECT_EQ(p.at(1, 1), giftest::kColours[2] & 0xFFFFFF);
        EXPECT_EQ(p.at(2, 2), giftest::kColours[2] & 0xFFFFFF);
        EXPECT_EQ(p.at(3, 2), giftest::kColours[0] & 0xFFFFFF);
    }
}

TEST(GIFReader, CommentsInHeaderAndFramesInFileOrder) {
    GIFBuilder gif;
    // Comments before the first frame, between an image and the next graphic control extension,
    // and two within one frame, all collected in file order; the one after the last image is not.
    gif.header(2, 2, giftest::kColours)
        .comment({"one"})
        .netscape()
        .comment({"two", "lines"})
        .graphicControl(5)
        .solid(0, 0, 2, 2, 1)
        .comment({"before gce"})  // a comment before the graphic control extension
        .graphicControl(7)
        .solid(0, 0, 2, 2, 2)
        .comment({"first"})  // two comments in one frame
        .comment({"second"})
        .solid(0, 0, 1, 1, 3)
        .comment({"after last"})
        .trailer();
    Player p;
    ASSERT_TRUE(p.load(gif.bytes()));
    // Each sub-block of a comment becomes its own line ending in CRLF, so two sub-blocks give two
    // lines.
    EXPECT_EQ(p.animator.Comments(),
              "one\r\ntwo\r\nlines\r\nbefore gce\r\nfirst\r\nsecond\r\n");
    ASSERT_EQ(p.animator.FrameCount(), 3);
    EXPECT_EQ(p.animator.Frames()[0].delay, 5);
    EXPECT_EQ(p.animator.Frames()[1].delay, 7);
    // The third frame has no graphic control extension, so its delay is the default 1, not the 7
    // of the frame before.
    EXPECT_EQ(p.animator.Frames()[2].delay, 1);
    EXPECT_EQ(p.animator.Frames()[2].width, 1);
    for (const GIFFrame& f : p.animator.Frames()) EXPECT_TRUE(f.hasImage());

    // The comments are emptied by the next load.
    GIFBuilder plain;
    plain.header(2, 2, giftest::kColours).solid(0, 0, 2, 2, 1).trailer();
    ASSERT_TRUE(p.load(plain.bytes()));
    EXPECT_EQ(p.animator.Comments(), "");
}

TEST(GIFReader, SampleCommentsOfSeveralAndOfNoSubBlocks) {
    Player p;
    ASSERT_TRUE(p.load(giftest::sampleBytes("pillow/multiple_comments.gif")));
    EXPECT_EQ(p.animator.FrameCount(), 5);
    EXPECT_EQ(p.animator.Comments().count("\r\n"), 4);  // the comment after the last frame is not read
    ASSERT_TRUE(p.load(giftest::sampleBytes("pillow/hopper_zero_comment_subblocks.gif")));
    // A comment with no sub-blocks adds no line, not even an empty one.
    EXPECT_EQ(p.animator.Comments(), "");
    EXPECT_EQ(p.animator.FrameCount(), 1);
    EXPECT_TRUE(p.animator.Frames()[0].interlaced);
}

TEST(GIFReader, ExtensionsTheReaderDoesNotUseArePassedOver) {
    GIFBuilder gif;
    // Plain text and application blocks, one of them with block size 5, and an extension of
    // unknown label 0x7A must all be passed over by their sub-blocks, leaving two frames.
    gif.header(2, 2, giftest::kColours)
        .plainText()
        .application("XMP DataXMP")
        .application("short", 5)  // an application extension whose block size is not 11
        .solid(0, 0, 2, 2, 1)
        .plainText()
        .netscape()
        .application("OTHERAPP1.0")
        .raw(QByteArray("\x21\x7A\x02zz\x00", 6))  // an extension of unknown label
        .graphicControl(3)
        .solid(0, 0, 2, 2, 2)
        .trailer();
    Player p;
    ASSERT_TRUE(p.load(gif.bytes())) << p.errors.join(";").toStdString();
    ASSERT_EQ(p.animator.FrameCount(), 2);
    EXPECT_EQ(p.animator.Frames()[1].delay, 3);
    p.start();
    // Frame 0's index 1 and frame 1's index 2 come through, so no skipped block was taken for
    // image data.
    EXPECT_EQ(p.at(0, 0), giftest::kColours[1] & 0xFFFFFF);
    p.next();
    EXPECT_EQ(p.at(0, 0), giftest::kColours[2] & 0xFFFFFF);
}

TEST(GIFReader, NetscapeBlockBeforeOrAfterTheFirstGraphicControl) {
    for (const char* name : {"gif-test-suite/animated_loop.gif", "pillow/dispose_none.gif",
                             "pillow/duplicate_number_of_loops.gif"}) {
        const QByteArray bytes = giftest::sampleBytes(name);
        if (bytes.isEmpty()) continue;  // not every sample is copied
        Player p;
        ASSERT_TRUE(p.load(bytes)) << name;
        EXPECT_GE(p.animator.FrameCount(), 4) << name;
        for (const GIFFrame& f : p.animator.Frames()) {
            EXPECT_TRUE(f.hasImage()) << name;
            // Every frame of these samples has delay 100, wherever the NETSCAPE block sits.
            EXPECT_EQ(f.delay, 100) << name;
        }
    }
}

TEST(GIFReader, BackgroundIndexOutOfRangeOrNoGlobalTableKeepsTheColours) {
    Player p;
    // The surface's own colour is set first, so a load that leaves it alone can be told apart.
    p.surface.setBackColor(0x123456);
    for (const char* name : {"pillow/background_outside_palette.gif", "pillow/no_palette.gif",
                             "pillow/missing_background.gif"}) {
        ASSERT_TRUE(p.load(giftest::sampleBytes(name))) << name;
        EXPECT_EQ(p.animator.BackColor(), 0) << name;
        EXPECT_EQ(p.animator.KeyColor(), 0) << name;
        EXPECT_EQ(p.surface.BackColor(), 0x123456) << name;
    }
    // After a file with a background colour, the next file without one keeps it.
    GIFBuilder gif;
    // Background index 2 picks green, whose value is the same in either byte order.
    gif.header(2, 2, giftest::kColours, 2).solid(0, 0, 2, 2, 1).trailer();
    ASSERT_TRUE(p.load(gif.bytes()));
    EXPECT_EQ(p.animator.BackColor(), 0x00FF00);
    // A file without a global table keeps whatever colour the last file set, which was 0 in the
    // loop above, in the animator, its key colour and the surface.
    ASSERT_TRUE(p.load(giftest::sampleBytes("pillow/no_palette.gif")));
    EXPECT_EQ(p.animator.BackColor(), 0x00FF00);
    EXPECT_EQ(p.animator.KeyColor(), 0x00FF00);
    EXPECT_EQ(p.surface.BackColor(), 0x00FF00);
    EXPECT_EQ(p.animator.FrameCount(), 2);
}

TEST(GIFReader, BytesAfterTheTrailerAreNeverRead) {
    GIFBuilder gif;
    gif.header(2, 2, giftest::kColours).solid(0, 0, 2, 2, 1).trailer();
    Player clean, junk;
    ASSERT_TRUE(clean.load(gif.bytes()));
    // The ten bytes after ';' start a comment whose sub-block runs into 0x99 and 0x2C; reading
    // them would add a comment or fail, so equal output shows the load stops at the trailer.
    ASSERT_TRUE(junk.load(gif.bytes() + QByteArray("\x21\xFE\x05" "trunc\x99\x2C", 10)));
    EXPECT_EQ(junk.animator.FrameCount(), 1);
    EXPECT_EQ(junk.animator.Comments(), "");
    junk.start();
    clean.start();
    EXPECT_EQ(junk.surface.Image(), clean.surface.Image());
}

TEST(GIFReader, OneImageFileOfAFrameHoldsOnlyThatFrame) {
    // Three builders make the offset of each part known: StreamHead must equal the header
    // builder's bytes, and frame 1 starts after the head and frame 0.
    GIFBuilder head;
    head.header(4, 4, giftest::kColours).netscape();
    GIFBuilder frame0, frame1;
    frame0.graphicControl(4, 1).solid(0, 0, 4, 4, 1);
    frame1.comment({"c"}).graphicControl(6, 2, true, 0).solid(1, 2, 2, 2, 3, giftest::kColours);
    const QByteArray file = head.bytes() + frame0.bytes() + frame1.bytes() + ";";

    Player p;
    ASSERT_TRUE(p.load(file));
    ASSERT_EQ(p.animator.StreamHead(), head.bytes());
    const qint64 start1 = head.size() + frame0.size();
    // OneImageFile joins the stream head, the inclusive byte range of frame 1 and a trailer,
    // giving a file that Qt's GIF reader decodes as one image.
    const QByteArray one = gif::OneImageFile(p.animator.StreamHead(), file, start1, start1 + frame1.size() - 1);
    EXPECT_EQ(one, head.bytes() + frame1.bytes() + ";");

    QByteArray copy = one;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    EXPECT_EQ(reader.imageCount(), 1);
    const QImage decoded = reader.read();
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.size(), QSize(4, 4));
    // The frame keeps its (1, 2) position on the 4 x 4 screen, and index 3 comes from its local
    // table.
    EXPECT_EQ(decoded.pixel(1, 2) & 0xFFFFFF, giftest::kColours[3] & 0xFFFFFF);  // the frame at its own position

    // The frame's picture is its own rectangle of the decoded file.
    qint16 width = 0, height = 0;
    const QImage picture = p.animator.Frame(1, width, height);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(picture.size(), QSize(2, 2));
    EXPECT_EQ(picture.pixel(0, 0) & 0xFFFFFF, giftest::kColours[3] & 0xFFFFFF);
}

TEST(GIFReader, FramePastTheLogicalScreenIsCutToIt) {
    Player p;
    ASSERT_TRUE(p.load(giftest::sampleBytes("pillow/test_extents.gif")));
    ASSERT_EQ(p.animator.FrameCount(), 2);
    // Its drawing context has the cut size too.
    EXPECT_EQ(p.animator.Frames()[1].area, QRect(50, 50, 50, 50));
    EXPECT_EQ(p.animator.Frames()[1].context.size(), QSize(50, 50));
    p.start();
    p.next();  // drawn without reaching outside the surface
    EXPECT_EQ(p.changes, QList<qint16>({0, 1}));
}

TEST(GIFReader, MissingFileIsRefusedAndChangesNothing) {
    Player p;
    ASSERT_TRUE(p.animator.LoadGIF(p.surface, giftest::samplePath("pillow/no_palette.gif")));
    EXPECT_EQ(p.animator.FileName(), giftest::samplePath("pillow/no_palette.gif"));
    QTemporaryDir dir;
    // An empty path, a missing file and a directory are each refused with the same text, and the
    // file name and two frames of the earlier load stay.
    for (const QString& path : {QString(), dir.path() + "/none.gif", dir.path()}) {
        p.errors.clear();
        EXPECT_FALSE(p.animator.LoadGIF(p.surface, path));
        EXPECT_EQ(p.errors, QStringList{"File Does Not Exist."});
        EXPECT_EQ(p.animator.FileName(), giftest::samplePath("pillow/no_palette.gif"));
        EXPECT_EQ(p.animator.FrameCount(), 2);
    }
}

TEST(GIFReader, WrongSignatureKeepsTheEarlierFramesPlayable) {
    Player p;
    ASSERT_TRUE(p.load(giftest::sampleBytes("gif-test-suite/animated_loop.gif")));
    p.start();
    const QImage first = p.surface.Image();
    for (const QByteArray& bad : {QByteArray("\x89PNG\r\n\x1A\n0000000000", 18), QByteArray("gif89a"), QByteArray("GI")}) {
        p.errors.clear();
        EXPECT_FALSE(p.load(bad));
        EXPECT_EQ(p.errors, QStringList{"Not a gif file: File format is not supported."});
        // The header is set to the first three bytes even on refusal, while the frames and version
        // stay from animated_loop.
        EXPECT_EQ(p.animator.Header(), QString::fromLatin1(bad.left(3)));
        EXPECT_EQ(p.animator.FrameCount(), 4);
        EXPECT_EQ(p.animator.Version(), "89a");
    }
    p.next();
    p.frame = 0;
    // 1000 is the sample's delay 100 times Speed 10, and frame 0 draws as it did before the
    // refused loads.
    EXPECT_EQ(p.animator.DisplayFrame(p.frame, true), 1000);
    EXPECT_EQ(p.surface.Image(), first);
}

TEST(GIFReader, FileWithoutImagesIsRefusedWithoutAnEvent) {
    Player p;
    ASSERT_TRUE(p.load(giftest::sampleBytes("gif-test-suite/animated_loop.gif")));
    GIFBuilder empty;
    empty.header(7, 5, giftest::kColours, 3, "87a").comment({"nothing"}).trailer();
    // Refused with no error event: FrameCount goes to 0 while Frames() keeps the four frames of
    // the earlier load, and the new file's header, screen and comment are read.
    EXPECT_FALSE(p.load(empty.bytes()));
    EXPECT_TRUE(p.errors.isEmpty());
    EXPECT_EQ(p.animator.FrameCount(), 0);
    EXPECT_EQ(p.animator.Version(), "87a");
    EXPECT_EQ(p.animator.xWidth(), 7);
    EXPECT_EQ(p.animator.BackColor(), 0xFF0000);  // blue, index 3
    EXPECT_EQ(p.animator.Comments(), "nothing\r\n");
    // StreamHead takes all but the trailer, since no image block ends it.
    EXPECT_EQ(p.animator.StreamHead(), empty.bytes().left(empty.size() - 1));
    EXPECT_EQ(p.animator.Frames().size(), 4u);  // the frames of the earlier load stay

    // A first load without images leaves no frames: drawing is an error.
    Player fresh;
    EXPECT_FALSE(fresh.load(empty.bytes()));
    qint16 frame = 0;
    // Unlike a player that never loaded, which gets 0 from DisplayFrame, this one throws.
    EXPECT_THROW(fresh.animator.DisplayFrame(frame, true), std::logic_error);
}

TEST(GIFReader, BrokenStructuresEndTheLoadWithAnError) {
    struct Case { const char* what; QByteArray bytes; const char* text; };
    GIFBuilder ok;
    // ok lacks the trailer; each case must fail with exactly one error containing its text.
    ok.header(4, 4, giftest::kColours).solid(0, 0, 4, 4, 1);
    GIFBuilder zeroWidth, tooLarge, bomb, unknown, negative;
    zeroWidth.header(0, 4, giftest::kColours).solid(0, 0, 1, 1, 1).trailer();
    // 40000 does not fit a signed 16-bit value, so it reads as negative and is refused as having
    // no width.
    negative.header(40000, 4, giftest::kColours).solid(0, 0, 1, 1, 1).trailer();
    tooLarge.header(32767, 32767, giftest::kColours).solid(0, 0, 1, 1, 1).trailer();
    // A 1000 x 1000 image whose data is one byte, then the trailer.
    bomb.header(4, 4, giftest::kColours).raw(QByteArray("\x2C\0\0\0\0\xE8\x03\xE8\x03\x00\x08\x01\x00\x00\x3B", 15));
    // 0x47 is not a block introducer the reader knows.
    unknown.header(4, 4, giftest::kColours).raw("\x47");
    const Case cases[] = {
        {"no trailer", ok.bytes(), "end early"},
        {"cut in the screen descriptor", ok.bytes().left(9), "end early"},
        {"cut in the colour table", ok.bytes().left(20), "end early"},
        {"unknown block", unknown.bytes(), "Unknown block 0x47"},
        {"unknown block after a frame", ok.bytes() + QByteArray(1, 0), "Unknown block 0x00"},
        {"logical width 0", zeroWidth.bytes(), "no width or height"},
        {"logical width past 32767", negative.bytes(), "no width or height"},
        {"logical screen too large", tooLarge.bytes(), "too large"},
        {"frame larger than its data", bomb.bytes(), "larger than its data"},
        {"sample of width 0", giftest::sampleBytes("pillow/zero_width.gif"), "no width or height"},
        {"sample bomb", giftest::sampleBytes("pillow/decompression_bomb.gif"), "end early"},
        {"sample with junk after a frame", giftest::sampleBytes("pillow/test_extents_transparency.gif"),
         "Unknown block 0x47"},
    };
    for (const Case& c : cases) {
        Player p;
        EXPECT_FALSE(p.load(c.bytes)) << c.what;
        ASSERT_EQ(p.errors.size(), 1) << c.what;
        EXPECT_TRUE(p.errors[0].contains(c.text)) << c.what << ": " << p.errors[0].toStdString();
    }
}

TEST(GIFReader, ImageCountWalksTheBlocksBetweenFrames) {
    GIFBuilder gif;
    gif.header(2, 2, giftest::kColours).solid(0, 0, 2, 2, 1).comment({"x"}).graphicControl(1).plainText().solid(0, 0, 1, 1, 2)
        .application("ANY") .solid(0, 0, 1, 1, 3).trailer();
    clsGIFanimator animator;
    QString error;
    // Counting starts after offset 24, the last byte of the 13-byte screen and 12-byte table;
    // comments, graphic control, plain text and application blocks between the images are skipped.
    EXPECT_EQ(animator.ImageCount(gif.bytes(), 12 + 12, &error), 3);
    EXPECT_TRUE(error.isEmpty());
    // A bare 13-byte header ending at offset 12, followed at once by the trailer: no images.
    EXPECT_EQ(animator.ImageCount(QByteArray("GIF89a\0\0\0\0\0\0\0;", 14), 12), 0);
    // Without the trailer the three images still count, and the error says the data ended early.
    EXPECT_EQ(animator.ImageCount(gif.bytes().left(gif.size() - 1), 24, &error), 3);
    EXPECT_TRUE(error.contains("end early"));
    // Cut at 40 bytes, inside the first image's data, nothing counts.
    EXPECT_EQ(animator.ImageCount(gif.bytes().left(40), 24, &error), 0);
    EXPECT_FALSE(error.isEmpty());
}

TEST(GIFReader, ResourceIdsEndInAnError) {
    Player p;
    // An integer argument is taken as a resource identifier, and none is found here.
    EXPECT_FALSE(p.animator.LoadGIF(p.surface, 101));
    EXPECT_EQ(p.errors, QStringList{"Resource with identifier '101' not found"});
}

TEST(GIFReader, ErrorTextOfTheCLibrary) {
    // The number is given in decimal and in hex with an &H prefix, then the C library's text;
    // numbers without a text give <no such error>.
    EXPECT_EQ(clsGIFanimator::ErrorText(2), "2 (&H2): No such file or directory");
    EXPECT_EQ(clsGIFanimator::ErrorText(13), "13 (&HD): Permission denied");
    EXPECT_EQ(clsGIFanimator::ErrorText(-1), "<no such error>");
    EXPECT_EQ(clsGIFanimator::ErrorText(99999), "<no such error>");
}
