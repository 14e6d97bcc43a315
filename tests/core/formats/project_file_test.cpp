/*
 * Tests readProjectFile() and isProjectFile() on packages and bare data files. Size limits are
 * checked from the index or from the file size before any body is read. Sparse files let the tests
 * produce huge files cheaply. Each refusal carries a fixed message.
 */
#include "core/formats/project_file.h"

#include "support/temp_dir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// A file of `bytes` followed by zeros up to `size`; sparse, so a file that
// claims hundreds of megabytes takes no room on disk.
QString sparseFile(const TempDir& dir, const QByteArray& bytes, qint64 size) {
    const QString path = dir.write("work.ovr", bytes);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite) && file.resize(size));
    return path;
}

QByteArray length32(qint64 length) {
    QByteArray out;
    // Writes the low 32 bits of the length, least significant byte first.
    for (int i = 0; i < 4; ++i) out += static_cast<char>((length >> (8 * i)) & 0xFF);
    return out;
}

TEST(ProjectFile, DataEntryOverTheLimitIsRefusedBeforeItIsRead) {
    TempDir dir;
    const QByteArray head = " 1 \r\nQXInf.dat\r\n" + length32(kMaxDataEntryBytes + 1);
    // The entry claims one byte over kMaxDataEntryBytes and the file really is that long, so only
    // the limit can refuse it.
    const QString path = sparseFile(dir, head + QByteArray::fromHex("02A5A500"), head.size() + kMaxDataEntryBytes + 1);
    const auto project = readProjectFile(path);
    ASSERT_FALSE(project.ok());
    EXPECT_EQ(project.error(), QStringLiteral("作品データが大きすぎます。"));
}

TEST(ProjectFile, BareDataFileOverTheLimitIsRefusedBeforeItIsRead) {
    TempDir dir;
    // The whole file is one byte over the limit.
    const QString path = sparseFile(dir, QByteArray::fromHex("01A5A500"), kMaxDataEntryBytes + 1);
    const auto project = readProjectFile(path);
    ASSERT_FALSE(project.ok());
    EXPECT_EQ(project.error(), QStringLiteral("データファイルが大きすぎます。"));
}

TEST(ProjectFile, EntryLongerThanTheFileIsRefused) {
    TempDir dir;
    // The table claims 2 GiB - 1 for a file of a few bytes.
    const QString path = dir.write("work.ovr", " 1 \r\nQXInf.dat\r\n" + length32(0x7FFFFFFF) + "\x02\xA5\xA5");
    const auto project = readProjectFile(path);
    ASSERT_FALSE(project.ok());
    // The message names the entry that runs past the end.
    EXPECT_EQ(project.error(), QStringLiteral("エントリ「QXInf.dat」がファイルの終わりを越えています。"));
}

// Saving writes over these and nothing else.
TEST(ProjectFile, ProjectFilesAreTheFilesThisProgramReads) {
    TempDir dir;
    const QByteArray entry = QByteArray::fromHex("02A5A500") + QByteArray(28, '\0') + length32(0);
    const struct {
        const char* what;
        QByteArray bytes;
        bool project;
    } cases[] = {
        {"package", " 1 \r\nQXInf.dat\r\n" + length32(entry.size()) + entry, true},
        {"bare version-1 data file", QByteArray::fromHex("01A5A500") + length32(0), true},
        {"package whose table runs past the end", " 1 \r\nQXInf.dat\r\n" + length32(4096), false},
        {"JPEG", QByteArray::fromHex("FFD8FFE000104A464946"), false},
        {"empty file", QByteArray(), false},
        {"text", "a note\r\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isProjectFile(dir.write(c.what, c.bytes)), c.project) << c.what;
    EXPECT_FALSE(isProjectFile(dir.file("missing.dat")));
}

}  // namespace
