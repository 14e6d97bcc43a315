/*
 * Copies the confirmed dialog entry into the posting information field by field. For amateurs the
 * magazine is emptied, and the free genre text is emptied unless the genre is "その他".
 */
#include "core/posting/posting_settings.h"

#include "core/posting/genre_lists.h"

void applyPostingSettings(PostingInfo& info, const PostingSettingsEntry& entry) {
    info.title = entry.title;
    info.proFlag = entry.professional ? 1 : 0;
    info.magazine = entry.professional ? entry.magazine : QString();
    info.genreCode = entry.genreCode;
    info.genreOther = entry.genreCode == kGenreOtherCode ? entry.genreOther : QString();
    info.comment = entry.comment;
    info.authorName = entry.authorName;
    info.authorUrl = entry.authorUrl;
}
