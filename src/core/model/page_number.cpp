/*
 * Reads the leading number of the page number box's text.
 */
#include "core/model/page_number.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <cmath>

int pageNumberFromText(const QString& text) {
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*([+-]?(\\d+(\\.\\d*)?|\\.\\d+))"));
    const QRegularExpressionMatch m = leadingNumber.match(text);
    if (!m.hasMatch()) return 0;
    // For "  2.5 p" the match is 2.5, and nearbyint in the default rounding mode gives 2. Clamping
    // comes before the cast, so 1e20 becomes INT_MAX.
    const double value = std::nearbyint(m.captured(1).toDouble());
    return static_cast<int>(std::clamp(value, double(INT_MIN), double(INT_MAX)));
}
