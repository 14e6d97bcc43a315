#pragma once

#include <QString>
#include <cstdint>
#include <span>

// One entry of the genre box: its text and the code stored as `genreCode`.
struct GenreEntry {
    QString name;
    std::uint8_t code;
};

// The code of "その他", the one genre that takes a free text.
inline constexpr std::uint8_t kGenreOtherCode = 99;

// The genres offered to professionals (proFlag 1) or to amateurs (0).
[[nodiscard]] std::span<const GenreEntry> genreList(bool professional);

// The index of the entry with `code`, or 0 (the first entry) when the list
// has none.
[[nodiscard]] int genreIndexOf(std::span<const GenreEntry> list, int code);
