/*
 * Reads and writes little-endian integers one byte at a time, so the host's byte order never
 * matters. A failed read leaves the position where it was. The reader keeps only a reference, so
 * its buffer must outlive it.
 */
#include "core/formats/byte_reader.h"

namespace {
template <typename T>
std::optional<T> readLittle(const QByteArray& bytes, qsizetype& pos) {
    if (bytes.size() - pos < static_cast<qsizetype>(sizeof(T))) return std::nullopt;
    // Bytes go in low byte first, and the result is narrowed to T, which gives two's complement
    // for the signed types: FE FF read as i16 is 0xFFFE, that is -2.
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= std::uint64_t(static_cast<std::uint8_t>(bytes[pos + qsizetype(i)])) << (8 * i);
    pos += sizeof(T);
    return static_cast<T>(v);
}

template <typename T>
void writeLittle(QByteArray& out, T value) {
    // Going through the unsigned type of the same width writes -2 as an i16 as FE FF.
    const auto v = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
    for (std::size_t i = 0; i < sizeof(T); ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}
}  // namespace

std::optional<std::uint8_t> ByteReader::u8() { return readLittle<std::uint8_t>(bytes_, pos_); }
std::optional<std::int16_t> ByteReader::i16() { return readLittle<std::int16_t>(bytes_, pos_); }
std::optional<std::uint16_t> ByteReader::u16() { return readLittle<std::uint16_t>(bytes_, pos_); }
std::optional<std::int32_t> ByteReader::i32() { return readLittle<std::int32_t>(bytes_, pos_); }
std::optional<std::uint32_t> ByteReader::u32() { return readLittle<std::uint32_t>(bytes_, pos_); }

std::optional<QByteArray> ByteReader::bytes(qsizetype count) {
    if (count < 0 || count > remaining()) return std::nullopt;
    QByteArray b = bytes_.mid(pos_, count);
    pos_ += count;
    return b;
}

void ByteWriter::u8(std::uint8_t v) { writeLittle(out_, v); }
void ByteWriter::i16(std::int16_t v) { writeLittle(out_, v); }
void ByteWriter::u16(std::uint16_t v) { writeLittle(out_, v); }
void ByteWriter::i32(std::int32_t v) { writeLittle(out_, v); }
void ByteWriter::u32(std::uint32_t v) { writeLittle(out_, v); }
