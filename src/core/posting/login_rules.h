#pragma once

#include <QString>

// The service issues user IDs of exactly this many characters.
inline constexpr int kLoginNameLength = 10;

// Whether the login dialog accepts the input: a user name of exactly ten
// characters and a password that is not empty. Nothing is checked against
// a server here; only the transfer's connection does that.
[[nodiscard]] bool isValidLogin(const QString& userName, const QString& password);
