#pragma once

#include <QString>

#include <ostream>

// GoogleTest shows Qt texts as text in its failure messages, rather than as
// the bytes of each character.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
