#pragma once

#include <QIODevice>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

// A block of bytes on its way to the device: `used` of its bytes count; its
// size is kept, so a block filled again is never cleared first.
struct Block {
    std::vector<char> bytes;
    std::size_t used = 0;
};

// Writes blocks to a device on a thread of its own, so making the next block
// overlaps writing the last: writing a long phase file then costs little more
// than making its text. While it lives only its thread touches the device;
// one block is written while one more waits, so memory stays at three blocks.
class BlockWriter {
public:
    explicit BlockWriter(QIODevice& out);
    ~BlockWriter();
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    // Queues `block`, waiting while another one waits, and gives back a
    // block to fill next. After a failed write, blocks are dropped.
    [[nodiscard]] Block write(Block block);
    // Waits until every queued block is written; false when any write failed.
    [[nodiscard]] bool finish();
    // Whether a write has failed so far.
    [[nodiscard]] bool failed();

private:
    void run();

    QIODevice& out_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Block waiting_;
    bool hasWaiting_ = false;
    bool writing_ = false;
    std::vector<Block> spare_;
    bool failed_ = false;
    bool stopping_ = false;
    std::thread thread_;
};
