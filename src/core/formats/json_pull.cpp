/*
 * Implements the pull reader on top of one fixed buffer: fill() loads the next piece from the
 * device, and current(), skipBlanks() and expect() look at or take bytes from it, while base_
 * keeps the input offset of the buffer's start so every error carries a document-wide byte offset.
 * peek() classifies the next value by its first byte only. enterObject() and enterArray() push a
 * flag on first_, and next() reads and pops that flag, so a comma is demanded only between
 * members. Strings are copied in ASCII runs, with escapes and multibyte UTF-8 checked byte by
 * byte. Numbers first try an integer read in place, then a collected token checked against the
 * JSON grammar; the first failure is stored in error_, and every reader returns false from then
 * on.
 */
#include "core/formats/json_pull.h"

#include <charconv>
#include <cstring>
#include <initializer_list>

namespace {

bool isBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(int c) {
    return c >= '0' && c <= '9';
}

// A character that may be part of a number.
bool isNumberChar(int c) {
    return isDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Encodes a code point of at most U+10FFFF in one to four bytes; e.g. 0xE9 gives 0xC0|3 = C3, then
// 0x80|0x29 = A9.
void appendUtf8(std::uint32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The number grammar of JSON: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool wellFormedNumber(const std::string& t, bool& integer) {
    // t[0] is read without a size check, so t must not be empty; readNumber checks this before
    // calling.
    std::size_t i = t[0] == '-' ? 1 : 0;
    const std::size_t intStart = i;
    while (i < t.size() && isDigit(t[i])) ++i;
    const std::size_t intDigits = i - intStart;
    // "0" and "-0" pass, while "01" and "-" fail here.
    if (intDigits == 0 || (intDigits > 1 && t[intStart] == '0')) return false;
    // Set true only when the digits run to the end, so "-12" is an integer and "12.5" or "1e3" are
    // not.
    integer = i == t.size();
    if (i < t.size() && t[i] == '.') {
        const std::size_t from = ++i;
        while (i < t.size() && isDigit(t[i])) ++i;
        if (i == from) return false;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        const std::size_t from = i;
        while (i < t.size() && isDigit(t[i])) ++i;
        if (i == from) return false;
    }
    return i == t.size();
}

}  // namespace

bool JsonPull::fill() {
    if (atEnd_) return false;
    // base_ grows by the bytes already consumed, so after two full pieces an error at pos_ 5
    // reports 131077.
    base_ += static_cast<std::int64_t>(end_);
    pos_ = end_ = 0;
    const qint64 n = in_.read(buffer_.data(), static_cast<qint64>(buffer_.size()));
    if (n <= 0) {
        // atEnd_ is latched, so later calls never read the device again.
        atEnd_ = true;
        // A device that fails is no shorter document: its own reason stands.
        if (n < 0 && !error_) error_ = SyntaxError{base_, in_.errorString()};
        return false;
    }
    end_ = static_cast<std::size_t>(n);
    return true;
}

void JsonPull::skipBlanksSlowly() {
    for (;;) {
        while (pos_ < end_ && isBlank(static_cast<unsigned char>(buffer_[pos_]))) ++pos_;
        // Loops because a run of blanks may cross into the next piece.
        if (pos_ < end_ || !fill()) return;
    }
}

bool JsonPull::fail(const char* reason) {
    return fail(reason, base_ + static_cast<std::int64_t>(pos_));
}

bool JsonPull::fail(const char* reason, std::int64_t offset) {
    // Only the first failure is kept; later reasons and offsets are dropped.
    if (!error_) error_ = SyntaxError{offset, QString::fromLatin1(reason)};
    return false;
}

bool JsonPull::expect(char c, const char* reason) {
    if (error_) return false;
    skipBlanks();
    // At the end of input current() is -1, which matches no character, so the reason given is
    // reported.
    if (current() != static_cast<unsigned char>(c)) return fail(reason);
    ++pos_;
    return true;
}

JsonPull::Kind JsonPull::peek() {
    if (error_) return Kind::Invalid;
    skipBlanks();
    const int c = current();
    if (c == '{') return Kind::Object;
    if (c == '[') return Kind::Array;
    if (c == '"') return Kind::String;
    if (c == '-' || isDigit(c)) return Kind::Number;
    if (c == 't' || c == 'f' || c == 'n') return Kind::Literal;
    fail(c < 0 ? "unexpected end of the document" : "illegal value");
    return Kind::Invalid;
}

bool JsonPull::enterObject() {
    if (!expect('{', "expected an object")) return false;
    first_.push_back(true);
    return true;
}

bool JsonPull::enterArray() {
    if (!expect('[', "expected an array")) return false;
    first_.push_back(true);
    return true;
}

bool JsonPull::next(char close, const char* reason) {
    // Outside any object or array this returns false and records no error.
    if (error_ || first_.empty()) return false;
    skipBlanks();
    const int c = current();
    // The close is tested before the comma rule, so "[]" ends at once; for "[1,]" the comma is
    // taken and the caller's read of the element fails on ']'.
    if (c == static_cast<unsigned char>(close)) {
        ++pos_;
        first_.pop_back();
        return false;
    }
    if (first_.back()) {
        first_.back() = false;
        return true;
    }
    if (c != ',') return fail(reason);
    ++pos_;
    return true;
}

bool JsonPull::nextKey(std::string& key) {
    if (!next('}', "expected , or } after a member")) return false;
    skipBlanks();
    if (current() != '"') return fail("expected a key");
    return readString(key) && expect(':', "expected : after a key");
}

bool JsonPull::nextElement() {
    return next(']', "expected , or ] after an element");
}

// Exactly four hex digits, refilling as needed; "00e9" gives 0xE9.
bool JsonPull::readHex(std::uint32_t& out) {
    out = 0;
    for (int i = 0; i < 4; ++i) {
        const int c = current();
        int digit = -1;
        if (isDigit(c)) digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return fail("invalid \\u escape");
        out = out * 16 + static_cast<std::uint32_t>(digit);
        ++pos_;
    }
    return true;
}

// After the backslash.
bool JsonPull::readEscape(std::string& out) {
    const int c = current();
    // A backslash as the last byte of the input.
    if (c < 0) return fail("unterminated string");
    ++pos_;
    switch (c) {
        case '"':
            out += '"';
            return true;
        case '\\':
            out += '\\';
            return true;
        case '/':
            out += '/';
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            break;
        default:
            // Stepping back makes the error offset point at the bad escape letter, not past it.
            --pos_;
            return fail("invalid escape sequence");
    }
    std::uint32_t code = 0;
    if (!readHex(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return fail("lone UTF-16 surrogate");
    if (code >= 0xD800 && code <= 0xDBFF) {
        std::uint32_t low = 0;
        if (current() != '\\') return fail("lone UTF-16 surrogate");
        ++pos_;
        if (current() != 'u') return fail("lone UTF-16 surrogate");
        ++pos_;
        if (!readHex(low)) return false;
        if (low < 0xDC00 || low > 0xDFFF) return fail("lone UTF-16 surrogate");
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    appendUtf8(code, out);
    return true;
}

// The continuation bytes of a UTF-8 sequence whose lead byte was taken;
// overlong forms, surrogates and code points past U+10FFFF are refused.
bool JsonPull::readUtf8Tail(int lead, std::string& out) {
    // low and high bound only the first continuation byte and are then reset to 80..BF; "E0 80 80"
    // fails because 0x80 is below 0xA0.
    int more = 0;
    int low = 0x80;
    int high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        // Lead bytes 80..C1 and F5..FF fall here; stepping back places the offset on the lead
        // byte.
        --pos_;
        return fail("invalid UTF-8 in a string");
    }
    out += static_cast<char>(lead);
    for (int i = 0; i < more; ++i) {
        const int c = current();
        // The end of input (-1) also fails this range test.
        if (c < low || c > high) return fail("invalid UTF-8 in a string");
        out += static_cast<char>(c);
        ++pos_;
        low = 0x80;
        high = 0xBF;
    }
    return true;
}

bool JsonPull::readString(std::string& out) {
    out.clear();
    if (!expect('"', "expected a string")) return false;
    for (;;) {
        // Plain ASCII runs are copied as they are.
        const std::size_t from = pos_;
        while (pos_ < end_) {
            const auto c = static_cast<unsigned char>(buffer_[pos_]);
            // Quotes, backslashes, control bytes and every non-ASCII byte leave the fast loop for
            // the checks below.
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
            ++pos_;
        }
        out.append(buffer_.data() + from, pos_ - from);
        // The part of the run found so far is already appended, so refilling loses nothing.
        if (pos_ == end_) {
            if (!fill()) return fail("unterminated string");
            continue;
        }
        const int c = static_cast<unsigned char>(buffer_[pos_++]);
        if (c == '"') return true;
        if (c < 0x20) {
            --pos_;
            return fail("control character in a string");
        }
        if (!(c == '\\' ? readEscape(out) : readUtf8Tail(c, out))) return false;
    }
}

bool JsonPull::readPlainInteger(Number& out) {
    const char* p = buffer_.data() + pos_;
    const char* const end = buffer_.data() + end_;
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    const char* const digits = p;
    // At most 18 digits are read, so value stays below 10^18 and cannot overflow int64.
    const char* const limit = end - p > 18 ? p + 18 : end;
    std::int64_t value = 0;
    while (p < limit && isDigit(*p)) value = value * 10 + (*p++ - '0');
    const std::ptrdiff_t count = p - digits;
    // Anything but a short integer with no leading zero, ended inside the
    // buffer, takes the careful path.
    if (count == 0 || p == end || (count > 1 && *digits == '0')) return false;
    // "12.5", "1e3" and a 19th digit all stop on a number character; pos_ is still unchanged, so
    // readNumber starts over from the same byte.
    if (isNumberChar(*p)) return false;
    out.integer = true;
    out.whole = negative ? -value : value;
    out.value = static_cast<double>(out.whole);
    pos_ = static_cast<std::size_t>(p - buffer_.data());
    return true;
}

bool JsonPull::readNumber(Number& out) {
    if (error_) return false;
    skipBlanks();
    if (readPlainInteger(out)) return true;
    const std::int64_t at = base_ + static_cast<std::int64_t>(pos_);
    std::string token;
    // Any run of number characters is taken, even "1-2", so the grammar check decides; current()
    // refills, so the token may cross pieces.
    for (int c = current(); isNumberChar(c); c = current()) {
        token += static_cast<char>(c);
        ++pos_;
    }
    // at was taken before the token, so the offset names the number's first byte.
    if (token.empty() || !wellFormedNumber(token, out.integer)) return fail("illegal number", at);
    const char* first = token.data();
    const char* last = token.data() + token.size();
    // Up to 18 digits always fit; longer integers are read as doubles.
    if (out.integer && token.size() - (token[0] == '-') <= 18) {
        std::from_chars(first, last, out.whole);
        out.value = static_cast<double>(out.whole);
        return true;
    }
    out.integer = false;
    const auto [ptr, ec] = std::from_chars(first, last, out.value);
    // A value too small for a double is zero, as other JSON readers take it.
    const auto exponent = token.find_first_of("eE");
    // The grammar demands digits after e, so exponent + 1 is inside the token; "1e-400" becomes
    // 0.0 and "1e400" fails below.
    if (ec == std::errc::result_out_of_range && exponent != std::string::npos && token[exponent + 1] == '-') {
        out.value = token[0] == '-' ? -0.0 : 0.0;
        return true;
    }
    if (ec != std::errc() || ptr != last) return fail("number out of range", at);
    return true;
}

bool JsonPull::readLiteral() {
    if (error_) return false;
    skipBlanks();
    const std::int64_t at = base_ + static_cast<std::int64_t>(pos_);
    // The first letter picks the word; "nul" at the end of input fails at the offset of its 'n'.
    for (const char* word : {"true", "false", "null"}) {
        if (current() != static_cast<unsigned char>(word[0])) continue;
        for (const char* c = word; *c; ++c, ++pos_)
            if (current() != static_cast<unsigned char>(*c)) return fail("illegal value", at);
        return true;
    }
    return fail("illegal value", at);
}

bool JsonPull::finish() {
    if (error_) return false;
    skipBlanks();
    // Only the end of input passes; any byte other than a blank is reported.
    return current() < 0 || fail("garbage at the end of the document");
}
