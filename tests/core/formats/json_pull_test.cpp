/*
 * Tests the pull reader for JSON by walking documents through it. walk() asks peek() for the kind
 * of the next value, enters objects and arrays, loops over their keys or elements, and echoes
 * every value into a compact text whose expected form each test spells out. walkAll() runs walk()
 * and then finish() over an in-memory buffer and keeps the reported syntax error. Tests can
 * therefore check the echoed text, or the offset and reason of a failure. A device that fails
 * part-way through checks that the reader passes on the device's own error string.
 */
#include "core/formats/json_pull.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

// Walks any value and writes it back compactly, strings as their UTF-8 bytes,
// numbers as read; false on a syntax error.
bool walk(JsonPull& in, std::string& out) {
    // Every value, including the last one in a container, is followed by a comma in the output, so
    // `[1]` echoes as `[1,]`. The expected strings below depend on this.
    switch (in.peek()) {
        case JsonPull::Kind::Object: {
            in.enterObject();
            out += '{';
            for (std::string key; in.nextKey(key);) {
                out += key + ':';
                if (!walk(in, out)) return false;
                out += ',';
            }
            out += '}';
            // A false from nextKey() means either the closing brace or an error, which is why the
            // result is the error() check and not a plain true.
            return !in.error();
        }
        case JsonPull::Kind::Array: {
            in.enterArray();
            out += '[';
            while (in.nextElement()) {
                if (!walk(in, out)) return false;
                out += ',';
            }
            out += ']';
            return !in.error();
        }
        case JsonPull::Kind::String: {
            std::string text;
            if (!in.readString(text)) return false;
            out += '<' + text + '>';
            return true;
        }
        case JsonPull::Kind::Number: {
            JsonPull::Number n;
            if (!in.readNumber(n)) return false;
            // Integers the reader marks as whole print exactly. Others go through
            // std::to_string(double) with six decimals, so 2.5 becomes 2.500000 and -1e3 becomes
            // -1000.000000.
            out += n.integer ? std::to_string(n.whole) : std::to_string(n.value);
            return true;
        }
        case JsonPull::Kind::Literal:
            out += '!';
            return in.readLiteral();
        case JsonPull::Kind::Invalid:
            return false;
    }
    return false;
}

struct Walked {
    bool ok = false;
    std::string text;
    std::optional<JsonPull::SyntaxError> error;
};

Walked walkAll(const QByteArray& json) {
    QBuffer buffer;
    buffer.setData(json);
    buffer.open(QIODevice::ReadOnly);
    JsonPull in(buffer);
    Walked w;
    // finish() is what rejects bytes after the top-level value, as in the garbage-at-the-end case.
    // error() is kept whether or not the walk succeeded.
    w.ok = walk(in, w.text) && in.finish();
    w.error = in.error();
    return w;
}

TEST(JsonPull, ReadsEveryKindOfValue) {
    const Walked w = walkAll(
        R"( {"a": [1, -20, 0, 2.5, -1e3, 1e-400, 123456789012345678, 1234567890123456789, true, false, null],
             "s": "q\"b\\s/\b\f\n\r\t\u00e9\ud83d\ude00\u0000end", "e": {}, "": []} )");
    ASSERT_TRUE(w.ok) << w.error->reason.toStdString();
    EXPECT_EQ(w.text,
              std::string(
                  "{a:[1,-20,0,2.500000,-1000.000000,0.000000,123456789012345678,1234567890123456768.000000,"
                  "!,!,!,],s:<q\"b\\s/\b\f\n\r\t\xC3\xA9\xF0\x9F\x98\x80") +
                  std::string("\0end", 4) + ">,e:{},:[],}");
}

