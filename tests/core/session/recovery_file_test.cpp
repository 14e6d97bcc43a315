/*
 * Round-trip and refusal tests for the recovery file codec: a sample session is encoded or written
 * to disk, then read back whole or header only. Damaged copies are made by cutting them short,
 * flipping bits, or patching little-endian fields with putU32. Patched copies are then re-signed
 * with resigned, so the checks that lie behind the trailing SHA-256 digest are reached as well.
 * Where both decoders apply, each refusal is asserted for decodeRecovery and decodeRecoveryHeader
 * alike.
 */
#include "core/formats/data_entry.h"
#include "core/session/recovery_file.h"
#include "recovery_samples.h"
#include "support/jpeg_files.h"
#include "support/temp_dir.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Carries milliseconds, so the round trip shows that the stored time keeps them and not just whole
// seconds.
const QDateTime kWrittenAt(QDate(2026, 12, 13), QTime(10, 20, 30, 456));
// One folder has only ASCII characters and one has non-ASCII characters, so the folder list's text
// encoding is exercised.
const QStringList kEditorFolders = {QStringLiteral("/tmp/_Ovrint-1000/editor-a"),
                                    QStringLiteral("/tmp/_Ovrint-1000/前の編集")};

QByteArray sampleBytes() {
    const auto bytes = encodeRecovery({sampleRecoveryWork(kEditorFolders[0]), kEditorFolders}, kWrittenAt);
    EXPECT_TRUE(bytes.ok()) << bytes.error().toStdString();
    // On failure the EXPECT above has already failed the test, and the empty array makes the
    // callers' loops run zero times.
    return bytes.ok() ? bytes.value() : QByteArray();
}

// The file's layout, as far as the tests change it: a 14-byte name, the
// version, the written time as a length and its text, then the folders'
// count; a SHA-256 digest of everything else ends the file.
constexpr qsizetype kVersionAt = 14;
// The version is a 4-byte value at 14, so the time length follows at 14 + 4 = 18.
constexpr qsizetype kTimeLengthAt = 18;

void putU32(QByteArray& bytes, qsizetype at, std::uint32_t value) {
    // Little-endian: the lowest byte goes first, so 2 becomes the bytes 02 00 00 00 at at..at+3.
    // The caller must keep at + 3 inside the array.
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// `bytes` with its digest made right again, as a file built to mislead would be.
QByteArray resigned(QByteArray bytes) {
    // Drops the old 32-byte SHA-256 digest, then hashes what remains and appends that hash, so
    // only the checks past the digest can refuse the result.
    bytes.chop(32);
    return bytes + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

TEST(RecoveryFile, KeepsTheWholeSessionThroughAFile) {
    TempDir dir;
    const Work work = sampleRecoveryWork(kEditorFolders[0]);
    const QString path = dir.file("session.tvr");
    ASSERT_TRUE(writeRecoveryFile(path, {work, kEditorFolders}, kWrittenAt).ok());

    const auto header = readRecoveryHeader(path);
    ASSERT_TRUE(header.ok()) << header.error().toStdString();
    EXPECT_EQ(header.value().writtenAt, kWrittenAt);
    EXPECT_EQ(header.value().editorFolders, kEditorFolders);
    EXPECT_EQ(header.value().projectPath, work.projectPath);

    const auto read = readRecoveryFile(path);
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    EXPECT_EQ(fieldsOf(read.value().work), fieldsOf(work));
    EXPECT_EQ(read.value().editorFolders, kEditorFolders);
}

TEST(RecoveryFile, AnEmptyWorkComesBackEmpty) {
    const auto bytes = encodeRecovery({Work{}, {}}, kWrittenAt);
    ASSERT_TRUE(bytes.ok());
    const auto read = decodeRecovery(bytes.value());
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    EXPECT_EQ(fieldsOf(read.value().work), fieldsOf(Work{}));
    EXPECT_TRUE(read.value().editorFolders.isEmpty());
}

TEST(RecoveryFile, EveryShortenedFileIsRefused) {
    const QByteArray bytes = sampleBytes();
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        // Every prefix must fail, from the empty one up to one byte short of the digest's end.
        EXPECT_FALSE(decodeRecovery(bytes.first(length)).ok()) << "length " << length;
        EXPECT_FALSE(decodeRecoveryHeader(bytes.first(length)).ok()) << "length " << length;
    }
}

TEST(RecoveryFile, AChangedByteAnywhereIsRefused) {
    const QByteArray bytes = sampleBytes();
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        QByteArray damaged = bytes;
        // XOR with 0x10 flips a single bit. A flip in the body breaks the digest, and a flip in
        // the digest itself no longer matches the body.
        damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
        EXPECT_FALSE(decodeRecovery(damaged).ok()) << "byte " << at;
    }
    // One trailing byte moves where the digest is expected to start, so this file must be refused
    // too.
    EXPECT_FALSE(decodeRecovery(bytes + '\0').ok());
}

