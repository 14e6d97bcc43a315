/*
 * Tests the page image reader and its cache. readPageImage() decodes a JPEG into a PageImageRead
 * that holds either an image or a non-empty error. It refuses files whose declared frame size
 * exceeds a pixel budget before decoding, and it raises Qt's allocation limit so pictures within
 * that budget still decode. PageImageCache keeps the decoded picture and scaled copies per path,
 * and returns the same QImage (same cacheKey) while the file is unchanged. It keeps no scaled copy
 * larger than its budget and returns a null image for it, so the caller paints that one instead.
 */
#include "core/formats/page_image_reader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>

#include "core/formats/page_image_cache.h"
#include "support/jpeg_files.h"
#include "support/temp_dir.h"

namespace {

TEST(PageImageReader, ReadsARealJpeg) {
    TempDir dir;
    const PageImageRead read = readPageImage(writeJpeg(dir.file("page.jpg"), 64, 48, Qt::red));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.image.size(), QSize(64, 48));
    EXPECT_TRUE(read.error.isEmpty());
}

TEST(PageImageReader, BadFilesFailWithAReason) {
    TempDir dir;
    const QByteArray jpeg = readAll(writeJpeg(dir.file("good.jpg"), 64, 48));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Garbage text, an empty file, half a file and only the first 200 bytes must each fail with a
    // non-empty reason.
    const Case cases[] = {
        {"text.jpg", "this is not a picture\r\n"},
        {"empty.jpg", QByteArray()},
        {"truncated.jpg", jpeg.left(jpeg.size() / 2)},
        {"header-only.jpg", jpeg.left(200)},
    };
    for (const Case& c : cases) {
        const PageImageRead read = readPageImage(dir.write(c.name, c.bytes));
        EXPECT_FALSE(read.ok()) << c.name;
        EXPECT_FALSE(read.error.isEmpty()) << c.name;
    }
    EXPECT_FALSE(readPageImage(dir.file("missing.jpg")).ok());
}

TEST(PageImageReader, TruncatedJpegIsNamedAsSuch) {
    TempDir dir;
    const QByteArray jpeg = readAll(writeJpeg(dir.file("good.jpg"), 640, 480, Qt::blue));
    // Cutting the last 10 bytes removes the JPEG end marker. The reader reports that with its own
    // message instead of a generic decode error.
    const PageImageRead read = readPageImage(dir.write("cut.jpg", jpeg.left(jpeg.size() - 10)));
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(read.error, QStringLiteral("JPEGファイルが途中で切れています"));
    // Bytes after the end marker do not make a complete file incomplete.
    EXPECT_TRUE(readPageImage(dir.write("padded.jpg", jpeg + QByteArray(100, '\0'))).ok());
}

TEST(PageImageReader, HugeHeaderIsRefusedBeforeDecoding) {
    TempDir dir;
    const QByteArray jpeg = readAll(writeJpeg(dir.file("good.jpg"), 64, 48));
    // withFrameSize() changes only the declared size, so the refusal must come from the header.
    // The message quotes the size as width × height.
    const PageImageRead read = readPageImage(dir.write("huge.jpg", withFrameSize(jpeg, 60000, 60000)));
    EXPECT_FALSE(read.ok());
    EXPECT_TRUE(read.error.contains(QStringLiteral("60000 × 60000"))) << read.error.toStdString();
}

TEST(PageImageReader, PixelBudgetIsAParameter) {
    TempDir dir;
    const QString path = writeJpeg(dir.file("page.jpg"), 100, 100);
    // 100×100 is 10000 pixels, so a budget of 9999 refuses it while 10000, the same count, admits
    // it: the budget is inclusive.
    EXPECT_FALSE(readPageImage(path, 9999).ok());
    EXPECT_TRUE(readPageImage(path, 10000).ok());
}

TEST(PageImageReader, RaisesQtsAllocationLimitUpToTheBudget) {
    TempDir dir;
    // 1200×1000 at four bytes a pixel is 4,800,000 bytes, about 4.6 MiB. That is above the 1 MB
    // limit set below.
    const QString path = writeJpeg(dir.file("page.jpg"), 1200, 1000);  // 4.6 MB decoded
    const int previous = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);
    QImageReader plain(path);
    EXPECT_TRUE(plain.read().isNull());  // Qt alone refuses it now
    const PageImageRead read = readPageImage(path);
    // The global limit is restored before the result is checked, so it does not stay at 1 MB for
    // later tests.
    QImageReader::setAllocationLimit(previous);
    EXPECT_TRUE(read.ok()) << read.error.toStdString();
}

