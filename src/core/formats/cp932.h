#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The one place where text meets bytes. Every text file and every text field
// of the binary formats is CP932 (Windows-31J), so files stay exchangeable
// with the program's earlier Windows versions.
namespace cp932 {

// Text CP932 cannot hold is an error, never replaced silently.
[[nodiscard]] std::optional<QByteArray> encode(const QString& text);

// Bytes that are not valid CP932 become U+FFFD, so damaged input never stops
// a reader; valid input decodes exactly.
[[nodiscard]] QString decode(const QByteArray& bytes);

// A text file: UTF-8 when it starts with a UTF-8 byte-order mark (the mark
// itself is dropped), CP932 otherwise.
[[nodiscard]] QString decodeFile(const QByteArray& bytes);

// The first character of `text` that CP932 cannot hold, for the message that
// names it; empty when the whole text encodes.
[[nodiscard]] QString firstUnencodable(const QString& text);

}  // namespace cp932
