/*
 * These tests fix the exact results of the text-to-number helpers: leadingNumber, splitText,
 * parsePoint and parsePointList. The table cases pin down rounding, signs, leading space, overflow
 * and junk at the edges.
 */
#include "core/preview/property_values.h"

#include <gtest/gtest.h>

namespace {

TEST(LeadingNumber, TakesTheNumberAtTheStartRoundedHalfToEven) {
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    // The cases show the rules. Halves round to even (2.5 to 2, 3.5 to 4). Leading spaces are
    // skipped but a tab is not ("\t5" gives 0), and a space after the sign stops the read.
    // Overflow clamps to 2147483647 or -2147483647. An exponent is not read ("1e3" gives 1).
    // "12.7.4" is read as 12.7 and rounds to 13.
    const Case cases[] = {
        {"1000", 1000},
        {"  -300", -300},
        {"+7", 7},
        {"2.5", 2},
        {"3.5", 4},
        {"-249.5", -250},
        {"0.5", 0},
        {"1.5", 2},
        {".5", 0},
        {"-.51", -1},
        {"12abc", 12},
        {"12.7.4", 13},
        {"5.", 5},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {".", 0},
        {"- 5", 0},
        {"\t5", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647},
        {"1e3", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(leadingNumber(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(SplitText, DropsOnlyAnEmptyTextAfterTheLastSeparator) {
    EXPECT_EQ(splitText("a,b,c", u','), (QStringList{"a", "b", "c"}));
    // Only a last piece that is empty or blank is dropped ("a,b," and "a,b,  "). Empty and spaced
    // pieces inside the text are kept as they are.
    EXPECT_EQ(splitText("a,b,", u','), (QStringList{"a", "b"}));
    EXPECT_EQ(splitText("a,b,  ", u','), (QStringList{"a", "b"}));
    EXPECT_EQ(splitText("a,,b , c ", u','), (QStringList{"a", "", "b ", "c"}));
    EXPECT_EQ(splitText("", u','), QStringList{});
    // A lone separator gives one empty piece, not none, because only the piece after it is
    // dropped.
    EXPECT_EQ(splitText(",", u','), QStringList{""});
    EXPECT_EQ(splitText("single", u','), QStringList{"single"});
}

TEST(ParsePoint, ReadsTwoNumbersAndZeroForWhatIsMissing) {
    EXPECT_EQ(parsePoint("-300,-225"), (Point{-300, -225}));
    // Each coordinate rounds half to even on its own: 10.5 goes to 10 and 11.5 goes to 12.
    EXPECT_EQ(parsePoint("10.5,11.5"), (Point{10, 12}));
    EXPECT_EQ(parsePoint("7"), (Point{7, 0}));
    EXPECT_EQ(parsePoint(""), (Point{0, 0}));
    EXPECT_EQ(parsePoint("x,y"), (Point{0, 0}));
}

TEST(ParsePointList, PairsTheNumbersAndIgnoresALoneLastOne) {
    struct Case {
        const char* text;
        std::vector<Point> expected;
    };
    // Numbers are taken two at a time and an odd last one is dropped; "10,20,30" gives one point,
    // and "10" gives none.
    const Case cases[] = {
        {"10,20,30,40", {{10, 20}, {30, 40}}},
        {"10,20,30,40,", {{10, 20}, {30, 40}}},
        {"10,20,30", {{10, 20}}},
        {"10,20,30,40,50", {{10, 20}, {30, 40}}},
        {"0,0,200,0,200,100,0,100,0,0", {{0, 0}, {200, 0}, {200, 100}, {0, 100}, {0, 0}}},
        {"-5,-6", {{-5, -6}}},
        {"10", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(parsePointList(c.text), c.expected) << c.text;
}

}  // namespace