TEST(JsonPull, StringsAndNumbersAcrossThePiecesOfTheInput) {
    // Far longer than one piece, with multi-byte characters and escapes at
    // every offset, so some straddle the end of a piece.
    std::string text;
    // Every third character is a three-byte UTF-8 character and every third an escape that expands
    // to two bytes. Over 40000 characters both fall at every alignment relative to a piece
    // boundary.
    for (int i = 0; i < 40000; ++i) text += i % 3 == 0 ? "表" : i % 3 == 1 ? "\\u00e9" : "x";
    std::string expected;
    for (int i = 0; i < 40000; ++i) expected += i % 3 == 0 ? "表" : i % 3 == 1 ? "\xC3\xA9" : "x";
    QByteArray json = QByteArray("[\"") + text.c_str() + "\"";
    std::string numbers;
    for (int i = 0; i < 20000; ++i) {
        // The 20000 numbers after the string carry the input across further pieces, so number
        // tokens are split as well.
        json += ", " + QByteArray::number(i * 7919);
        numbers.append(",").append(std::to_string(i * 7919));
    }
    json += "]";
    const Walked w = walkAll(json);
    ASSERT_TRUE(w.ok) << w.error->reason.toStdString();
    EXPECT_EQ(w.text, "[<" + expected + ">" + numbers + ",]");
}

TEST(JsonPull, SyntaxErrorsNameTheirByte) {
    struct Case {
        QByteArray json;
        std::int64_t offset;
        const char* reason;
    };
    const Case cases[] = {
        {"", 0, "unexpected end"},
        {"  tru", 2, "illegal value"},
        {"{\"a\" 1}", 5, "expected :"},
        {"{\"a\": 1,}", 8, "expected a key"},
        {"{\"a\": 1 \"b\": 2}", 8, "expected , or }"},
        {"[1,]", 3, "illegal value"},
        {"[1 2]", 3, "expected , or ]"},
        {"[01]", 1, "illegal number"},
        {"[1.]", 1, "illegal number"},
        {"[-]", 1, "illegal number"},
        {"[1e400]", 1, "number out of range"},
        {"[\"a\x01\"]", 3, "control character"},
        {"[\"\\x\"]", 3, "invalid escape"},
        {"[\"\\u12G4\"]", 6, "invalid \\u escape"},
        {"[\"\\ud800\"]", 8, "lone UTF-16 surrogate"},
        {"[\"\\udc00x\"]", 8, "lone UTF-16 surrogate"},
        {"[\"\xC0\x80\"]", 2, "invalid UTF-8"},
        {"[\"\xED\xA0\x80\"]", 3, "invalid UTF-8"},
        {"[\"\xF4\x90\x80\x80\"]", 3, "invalid UTF-8"},
        {"[\"\xE8\xA1\"]", 4, "invalid UTF-8"},
        {"[\"abc", 5, "unterminated string"},
        {"[1] x", 4, "garbage at the end"},
    };
    for (const Case& c : cases) {
        const Walked w = walkAll(c.json);
        EXPECT_FALSE(w.ok) << c.json.toStdString();
        ASSERT_TRUE(w.error.has_value()) << c.json.toStdString();
        EXPECT_EQ(w.error->offset, c.offset) << c.json.toStdString();
        EXPECT_TRUE(w.error->reason.contains(QLatin1StringView(c.reason)))
            << c.json.toStdString() << ": " << w.error->reason.toStdString();
    }
}

// A device that fails after its first bytes.
class FailingDevice : public QBuffer {
protected:
    // Serves at most 5 bytes per call and fails once 5 bytes have been consumed, so the reader
    // gets one good chunk and then an error at offset 5.
    qint64 readData(char* data, qint64 size) override {
        if (pos() >= 5) {
            setErrorString(QStringLiteral("the disk went away"));
            return -1;
        }
        return QBuffer::readData(data, std::min<qint64>(size, 5));
    }
};

TEST(JsonPull, AFailingDeviceIsReportedAsItself) {
    FailingDevice device;
    device.setData("[1, 2, 3]");
    // Unbuffered stops QIODevice from reading ahead, so each read by the reader reaches readData()
    // directly and the failure position stays at 5.
    device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    JsonPull in(device);
    std::string out;
    EXPECT_FALSE(walk(in, out));
    ASSERT_TRUE(in.error().has_value());
    EXPECT_EQ(in.error()->offset, 5);
    // The reason is the device's error string unchanged, not a syntax message.
    EXPECT_EQ(in.error()->reason, QStringLiteral("the disk went away"));
}

}  // namespace
