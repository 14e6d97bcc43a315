/*
 * Tests the number_input functions behind a number box paired with a slider that moves in steps of
 * 50. They cover the keystroke filter, the slider position while typing and on leaving the box,
 * the check made on OK with its messages, conversion to a whole value, and the up/down steps. The
 * functions are pure, taking and returning text or numbers.
 */
#include "core/directions/number_input.h"

#include <gtest/gtest.h>

namespace {

using namespace number_input;

TEST(NumberInput, TypingFilter) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // The filter allows at most five digits and one leading minus, and refuses a zero followed by
    // anything. A "." is let through anywhere, even twice, because the OK check rejects decimals
    // later. A leading blank passes, but an exponent or letters do not.
    const Case cases[] = {
        {"", true},      {"7", true},       {"75", true},    {"0", true},
        {"20000", true}, {"200000", false},  // a sixth digit
        {"07", false},                       // a leading zero before another digit
        {"00", false},   {"0.5", false},    {"1.5", true},   {".", true},
        {"1.", true},    {"12.", true},     {"1.2.3", true},  // holds a "." (OK then refuses it)
        {"a", false},    {"7a", false},     {"-", false},    {"-5", true},
        {"1e3", false},  {" 5", true},
    };
    for (const Case& c : cases) EXPECT_EQ(acceptsTypedText(c.text), c.accepted) << c.text;
}

// Positions snap to the nearest multiple of 50, with halves rounded away from zero. For example,
// 24 becomes 0 and 25 becomes 50, 125 becomes 150, and 1234 (24.68 fifties) becomes 25 × 50 =
// 1250.
TEST(NumberInput, SliderRoundsToFiftyHalvesAwayFromZero) {
    EXPECT_EQ(roundHalfAway(2.5), 3);
    EXPECT_EQ(roundHalfAway(-2.5), -3);
    EXPECT_EQ(roundHalfAway(2.4), 2);
    struct Case {
        int value;
        int slider;
    };
    for (const Case c : {Case{7, 0}, Case{24, 0}, Case{25, 50}, Case{75, 100}, Case{125, 150},
                         Case{-125, -150}, Case{1234, 1250}, Case{1000, 1000}})
        EXPECT_EQ(sliderPosition(c.value), c.slider) << c.value;
}

TEST(NumberInput, SliderWhileTyping) {
    // Typing moves the slider live: "7" snaps to 0, "-5" (-0.1 fifties) to 0, and "1." is read as
    // 1. A value above the slider's top of 10000 or an empty box gives nullopt, which leaves the
    // slider where it was.
    EXPECT_EQ(sliderForTypedText("7"), 0);
    EXPECT_EQ(sliderForTypedText("75"), 100);
    EXPECT_EQ(sliderForTypedText("10000"), 10000);
    EXPECT_EQ(sliderForTypedText("20000"), std::nullopt);  // above the slider: it stays
    EXPECT_EQ(sliderForTypedText(""), std::nullopt);
    EXPECT_EQ(sliderForTypedText("1."), 0);
    EXPECT_EQ(sliderForTypedText("-5"), 0);
}

TEST(NumberInput, LeavingTheBox) {
    struct Case {
        const char* text;
        std::optional<int> slider;
        const char* shown;
    };
    // Leaving the box snaps both the slider and the text to the same multiple of 50, with
    // negatives raised to 0. A value over 10000 moves the slider to 10000 but keeps the typed
    // text.
    const Case cases[] = {
        {"75", 100, "100"},           {"1234", 1250, "1250"}, {"0", 0, "0"},
        {"20000", 10000, "20000"},     // above the slider: the typed value stays
        {"1.5", std::nullopt, "1.5"},  // a decimal stays for OK to refuse
        {"", std::nullopt, ""},       {"-20", 0, "0"},
    };
    for (const Case& c : cases) {
        const FocusOut out = leaveBox(c.text);
        EXPECT_EQ(out.slider, c.slider) << c.text;
        EXPECT_EQ(out.text, c.shown) << c.text;
    }
}

TEST(NumberInput, CheckAndItsMessages) {
    EXPECT_EQ(checkNumber("1000"), Check::Ok);
    // Surrounding blanks are trimmed before the check, and "1." counts as a decimal while a lone
    // "." is not a number.
    EXPECT_EQ(checkNumber(" 12 "), Check::Ok);
    EXPECT_EQ(checkNumber("1.5"), Check::Decimal);
    EXPECT_EQ(checkNumber("1."), Check::Decimal);
    EXPECT_EQ(checkNumber(""), Check::NotNumber);
    EXPECT_EQ(checkNumber("."), Check::NotNumber);
    EXPECT_EQ(checkNumber("abc"), Check::NotNumber);
    EXPECT_EQ(checkMessage(Check::Decimal), "小数は入力できません。整数を入力してください。");
    EXPECT_EQ(checkMessage(Check::NotNumber), "数を入力してください。");
}

TEST(NumberInput, WholeValues) {
    EXPECT_EQ(wholeValue("1000"), 1000);
    // Unlike the slider, whole values round halves to even: 2.5 gives 2 and 3.5 gives 4. A value
    // too large for an int gives nullopt.
    EXPECT_EQ(wholeValue("2.5"), 2);
    EXPECT_EQ(wholeValue("3.5"), 4);
    EXPECT_EQ(wholeValue("99999999999"), std::nullopt);
    EXPECT_EQ(wholeValue("x"), std::nullopt);
}

TEST(NumberInput, UpDownSteps) {
    // Each step adds ±50 to the value, with an empty box read as 0. A result below zero ("20"
    // minus 50) becomes "0".
    EXPECT_EQ(stepText("1000", 1), "1050");
    EXPECT_EQ(stepText("1000", -1), "950");
    EXPECT_EQ(stepText("20", -1), "0");
    EXPECT_EQ(stepText("", 1), "50");
    EXPECT_EQ(stepText("99990", 1), "100000");  // the filter then refuses six digits
}

}  // namespace
