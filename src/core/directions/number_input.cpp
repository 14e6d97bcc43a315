/*
 * Holds the number dialog's text rules as plain functions. numberValue decides what counts as a
 * number and wholeValue rounds it; the typing filter, slider tracking, focus-out snapping, arrow
 * steps and OK check all build on those two.
 */
#include "core/directions/number_input.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace number_input {

namespace {

std::optional<double> numberValue(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(R"(^ *[+-]?(\d+\.?\d*|\.\d+) *$)"));
    if (!pattern.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

}  // namespace

bool isNumber(const QString& text) {
    return numberValue(text).has_value();
}

std::optional<std::int32_t> wholeValue(const QString& text) {
    const std::optional<double> v = numberValue(text);
    if (!v) return std::nullopt;
    // nearbyint in the default rounding mode rounds halves to even: 2.5 gives 2, 3.5 gives 4.
    const double r = std::nearbyint(*v);
    if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(r);
}

std::int64_t roundHalfAway(double v) {
    return static_cast<std::int64_t>(std::round(v));
}

std::int32_t sliderPosition(std::int32_t value) {
    // Halves go away from zero: 125 is 2.5 steps, rounded to 3, so 150; 124 gives 100.
    return static_cast<std::int32_t>(roundHalfAway(static_cast<double>(value) / kSliderStep) * kSliderStep);
}

bool acceptsTypedText(const QString& text) {
    // A text holding a dot passes even when it is not a number, so a decimal can be typed and then
    // refused by OK.
    const bool content = text.isEmpty() || isNumber(text) || text.contains(QLatin1Char('.'));
    const bool leadingZero = text.size() > 1 && text.startsWith(QLatin1Char('0'));
    return content && !leadingZero && text.size() <= kMaxLength;
}

std::optional<std::int32_t> sliderForTypedText(const QString& text) {
    const std::optional<std::int32_t> v = wholeValue(text);
    // Negative values clamp to slider 0, while values above 10000 leave the slider where it is.
    if (!v || *v > kSliderMaximum) return std::nullopt;
    return std::clamp(sliderPosition(*v), 0, kSliderMaximum);
}

FocusOut leaveBox(const QString& text) {
    if (checkNumber(text) != Check::Ok) return {std::nullopt, text};
    const std::int32_t v = *wholeValue(text);
    if (v > kSliderMaximum) return {kSliderMaximum, text};
    const std::int32_t slider = std::clamp(sliderPosition(v), 0, kSliderMaximum);
    return {slider, QString::number(slider)};
}

QString stepText(const QString& text, int direction) {
    const std::int64_t v = wholeValue(text).value_or(0);
    // Computed in 64 bits, so a value near the 32-bit limit plus a step cannot overflow before the
    // clamp.
    const std::int64_t stepped = v + static_cast<std::int64_t>(direction) * kUpDownStep;
    return QString::number(std::clamp<std::int64_t>(stepped, 0, kUpDownMaximum));
}

Check checkNumber(const QString& text) {
    if (!isNumber(text)) return Check::NotNumber;
    if (text.contains(QLatin1Char('.'))) return Check::Decimal;
    // A whole number beyond 32 bits is reported as not a number.
    return wholeValue(text) ? Check::Ok : Check::NotNumber;
}

QString checkMessage(Check check) {
    switch (check) {
        case Check::Ok:
            return {};
        case Check::Decimal:
            return QStringLiteral("小数は入力できません。整数を入力してください。");
        case Check::NotNumber:
            return QStringLiteral("数を入力してください。");
    }
    return {};
}

}  // namespace number_input
