/*
 * Tests pagePositionText, which shows the current page number against the number of stored pages.
 */
#include "core/model/page_position.h"

#include <gtest/gtest.h>

namespace {

TEST(PagePosition, NumberAmongTheStoredPages) {
    const struct {
        int current;
        int count;
        const char* text;
    } cases[] = {
        {1, 3, "ページ 1 / 3"},
        {3, 3, "ページ 3 / 3"},
        {4, 3, "ページ 4 / 3（新しいページ）"},
        {1, 0, "ページ 1 / 0（新しいページ）"},
        {9, 3, "ページ 9 / 3（新しいページ）"},
        {0, 3, "ページ - / 3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pagePositionText(c.current, c.count), QString::fromUtf8(c.text)) << c.current << "/" << c.count;
}

}  // namespace
