/*
 * Tests that PageMiniature scales a page to the thumbnail size once per picture and size and gives
 * back its stored copy on repeat calls.
 */
#include "core/directions/page_miniature.h"

#include <gtest/gtest.h>

#include "core/directions/direction_item_geometry.h"

namespace {

TEST(PageMiniature, MadeOncePerPictureAndSize) {
    QImage page(1200, 600, QImage::Format_RGB32);
    page.fill(QColor(20, 160, 40));
    PageMiniature miniature;
    const QImage first = miniature.of(page, 32);
    EXPECT_EQ(first.size(), direction_item::thumbnailFrame(page.size(), 32).page.size());
    EXPECT_EQ(first.pixelColor(10, 5), QColor(20, 160, 40));
    // Asked again for the same picture: the same copy, not a new scaling.
    EXPECT_EQ(miniature.of(page, 32).cacheKey(), first.cacheKey());

    // A 1200×600 page at size 16 keeps its 2:1 shape as 16×8. A repainted picture gets a fresh
    // miniature, and a null picture gives a null one.
    EXPECT_EQ(miniature.of(page, 16).size(), QSize(16, 8));
    QImage other = page.copy();
    other.fill(Qt::red);
    EXPECT_EQ(miniature.of(other, 16).pixelColor(3, 3), QColor(Qt::red));
    EXPECT_TRUE(miniature.of(QImage(), 32).isNull());
}

}  // namespace
