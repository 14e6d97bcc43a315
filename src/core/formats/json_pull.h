#pragma once

#include <QIODevice>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Reads one JSON document from a device a piece at a time, value by value,
// so memory stays the size of one piece and one string however long the
// document is. The caller walks the document: it asks what comes next, then
// reads it. The first syntax error makes every later call fail and stays in
// error(), with the byte where it is.
class JsonPull {
public:
    enum class Kind { Object, Array, String, Number, Literal, Invalid };

    struct Number {
        // Written without a fraction or an exponent, and within 64 bits.
        bool integer = false;
        std::int64_t whole = 0;
        double value = 0;
    };

    struct SyntaxError {
        std::int64_t offset = 0;
        QString reason;
    };

    explicit JsonPull(QIODevice& in) : in_(in), buffer_(kPiece) {}

    // What comes next; Invalid on a syntax error or at the end of the input.
    Kind peek();
    // An object: enterObject(), then nextKey() and one read of its value for
    // each member; nextKey() is false after the closing brace.
    bool enterObject();
    bool nextKey(std::string& key);
    // An array: enterArray(), then nextElement() and one read of the element
    // for each; nextElement() is false after the closing bracket.
    bool enterArray();
    bool nextElement();
    // A string as UTF-8, escapes resolved.
    bool readString(std::string& out);
    bool readNumber(Number& out);
    // true, false or null.
    bool readLiteral();
    // Nothing but blanks may follow the document.
    bool finish();

    [[nodiscard]] const std::optional<SyntaxError>& error() const { return error_; }

private:
    static constexpr std::size_t kPiece = 64 * 1024;

    // The next byte, or -1 at the end of the input.
    int current() {
        if (pos_ == end_ && !fill()) return -1;
        return static_cast<unsigned char>(buffer_[pos_]);
    }
    bool fill();
    // Inline for the common cases: no blank, or one space.
    void skipBlanks() {
        if (pos_ + 1 < end_) {
            if (static_cast<unsigned char>(buffer_[pos_]) > ' ') return;
            if (buffer_[pos_] == ' ' && static_cast<unsigned char>(buffer_[pos_ + 1]) > ' ') {
                ++pos_;
                return;
            }
        }
        skipBlanksSlowly();
    }
    void skipBlanksSlowly();
    // A plain integer lying whole in the buffer, read in place; false, with
    // nothing taken, for anything else.
    bool readPlainInteger(Number& out);
    bool fail(const char* reason);
    bool fail(const char* reason, std::int64_t offset);
    bool expect(char c, const char* reason);
    bool readEscape(std::string& out);
    bool readHex(std::uint32_t& out);
    bool readUtf8Tail(int lead, std::string& out);
    // Ends an object or array at `close`, or takes the comma before the
    // next member; false after the close or on an error.
    bool next(char close, const char* reason);

    QIODevice& in_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::int64_t base_ = 0;  // the input offset of buffer_[0]
    bool atEnd_ = false;
    // For each open object or array: whether its first member is still to come.
    std::vector<std::uint8_t> first_;
    std::optional<SyntaxError> error_;
};
