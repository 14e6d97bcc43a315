#include "core/posting/login_rules.h"

bool isValidLogin(const QString& userName, const QString& password) {
    return !password.isEmpty() && userName.size() == kLoginNameLength;
}
