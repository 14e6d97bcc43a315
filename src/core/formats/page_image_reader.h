#pragma once

#include <QImage>
#include <QString>
#include <cstdint>

// Page pictures above this many pixels are refused before anything is
// decoded: a 100-megapixel page already takes 400 MB once decoded.
inline constexpr std::int64_t PageImagePixelBudget = 100'000'000;

// A page picture read from a file, or why it could not be read.
struct PageImageRead {
    QImage image;
    QString error;  // a short description, for the failure message's title
    [[nodiscard]] bool ok() const { return !image.isNull(); }
};

// Reads a page picture (JPEG, BMP or any format Qt reads). The size in the
// header is checked against the pixel budget before decoding, and a JPEG
// whose data stops before its end marker is refused rather than shown half grey.
[[nodiscard]] PageImageRead readPageImage(const QString& path,
                                          std::int64_t pixelBudget = PageImagePixelBudget);
