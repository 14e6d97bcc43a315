/*
 * Checks the posting rules through their public functions: login validation against a table of
 * name and password cases, the professional and amateur genre tables and the lookup of a code's
 * index, how a settings entry is copied into a PostingInfo, and the names built for an upload.
 * Each test calls the functions directly with fixed inputs and compares exact results.
 */
#include <gtest/gtest.h>

#include "core/posting/genre_lists.h"
#include "core/posting/login_rules.h"
#include "core/posting/posting_settings.h"
#include "core/posting/upload_names.h"

namespace {

// The name must be exactly ten QString characters, so a full-width name counts each character
// once: ユーザー０１２３４５ is ten and passes, while one more character fails.
TEST(LoginRules, TenCharacterNameAndAnyNonEmptyPassword) {
    struct Case {
        const char* user;
        const char* password;
        bool valid;
    };
    const Case cases[] = {
        {"abcdefghij", "p", true},
        {"abcdefghi", "password", false},
        {"abcdefghijk", "password", false},
        {"abcdefghij", "", false},
        {"", "password", false},
        {"ユーザー０１２３４５６", "x", false},
        {"ユーザー０１２３４５", "x", true},
    };
    // Streaming both strings into the failure message identifies which case failed.
    for (const Case& c : cases)
        EXPECT_EQ(isValidLogin(QString::fromUtf8(c.user), QString::fromUtf8(c.password)), c.valid)
            << c.user << " / " << c.password;
}

TEST(GenreLists, BothListsWithTheirCodes) {
    const auto pro = genreList(true);
    ASSERT_EQ(pro.size(), 5u);
    EXPECT_EQ(pro[0].name, "幼年誌");
    EXPECT_EQ(pro[2].name, "少女誌");
    EXPECT_EQ(pro[2].code, 3);
    EXPECT_EQ(pro[4].name, "その他");
    EXPECT_EQ(pro[4].code, 99);

    const auto amateur = genreList(false);
    ASSERT_EQ(amateur.size(), 12u);
    const char* names[] = {"アクション", "ファンタジー", "ＳＦ",   "ラブコメ", "ハートフル", "歴史・幕末物",
                           "スポーツ",   "動物もの",     "ギャグ", "４コマ",   "創作",       "その他"};
    // Only the first eleven amateur entries are numbered 1 to 11; the last one, その他, uses 99 like
    // the professional list and is checked after the loop.
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(amateur[i].name, QString::fromUtf8(names[i]));
        EXPECT_EQ(amateur[i].code, i + 1);
    }
    EXPECT_EQ(amateur[11].name, "その他");
    EXPECT_EQ(amateur[11].code, 99);
}

TEST(GenreLists, UnknownCodeSelectsTheFirstEntry) {
    EXPECT_EQ(genreIndexOf(genreList(true), 3), 2);
    EXPECT_EQ(genreIndexOf(genreList(true), 99), 4);
    // Code 7 exists only in the amateur list, so the professional lookup falls back to index 0;
    // code 0 appears in neither list and falls back the same way.
    EXPECT_EQ(genreIndexOf(genreList(true), 7), 0) << "7 is an amateur code only";
    EXPECT_EQ(genreIndexOf(genreList(false), 0), 0);
}

TEST(PostingSettings, AmateurDropsTheMagazineAndOnlyOtherKeepsTheGenreText) {
    PostingInfo info;
    info.loginName = "abcdefghij";
    info.spare1 = "kept";
    // With professional false the magazine is cleared, and because the genre code is not
    // kGenreOtherCode the free genre text is cleared too; loginName and spare1, which the entry
    // does not carry, survive.
    PostingSettingsEntry entry{"題名", false, "週刊誌", 4, "自由", "ひとこと", "作者", "http://example.com/"};
    applyPostingSettings(info, entry);
    EXPECT_EQ(info.proFlag, 0);
    EXPECT_EQ(info.magazine, "");
    EXPECT_EQ(info.genreCode, 4);
    EXPECT_EQ(info.genreOther, "");
    EXPECT_EQ(info.title, "題名");
    EXPECT_EQ(info.comment, "ひとこと");
    EXPECT_EQ(info.authorName, "作者");
    EXPECT_EQ(info.authorUrl, "http://example.com/");
    EXPECT_EQ(info.loginName, "abcdefghij");
    EXPECT_EQ(info.spare1, "kept");

    // The second apply works on the same info, so switching to professional with the other-genre
    // code must restore both the magazine and the free genre text over the earlier cleared values.
    entry.professional = true;
    entry.genreCode = kGenreOtherCode;
    applyPostingSettings(info, entry);
    EXPECT_EQ(info.proFlag, 1);
    EXPECT_EQ(info.magazine, "週刊誌");
    EXPECT_EQ(info.genreOther, "自由");
}

TEST(UploadNames, TimeStampAndTheTwentyFiveCharacterInfoFile) {
    const QDateTime when(QDate(2024, 6, 11), QTime(4, 45, 16));
    // The stamp is month, day, hour, minute and second with two digits each and no year:
    // 2024-06-11 04:45:16 gives 0611044516.
    EXPECT_EQ(uploadTimeStamp(when), "0611044516");
    EXPECT_EQ(uploadTimeStamp(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))), "1231235959");
    const QString name = postingInfoFileName("abcdefghij", uploadTimeStamp(when));
    EXPECT_EQ(name, "abcdefghij_0611044516.txt");
    // Ten-character login, underscore, ten-digit stamp and ".txt" make 10 + 1 + 10 + 4 = 25.
    EXPECT_EQ(name.size(), 25);
}

}  // namespace
