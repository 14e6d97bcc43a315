/*
 * Tests the posting information text. postingInfoText() turns a PostingInfo into nine CR LF-ended
 * lines of CP932 bytes. writePostingInfoText() writes those lines to a file and refuses text that
 * CP932 cannot hold.
 */
#include "core/formats/posting_info_text.h"

#include "support/temp_dir.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

PostingInfo filledInfo() {
    PostingInfo info;
    info.loginName = "abcdefghij";
    info.title = QStringLiteral("表題");
    info.magazine = "Monthly";
    info.genreOther = "Other";
    info.comment = "Hello";
    info.authorName = QStringLiteral("ソウ");
    info.authorUrl = "http://example.invalid/";
    return info;
}

TEST(PostingInfoText, ProfessionalWithGenreOtherWritesAllNineLines) {
    PostingInfo info = filledInfo();
    info.proFlag = 1;
    info.genreCode = 99;
    TempDir dir;
    const QString path = dir.file("info.txt");
    ASSERT_TRUE(writePostingInfoText(path, info).ok());
    // The lines in order are: login name, pro flag, magazine, genre code, other genre, title,
    // comment, author name and URL. The title and author name appear as their encoded bytes.
    const QByteArray expected = QByteArray("abcdefghij\r\n1\r\nMonthly\r\n99\r\nOther\r\n") +
                                "\x95\x5C\x91\xE8\r\n" + "Hello\r\n" + "\x83\x5C\x83\x45\r\n" +
                                "http://example.invalid/\r\n";
    EXPECT_EQ(readAll(path).toHex(' '), expected.toHex(' '));
}

TEST(PostingInfoText, AmateurAndListedGenreLeaveTheirLinesEmpty) {
    PostingInfo info = filledInfo();
    info.proFlag = 0;
    info.genreCode = 1;
    const auto text = postingInfoText(info);
    ASSERT_TRUE(text.ok());
    const QList<QByteArray> lines = text.value().split('\n');
    // Splitting on LF leaves a CR at the end of each line and one empty piece after the last CR
    // LF, which makes ten pieces.
    ASSERT_EQ(lines.size(), 10);  // nine lines, each ended by CR LF
    EXPECT_EQ(lines[1], "0\r");
    // An amateur flag empties the magazine line. A listed genre empties the other-genre line, and
    // its code is written with two digits, so 1 becomes 01.
    EXPECT_EQ(lines[2], "\r");
    EXPECT_EQ(lines[3], "01\r");
    EXPECT_EQ(lines[4], "\r");
    EXPECT_TRUE(lines[9].isEmpty());
}

TEST(PostingInfoText, TextCp932CannotHoldStopsTheWriteNamingIt) {
    PostingInfo info = filledInfo();
    info.comment = QStringLiteral("good 😀");
    TempDir dir;
    const QString path = dir.file("info.txt");
    const Status s = writePostingInfoText(path, info);
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains(QStringLiteral("😀")));
    // The file is not created when encoding fails, so no half-written file is left.
    EXPECT_FALSE(QFileInfo::exists(path));
}

}  // namespace
