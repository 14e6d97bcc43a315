/*
 * Tests pageNumberFromText, which reads the number at the start of a text and gives 0 when there
 * is none.
 */
#include "core/model/page_number.h"

#include <gtest/gtest.h>

namespace {

TEST(PageNumber, NumberAtTheStartOfTheText) {
    // Leading blanks and a sign are accepted, and reading stops at the first character that does
    // not belong to the number. Fractions round half to even (2.5 gives 2, 3.5 gives 4), and
    // overlong numbers clamp to the int32 limits.
    const std::pair<const char*, int> table[] = {
        {"1", 1},    {"  12", 12}, {"3ページ", 3},       {"2.5", 2},    {"3.5", 4},  {"-2", -2},
        {"", 0},     {"abc", 0},   {"ページ3", 0},       {".6", 1},     {"+7", 7},   {"4 5", 4},
        {"99999999999", 2147483647}, {"-99999999999", -2147483648LL},
    };
    for (const auto& [text, number] : table) EXPECT_EQ(pageNumberFromText(QString::fromUtf8(text)), number) << text;
}

}  // namespace
