/*
 * Checks the CP932 codec both ways on single characters and mixed text. It also covers reporting
 * of characters that CP932 cannot hold, replacing broken byte pairs on decode, and switching to
 * UTF-8 when a file starts with a byte order mark.
 */
#include "core/formats/cp932.h"

#include <gtest/gtest.h>

namespace {

// The name becomes the suffix of each parameterised test, so a failure shows which character
// broke.
struct CodecCase {
    const char* name;
    QString text;
    QByteArray bytes;
};

class Cp932Table : public ::testing::TestWithParam<CodecCase> {};

TEST_P(Cp932Table, EncodesAndDecodesBothWays) {
    const CodecCase& c = GetParam();
    const auto encoded = cp932::encode(c.text);
    ASSERT_TRUE(encoded.has_value());
    // Hex strings are compared rather than raw arrays, so a failure prints the differing bytes.
    EXPECT_EQ(encoded->toHex(' '), c.bytes.toHex(' '));
    // Decoding the expected bytes must give back the text, so each case checks the round trip as
    // well as the encoding.
    EXPECT_EQ(cp932::decode(c.bytes), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Cp932Table,
    ::testing::Values(
        CodecCase{"ascii", QStringLiteral("QXInf.dat 1"), QByteArray("QXInf.dat 1")},
        CodecCase{"halfwidth_katakana", QStringLiteral("ﾍﾟｰｼﾞ"), QByteArray::fromHex("cddfb0bcde")},
        // Both have 0x5C as their second byte: a byte-wise reader that treats
        // it as a backslash would break them.
        CodecCase{"hyo", QStringLiteral("表"), QByteArray::fromHex("955c")},
        CodecCase{"so", QStringLiteral("ソ"), QByteArray::fromHex("835c")},
        CodecCase{"fullwidth_tilde", QStringLiteral("～"), QByteArray::fromHex("8160")},
        CodecCase{"mixed", QStringLiteral("演出リスト1"), QByteArray::fromHex("89898f6f838a83588367") + "1"},
        CodecCase{"empty", QString(), QByteArray()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cp932, TextItCannotHoldIsAnErrorNamingTheCharacter) {
    EXPECT_FALSE(cp932::encode(QStringLiteral("page 한")).has_value());
    EXPECT_FALSE(cp932::encode(QStringLiteral("😀")).has_value());
    // The first character that cannot be encoded is returned whole; the emoji comes back as its
    // full surrogate pair, not half of it.
    EXPECT_EQ(cp932::firstUnencodable(QStringLiteral("表a한b")), QStringLiteral("한"));
    EXPECT_EQ(cp932::firstUnencodable(QStringLiteral("x😀")), QStringLiteral("😀"));
    // An empty result means every character fits.
    EXPECT_TRUE(cp932::firstUnencodable(QStringLiteral("表ソ")).isEmpty());
}

TEST(Cp932, InvalidBytesDecodeToReplacementWithoutLosingTheRest) {
    // 0x81 0x20 is not a valid pair; the reader goes on after it.
    EXPECT_EQ(cp932::decode(QByteArray::fromHex("41812042")), QStringLiteral("A\uFFFD B"));
}

TEST(Cp932, FileWithUtf8ByteOrderMarkReadsAsUtf8) {
    // With the byte order mark the rest is read as UTF-8; without it the same character is read
    // from its CP932 pair.
    EXPECT_EQ(cp932::decodeFile(QByteArray("\xEF\xBB\xBF") + QStringLiteral("丸").toUtf8()), QStringLiteral("丸"));
    EXPECT_EQ(cp932::decodeFile(QByteArray::fromHex("8ADB")), QStringLiteral("丸"));
}

}  // namespace
