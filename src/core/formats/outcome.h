#pragma once

#include <QString>

#include <utility>
#include <variant>

// Why an operation did not succeed, in words the caller can show.
struct Failure {
    QString message;
};

// A value or the failure that says why there is none. Failures in core are
// values, never exceptions; the caller decides how to show them.
template <typename T>
class [[nodiscard]] Outcome {
public:
    Outcome(T value) : state_(std::move(value)) {}
    Outcome(Failure failure) : state_(std::move(failure)) {}

    [[nodiscard]] bool ok() const { return std::holds_alternative<T>(state_); }
    [[nodiscard]] const T& value() const { return std::get<T>(state_); }
    [[nodiscard]] T& value() { return std::get<T>(state_); }
    [[nodiscard]] const QString& error() const { return std::get<Failure>(state_).message; }

private:
    std::variant<T, Failure> state_;
};

// Success without a value, or the failure.
using Status = Outcome<std::monostate>;

inline Status succeeded() {
    return std::monostate{};
}
