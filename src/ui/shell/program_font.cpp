/*
 * Makes a list of Japanese gothic families the application's default font; the first installed
 * family in the list is used.
 */
#include "ui/shell/program_font.h"

#include <QApplication>
#include <QFont>

void useProgramFont(QApplication& app) {
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                      QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP")});
    app.setFont(font);
}
