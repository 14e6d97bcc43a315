#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The one way the program asks for a number of milliseconds: the number
// dialog in the program, a scripted answer in tests.
class NumberAsker {
public:
    virtual ~NumberAsker() = default;
    // The whole number entered and accepted with OK; nothing after Cancel.
    virtual std::optional<std::int32_t> askNumber(const QString& caption, const QString& prompt,
                                                  std::int32_t initial, const QString& unit) = 0;
};
