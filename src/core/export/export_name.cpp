/*
 * Accepts a name only when it is non-empty and every UTF-16 unit is an ASCII letter, digit, hyphen
 * or underscore.
 */
#include "core/export/export_name.h"

bool isValidExportName(const QString& name) {
    if (name.isEmpty()) return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
                        u == u'-' || u == u'_';
        if (!ok) return false;
    }
    return true;
}
