/*
 * Keeps the two fixed genre tables as function-local statics, built once on first use, and hands
 * them out as spans. Both tables end with "その他" under kGenreOtherCode, and their other codes count
 * up from 1.
 */
#include "core/posting/genre_lists.h"

#include <array>

namespace {

const std::array<GenreEntry, 5>& professionalGenres() {
    static const std::array<GenreEntry, 5> list{{
        {QStringLiteral("幼年誌"), 1},
        {QStringLiteral("少年誌"), 2},
        {QStringLiteral("少女誌"), 3},
        {QStringLiteral("青年誌"), 4},
        {QStringLiteral("その他"), kGenreOtherCode},
    }};
    return list;
}

const std::array<GenreEntry, 12>& amateurGenres() {
    static const std::array<GenreEntry, 12> list{{
        {QStringLiteral("アクション"), 1},
        {QStringLiteral("ファンタジー"), 2},
        {QStringLiteral("ＳＦ"), 3},
        {QStringLiteral("ラブコメ"), 4},
        {QStringLiteral("ハートフル"), 5},
        {QStringLiteral("歴史・幕末物"), 6},
        {QStringLiteral("スポーツ"), 7},
        {QStringLiteral("動物もの"), 8},
        {QStringLiteral("ギャグ"), 9},
        {QStringLiteral("４コマ"), 10},
        {QStringLiteral("創作"), 11},
        {QStringLiteral("その他"), kGenreOtherCode},
    }};
    return list;
}

}  // namespace

// The spans view the static arrays, so they stay valid for the rest of the run.
std::span<const GenreEntry> genreList(bool professional) {
    if (professional) return professionalGenres();
    return amateurGenres();
}

// A linear search in which the first match wins. An unknown code falls back to index 0; in the
// amateur list, code 7 gives index 6, while code 50 gives 0 (アクション).
int genreIndexOf(std::span<const GenreEntry> list, int code) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].code == code) return static_cast<int>(i);
    return 0;
}
