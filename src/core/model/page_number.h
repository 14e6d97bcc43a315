#pragma once

#include <QString>

// The page number typed into the page number box: the number at the start of
// the text (leading blanks skipped, a fraction rounded to the nearest whole
// number with halves to even), 0 when the text does not start with a number.
// Numbers beyond 32 bits are held at the nearest 32-bit value.
[[nodiscard]] int pageNumberFromText(const QString& text);
