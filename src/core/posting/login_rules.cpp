/*
 * Checks login input locally; the name rule builds on the package container's entry-name rule and
 * also refuses any "..".
 */
#include "core/posting/login_rules.h"

#include "core/formats/package_container.h"

bool isValidLogin(const QString& userName, const QString& password) {
    return !password.isEmpty() && userName.size() == kLoginNameLength && isPlainLoginName(userName);
}

bool isPlainLoginName(const QString& userName) {
    return isPlainEntryName(userName) && !userName.contains(QStringLiteral(".."));
}
