/*
 * Checks the banner JPEG helpers. clampJpegQuality pulls a 16-bit quality into 0 to 100 and writes
 * the result back into the caller's variable, and saveSurfaceAsJpeg does the same with its quality
 * argument while encoding a QImage to a file. The tests read the files back with QImageReader to
 * confirm format, size and colour, and that a lower quality gives a smaller file. They also check
 * that a null image or a missing folder fails.
 */
#include "core/posting/banner_jpeg.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImageReader>

#include "support/temp_dir.h"

namespace {

TEST(BannerJpeg, QualityIsClampedIntoTheCallersVariable) {
    struct Case {
        std::int16_t given;
        std::int16_t kept;
    };
    // The cases include both int16 extremes and both ends of the range; values inside the range
    // stay as given.
    for (const Case c : {Case{150, 100}, Case{-5, 0}, Case{75, 75}, Case{0, 0}, Case{100, 100},
                         Case{-32768, 0}, Case{32767, 100}}) {
        std::int16_t quality = c.given;
        EXPECT_EQ(clampJpegQuality(quality), c.kept);
        EXPECT_EQ(quality, c.kept) << c.given;
    }
    TempDir dir;
    QImage banner(80, 60, QImage::Format_RGB32);
    banner.fill(Qt::red);
    std::int16_t quality = 150;
    EXPECT_TRUE(saveSurfaceAsJpeg(banner, dir.file("b.jpg"), quality));
    // saveSurfaceAsJpeg clamps the caller's variable in place too, so 150 reads back as 100 after
    // saving.
    EXPECT_EQ(quality, 100);
}

TEST(BannerJpeg, TheBannerIsARealEightyBySixtyJpeg) {
    TempDir dir;
    QImage banner(80, 60, QImage::Format_RGB32);
    banner.fill(QColor(0, 0, 255));
    std::int16_t quality = 75;
    ASSERT_TRUE(saveSurfaceAsJpeg(banner, dir.file("Banner.jpg"), quality));
    QImageReader reader(dir.file("Banner.jpg"));
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size(), QSize(80, 60));
    const QImage back = reader.read();
    ASSERT_FALSE(back.isNull());
    const QColor centre = back.pixelColor(40, 30);
    // JPEG is lossy, so the centre pixel is checked against bounds rather than an exact blue.
    EXPECT_LT(centre.red(), 30);
    EXPECT_GT(centre.blue(), 220);
}

TEST(BannerJpeg, QualityChangesTheEncoding) {
    TempDir dir;
    // The pattern has fine detail, so quality 5 and quality 95 encode to clearly different sizes.
    QImage noise(80, 60, QImage::Format_RGB32);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            noise.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (y * 53) % 256));
    std::int16_t low = 5;
    std::int16_t high = 95;
    ASSERT_TRUE(saveSurfaceAsJpeg(noise, dir.file("low.jpg"), low));
    ASSERT_TRUE(saveSurfaceAsJpeg(noise, dir.file("high.jpg"), high));
    EXPECT_LT(QFileInfo(dir.file("low.jpg")).size(), QFileInfo(dir.file("high.jpg")).size());
}

TEST(BannerJpeg, NoPictureOrNoFolderFailsAndWritesNothing) {
    TempDir dir;
    std::int16_t quality = 75;
    EXPECT_FALSE(saveSurfaceAsJpeg(QImage(), dir.file("none.jpg"), quality));
    // A null image leaves no file behind.
    EXPECT_FALSE(QFileInfo::exists(dir.file("none.jpg")));
    QImage banner(80, 60, QImage::Format_RGB32);
    banner.fill(Qt::white);
    EXPECT_FALSE(saveSurfaceAsJpeg(banner, dir.file("missing/folder/b.jpg"), quality));
}

}  // namespace
