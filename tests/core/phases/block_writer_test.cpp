/*
 * Tests BlockWriter, which writes filled Blocks to an open file in order. Each call to write hands
 * back an emptied Block (used 0) so its buffer can be filled again. finish reports whether every
 * write succeeded, and failed stays set once a write has failed.
 */
#include "core/phases/block_writer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <string>

#include "support/temp_dir.h"

namespace {

// The buffer only grows, so a larger buffer handed back by the writer is reused as it is, and used
// marks how many of its bytes count.
Block blockOf(Block block, const std::string& text) {
    if (block.bytes.size() < text.size()) block.bytes.resize(text.size());
    std::copy(text.begin(), text.end(), block.bytes.begin());
    block.used = text.size();
    return block;
}

TEST(BlockWriter, WritesEveryBlockInOrderReusingTheirBuffers) {
    TempDir dir;
    QFile file(dir.file("out.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    std::string expected;
    {
        BlockWriter writer(file);
        Block block;
        for (int i = 0; i < 200; ++i) {
            // Every third block is over 5000 bytes and the rest are a few bytes, so reused buffers
            // keep changing between large and small contents.
            const std::string text = std::to_string(i) + (i % 3 == 0 ? std::string(5000, 'x') : ",");
            expected += text;
            block = writer.write(blockOf(std::move(block), text));
            EXPECT_EQ(block.used, 0u);
        }
        // finish is called while the writer is still alive and before the file is closed.
        EXPECT_TRUE(writer.finish());
        EXPECT_FALSE(writer.failed());
    }
    file.close();
    EXPECT_EQ(readAll(dir.file("out.txt")).toStdString(), expected);
}

TEST(BlockWriter, AFailedWriteIsReportedAndLaterBlocksAreDropped) {
    TempDir dir;
    QFile file(dir.write("in.txt", "unchanged"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));  // every write fails
    BlockWriter writer(file);
    // Once the first write fails the second block is dropped, and finish returns false. The file
    // keeps its old contents.
    Block block = writer.write(blockOf({}, "first"));
    block = writer.write(blockOf(std::move(block), "second"));
    EXPECT_FALSE(writer.finish());
    EXPECT_TRUE(writer.failed());
    file.close();
    EXPECT_EQ(readAll(dir.file("in.txt")), "unchanged");
}

}  // namespace
