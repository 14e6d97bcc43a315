#pragma once

#include <QString>
#include <cstdint>

#include "core/model/posting_info.h"

// The longest text each box of the posting settings takes, in characters.
namespace postingLimits {
inline constexpr int title = 40;
inline constexpr int authorName = 40;
inline constexpr int authorUrl = 100;
inline constexpr int magazine = 30;
inline constexpr int genreOther = 30;
inline constexpr int comment = 40;
}  // namespace postingLimits

// What the posting settings dialog's boxes hold when "決定" is pressed.
struct PostingSettingsEntry {
    QString title;
    bool professional = false;
    QString magazine;
    std::uint8_t genreCode = 0;
    QString genreOther;
    QString comment;
    QString authorName;
    QString authorUrl;
};

// Takes the confirmed settings into `info`. An amateur has no magazine and
// only the genre "その他" keeps its free text, so both are emptied otherwise;
// the login name and the spare fields stay as they are.
void applyPostingSettings(PostingInfo& info, const PostingSettingsEntry& entry);
