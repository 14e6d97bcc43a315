/*
 * Formats the status bar's page position and marks a page beyond the stored ones as new.
 */
#include "core/model/page_position.h"

QString pagePositionText(int currentPage, int pageCount) {
    const QString number = currentPage >= 1 ? QString::number(currentPage) : QStringLiteral("-");
    QString text = QStringLiteral("ページ %1 / %2").arg(number).arg(pageCount);
    if (currentPage > pageCount) text += QStringLiteral("（新しいページ）");
    return text;
}
