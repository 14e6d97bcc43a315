#pragma once

#include <QFont>

// "ＭＳ Ｐゴシック" at a point size, falling back to an installed Japanese
// gothic where that font is missing, so Japanese never shows as boxes.
[[nodiscard]] QFont listFont(qreal pointSize);
