#pragma once

#include <QString>

// The service issues user IDs of exactly this many characters.
inline constexpr int kLoginNameLength = 10;

// Whether the login dialog accepts the input: a plain user name of exactly
// ten characters and a password that is not empty. Nothing is checked
// against a server here; only the transfer's connection does that.
[[nodiscard]] bool isValidLogin(const QString& userName, const QString& password);

// Whether a user name can be part of a file name without reaching out of
// its folder: no separator, no "..", no control character.
[[nodiscard]] bool isPlainLoginName(const QString& userName);