TEST(RecoveryFile, AForeignFileIsRefusedByName) {
    TempDir dir;
    const QStringList foreign = {
        writeJpeg(dir.file("page.jpg"), 32, 24),
        dir.write("entry.dat", encodeDataEntry(WorkData{}, DataEntrySignature::Version2).value()),
        dir.write("empty.tvr", {}),
        dir.write("text.tvr", "TavrelRecover"),
    };
    for (const QString& path : foreign) {
        const auto read = readRecoveryFile(path);
        // Each foreign file, empty or not, must get the same not-a-recovery-file message.
        ASSERT_FALSE(read.ok()) << path.toStdString();
        EXPECT_EQ(read.error(), QStringLiteral("自動保存ファイルではありません。")) << path.toStdString();
    }
    const auto missing = readRecoveryHeader(dir.file("missing.tvr"));
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().contains(dir.file("missing.tvr")));
}

TEST(RecoveryFile, ANewerVersionIsNamedAsSuch) {
    QByteArray bytes = sampleBytes();
    // Sets the version to 2 and re-signs, so the version check itself refuses the file rather than
    // the digest, and its message must name version 2.
    putU32(bytes, kVersionAt, 2);
    const auto read = decodeRecovery(resigned(bytes));
    ASSERT_FALSE(read.ok());
    EXPECT_TRUE(read.error().contains(QStringLiteral("版 2"))) << read.error().toStdString();
}

// Lengths and counts a well-signed file may still carry: each is checked
// against what remains before anything is read or allocated.
TEST(RecoveryFile, LengthsBeyondTheFileAreRefusedEvenWhenSigned) {
    const QByteArray bytes = sampleBytes();
    // The time is stored as UTC ISO text with milliseconds, which is 24 characters, so the folder
    // count sits at 18 + 4 + 24 = 46.
    const qsizetype timeLength = kWrittenAt.toUTC().toString(Qt::ISODateWithMs).size();
    const qsizetype folderCountAt = kTimeLengthAt + 4 + timeLength;
    const struct {
        const char* what;
        qsizetype at;
        std::uint32_t value;
    } cases[] = {
        {"time length", kTimeLengthAt, 0xFFFFFFFF},
        {"time length one past the end", kTimeLengthAt, static_cast<std::uint32_t>(bytes.size())},
        {"folder count", folderCountAt, 0x7FFFFFFF},
        {"first folder length", folderCountAt + 4, 0xFFFFFFF0},
        {"time text", kTimeLengthAt + 4, 0x2D2D2D2D},
    };
    for (const auto& c : cases) {
        QByteArray changed = bytes;
        // Each case patches one field and re-signs, so the length and content checks must catch it
        // rather than the digest. The time text case changes the time's first four bytes while
        // every length stays right.
        putU32(changed, c.at, c.value);
        EXPECT_FALSE(decodeRecovery(resigned(changed)).ok()) << c.what;
        EXPECT_FALSE(decodeRecoveryHeader(resigned(changed)).ok()) << c.what;
    }
}

// A page count the stored pages cannot back would have the editor index
// past its pages.
TEST(RecoveryFile, APageCountBeyondThePagesIsRefused) {
    // The sample stores four pages, so both -1 and 5 fall outside them. Encoding accepts both
    // values and only decoding refuses them.
    for (const int pageCount : {-1, 5}) {
        Work work = sampleRecoveryWork(QStringLiteral("/tmp"));
        work.pageCount = pageCount;
        const auto bytes = encodeRecovery({work, {}}, kWrittenAt);
        ASSERT_TRUE(bytes.ok());
        EXPECT_FALSE(decodeRecovery(bytes.value()).ok()) << pageCount;
    }
}

}  // namespace
