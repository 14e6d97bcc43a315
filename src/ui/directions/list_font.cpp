/*
 * Builds a font at the given point size with an ordered list of family names, so Qt uses the next
 * name in the list when an earlier family is not installed.
 */
#include "ui/directions/list_font.h"

#include <QStringList>

QFont listFont(qreal pointSize) {
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                      QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    font.setPointSizeF(pointSize);
    return font;
}
