/*
 * Reads property values leniently. leadingNumber scans an optional sign, digits and one decimal
 * part by hand, converts only that span with from_chars, then rounds and clamps it. The point
 * readers split on commas with splitText and apply leadingNumber to each part.
 */
#include "core/preview/property_values.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

QString trimSpaces(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ') ++begin;
    while (end > begin && text[end - 1] == u' ') --end;
    return text.mid(begin, end - begin);
}

// Parsed without the locale: the program's own files always use ".".
double toDouble(const QByteArray& unsignedNumber) {
    double value = 0;
    const char* end = unsignedNumber.constData() + unsignedNumber.size();
    const auto [ptr, ec] = std::from_chars(unsignedNumber.constData(), end, value);
    // A magnitude too large for a double reads as the largest double, which the clamp in
    // leadingNumber then turns into the 32-bit limit.
    if (ec == std::errc::result_out_of_range) return std::numeric_limits<double>::max();
    return value;
}

}  // namespace

std::int32_t leadingNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    const bool negative = i < text.size() && text[i] == u'-';
    // Only the span after the sign is converted, and the sign is applied afterwards: "-2.5" gives
    // a magnitude of 2.5, then -2.5, which is rounded to -2.
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    const qsizetype begin = i;
    qsizetype digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) ++digits;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        for (; i < text.size() && isDigit(text[i]); ++i) ++digits;
    }
    // A lone "." or a bare sign has no digits and reads as 0.
    if (digits == 0) return 0;

    const double magnitude = toDouble(text.mid(begin, i - begin).toLatin1());
    // The default rounding mode rounds halves to the even neighbour.
    const double rounded = std::nearbyint(negative ? -magnitude : magnitude);
    constexpr std::int32_t limit = std::numeric_limits<std::int32_t>::max();
    if (rounded <= -limit) return -limit;
    if (rounded >= limit) return limit;
    return static_cast<std::int32_t>(rounded);
}

QStringList splitText(const QString& text, QChar separator) {
    QStringList parts = text.split(separator);
    // split always returns at least one part, so last() exists even for empty text, which then
    // ends as an empty list.
    parts.last() = trimSpaces(parts.last());
    if (parts.last().isEmpty()) parts.removeLast();
    return parts;
}

Point parsePoint(const QString& text) {
    const QStringList parts = splitText(text, u',');
    return {parts.size() > 0 ? leadingNumber(parts[0]) : 0, parts.size() > 1 ? leadingNumber(parts[1]) : 0};
}

std::vector<Point> parsePointList(const QString& text) {
    const QStringList parts = splitText(text, u',');
    std::vector<Point> points;
    points.reserve(static_cast<std::size_t>(parts.size() / 2));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        points.push_back({leadingNumber(parts[i]), leadingNumber(parts[i + 1])});
    return points;
}