TEST(PageImageCache, KeepsDecodedAndZoomedWhileTheFileIsUnchanged) {
    TempDir dir;
    const QString path = writeJpeg(dir.file("page.jpg"), 200, 100, Qt::green);
    PageImageCache cache;
    const qint64 first = cache.decoded(path).image.cacheKey();
    EXPECT_EQ(cache.decoded(path).image.cacheKey(), first);
    const QImage zoomed = cache.zoomed(path, 1.5f, {300, 150});
    EXPECT_EQ(zoomed.size(), QSize(300, 150));
    EXPECT_EQ(cache.zoomed(path, 1.5f, {300, 150}).cacheKey(), zoomed.cacheKey());
    // At zoom 1 the cache returns the decoded image itself, not a copy.
    EXPECT_EQ(cache.zoomed(path, 1.0f, {200, 100}).cacheKey(), first);  // 1:1 shares the decoded picture
    EXPECT_EQ(cache.zoomed(path, 0.5f, {100, 50}).size(), QSize(100, 50));
    // 8000×6000 is too large a copy to keep, so zoomed() returns a null image.
    EXPECT_TRUE(cache.zoomed(path, 40.0f, {8000, 6000}).isNull()) << "too large a copy to keep: painted while shown";

    // Rewriting the file with a different width must invalidate both the decoded entry and the
    // scaled entries.
    writeJpeg(path, 220, 100, Qt::green);  // the file changes
    EXPECT_EQ(cache.decoded(path).image.size(), QSize(220, 100));
    EXPECT_NE(cache.zoomed(path, 0.5f, {100, 50}).cacheKey(), zoomed.cacheKey());
}

TEST(PageImageCache, GoingBackToThePreviousPictureNeitherDecodesNorScales) {
    TempDir dir;
    const QString a = writeJpeg(dir.file("a.jpg"), 200, 100, Qt::green);
    const QString b = writeJpeg(dir.file("b.jpg"), 200, 100, Qt::blue);
    const QString c = writeJpeg(dir.file("c.jpg"), 200, 100, Qt::red);
    PageImageCache cache;
    const qint64 decodedA = cache.decoded(a).image.cacheKey();
    const qint64 zoomedA = cache.zoomed(a, 1.5f, {300, 150}).cacheKey();
    // Using b makes a the older picture. Reading a again right after makes it the more recent one,
    // so c later pushes out b.
    cache.zoomed(b, 1.5f, {300, 150});
    EXPECT_EQ(cache.decoded(a).image.cacheKey(), decodedA);
    EXPECT_EQ(cache.zoomed(a, 1.5f, {300, 150}).cacheKey(), zoomedA);
    // A third picture pushes out the one used longest ago (b), not a.
    cache.zoomed(c, 1.5f, {300, 150});
    EXPECT_EQ(cache.zoomed(a, 1.5f, {300, 150}).cacheKey(), zoomedA);
    EXPECT_EQ(cache.decoded(a).image.cacheKey(), decodedA);
}

TEST(PageImageCache, ZoomedPictureOverTheBudgetIsLeftToThePainter) {
    TempDir dir;
    const QString path = writeJpeg(dir.file("page.jpg"), 100, 100);
    // With 20000 as the budget, the 100×100 decode is kept, a 200×200 copy (40000) is refused and
    // a 120×120 copy (14400) is kept.
    PageImageCache cache(20000);
    EXPECT_TRUE(cache.decoded(path).ok());
    EXPECT_TRUE(cache.zoomed(path, 2.0f, {200, 200}).isNull());
    EXPECT_FALSE(cache.zoomed(path, 1.2f, {120, 120}).isNull());
}

TEST(PageImageCache, UnreadableFileGivesNoPicture) {
    TempDir dir;
    PageImageCache cache;
    const QString path = dir.write("bad.jpg", "nope");
    EXPECT_FALSE(cache.decoded(path).ok());
    // A failed decode leaves nothing to scale, so zoomed() gives a null image instead of an error.
    EXPECT_TRUE(cache.zoomed(path, 1.0f, {10, 10}).isNull());
}

}  // namespace
