/*
 * Checks the reader of button-set files and the delimited-field helpers under it. A file is a
 * six-line header whose sixth line names the sprite file, then a line with the button count, then
 * one comma-separated record per button. Fields are split by readDelimitedFields and numbers are
 * read by delimitedInteger. The whole read fails when the count, a field or the header does not
 * fit.
 */
#include "core/formats/button_set_file.h"

#include "core/formats/cp932.h"
#include "core/formats/delimited_fields.h"

#include <gtest/gtest.h>

namespace {

// Six CRLF lines with a blank third one. That blank line must still count as a header line for
// "sprite.bmp" to come out as the sprite file.
QByteArray header() { return "tool set\r\nline 2\r\n\r\nline 4\r\nline 5\r\nsprite.bmp\r\n"; }

TEST(DelimitedFields, QuotesBlanksAndLineEnds) {
    // Quoted fields keep their commas and spaces, unquoted ones are trimmed, blank lines add no
    // field, and a trailing comma gives an empty last field.
    EXPECT_EQ(readDelimitedFields(u"\"a, b\" , 12 ,x\r\n\r\n  \"q\"\n3,"),
              QStringList({"a, b", "12", "x", "q", "3", ""}));
    EXPECT_EQ(delimitedInteger(" -12 "), -12);
    // Fractions round half to even, so 2.5 becomes 2 while 3.5 becomes 4.
    EXPECT_EQ(delimitedInteger("2.5"), 2);
    EXPECT_EQ(delimitedInteger("3.5"), 4);
    EXPECT_FALSE(delimitedInteger("12a").has_value());
    EXPECT_FALSE(delimitedInteger("").has_value());
    // A number beyond the int range gives no value rather than a clipped one.
    EXPECT_FALSE(delimitedInteger("99999999999").has_value());
}

TEST(ButtonSetFile, ReadsHeaderAndButtonsWithStateBeforeGroup) {
    // The tip text is stored in CP932 bytes, so the reader has to decode it back to the same
    // QString.
    const QByteArray body = "2\r\n"
                            "\"b0\",\"" + *cp932::encode(QStringLiteral("レクト判定")) +
                            "\",1,7,28,28,4,4,0,0,28,0,56,0\r\n"
                            "b1,free,2,0,20,24,36,4,0,28,28,28,56,28\r\n";
    const auto set = readButtonSet(header() + body);
    ASSERT_TRUE(set.has_value());
    EXPECT_EQ(set->spriteFile, "sprite.bmp");
    ASSERT_EQ(set->buttons.size(), 2u);
    const PaletteButton& b0 = set->buttons[0];
    EXPECT_EQ(b0.tipText, QStringLiteral("レクト判定"));
    // Field three is the state and field four the group; swapping them in the reader would give 7
    // and 1 here.
    EXPECT_EQ(b0.state, 1);
    EXPECT_EQ(b0.group, 7);
    EXPECT_EQ(QList<int>({b0.width, b0.height, b0.left, b0.top}), QList<int>({28, 28, 4, 4}));
    const PaletteButton& b1 = set->buttons[1];
    EXPECT_EQ(QList<int>({b1.upX, b1.upY, b1.downX, b1.downY, b1.disabledX, b1.disabledY}),
              QList<int>({0, 28, 28, 28, 56, 28}));
}

TEST(ButtonSetFile, DamagedFilesAreRefused) {
    const char* bodies[] = {
        "2\r\nb0,t,0,1,28,28,4,4,0,0,28,0,56,0\r\n",  // fewer buttons than announced
        "1\r\nb0,t,0,1,28,28,4,4,0,0,28,0,56\r\n",    // a field short
        "1\r\nb0,t,zero,1,28,28,4,4,0,0,28,0,56,0\r\n",
        "x\r\n",
        "-1\r\n",
        "",
    };
    for (const char* body : bodies) EXPECT_FALSE(readButtonSet(header() + body).has_value()) << body;
    // A file too short to hold the six header lines is refused before any count is read.
    EXPECT_FALSE(readButtonSet("only\r\nfour\r\nlines\r\n").has_value());
    // A count of zero is valid and yields a set with no buttons.
    const auto none = readButtonSet(header() + "0\r\n");
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->buttons.empty());
}

}  // namespace
