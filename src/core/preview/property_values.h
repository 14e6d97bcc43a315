#pragma once

#include "core/model/point.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// Readings of property-file values. They never fail: what is not a number
// reads as 0, as the viewer reads it.

// The longest number at the start of `text` (after spaces: sign, digits,
// decimal point), rounded half to even; 0 when there is none. Numbers beyond
// the 32-bit range are held at +-2147483647, so every result can be negated.
[[nodiscard]] std::int32_t leadingNumber(const QString& text);

// The texts between separators, in order. The text after the last separator
// is trimmed of spaces and is a part only when something is left.
[[nodiscard]] QStringList splitText(const QString& text, QChar separator);

// "x,y" -> (x, y), each by the leading-number rule; missing parts read as 0.
[[nodiscard]] Point parsePoint(const QString& text);

// "x0,y0,x1,y1,..." -> points; a lone last number is ignored.
[[nodiscard]] std::vector<Point> parsePointList(const QString& text);
