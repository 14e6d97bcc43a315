#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The rules of the number dialog, kept apart from its window.
namespace number_input {

constexpr int kSliderMaximum = 10000;
constexpr int kSliderStep = 50;
constexpr int kMaxLength = 5;
constexpr int kUpDownStep = 50;
constexpr int kUpDownMaximum = 100000;

// A decimal number, optionally signed, with an optional decimal part and
// surrounding spaces: "12", " -3 ", "1.5", ".5", "7.".
[[nodiscard]] bool isNumber(const QString& text);
// A number's value as a whole number, halves to even; nothing for a text that
// is not a number or does not fit 32 bits.
[[nodiscard]] std::optional<std::int32_t> wholeValue(const QString& text);

// Rounds to the nearest whole number, halves away from zero.
[[nodiscard]] std::int64_t roundHalfAway(double v);
// The slider position shown for a value: the nearest multiple of 50.
[[nodiscard]] std::int32_t sliderPosition(std::int32_t value);

// Whether a text typed into the box is kept: empty, a number, or holding a
// "."; no leading "0" before another character; at most five characters.
[[nodiscard]] bool acceptsTypedText(const QString& text);

// Where the slider goes while the text is being typed; nothing leaves it
// where it is (not a number, or above the slider's range).
[[nodiscard]] std::optional<std::int32_t> sliderForTypedText(const QString& text);

// Leaving the box: the slider position and the text the box then shows.
// A whole number snaps to the slider's step; one above the slider's range
// keeps its text and puts the slider at its end. A decimal or a text that is
// not a number stays as typed, so OK can say what is wrong with it.
struct FocusOut {
    std::optional<std::int32_t> slider;
    QString text;
};
[[nodiscard]] FocusOut leaveBox(const QString& text);

// The text the up-down arrows give: the box's value stepped by 50 within
// 0 .. 100000 (a value the box cannot hold is then refused by the filter).
[[nodiscard]] QString stepText(const QString& text, int direction);

// OK's check: a whole number passes, anything else gets its message.
enum class Check { Ok, Decimal, NotNumber };
[[nodiscard]] Check checkNumber(const QString& text);
[[nodiscard]] QString checkMessage(Check check);

}  // namespace number_input
