#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

// Little-endian reader over a byte buffer. Every read checks what remains, so
// a damaged or hostile file can never make a reader run past its end or
// allocate more than the file could hold.
class ByteReader {
public:
    explicit ByteReader(const QByteArray& bytes) : bytes_(bytes) {}

    [[nodiscard]] qsizetype position() const { return pos_; }
    [[nodiscard]] qsizetype remaining() const { return bytes_.size() - pos_; }
    [[nodiscard]] bool atEnd() const { return remaining() == 0; }

    [[nodiscard]] std::optional<std::uint8_t> u8();
    [[nodiscard]] std::optional<std::int16_t> i16();
    [[nodiscard]] std::optional<std::uint16_t> u16();
    [[nodiscard]] std::optional<std::int32_t> i32();
    [[nodiscard]] std::optional<std::uint32_t> u32();
    [[nodiscard]] std::optional<QByteArray> bytes(qsizetype count);

private:
    const QByteArray& bytes_;
    qsizetype pos_ = 0;
};

// Little-endian writer appending to a byte buffer.
class ByteWriter {
public:
    explicit ByteWriter(QByteArray& out) : out_(out) {}
    void u8(std::uint8_t v);
    void i16(std::int16_t v);
    void u16(std::uint16_t v);
    void i32(std::int32_t v);
    void u32(std::uint32_t v);
    void bytes(const QByteArray& b) { out_.append(b); }

private:
    QByteArray& out_;
};
