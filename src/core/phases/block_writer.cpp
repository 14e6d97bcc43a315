/*
 * Hands filled blocks from the caller to a writer thread through a one-slot queue guarded by one
 * mutex and condition variable, then returns written blocks to the caller for reuse.
 */
#include "core/phases/block_writer.h"

#include <utility>

// thread_ is the last member, so every other member is initialised before run starts on it.
BlockWriter::BlockWriter(QIODevice& out) : out_(out), thread_([this] { run(); }) {}

BlockWriter::~BlockWriter() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

Block BlockWriter::write(Block block) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !hasWaiting_; });
    waiting_ = std::move(block);
    hasWaiting_ = true;
    Block next;
    // Until written blocks come back, the spare list is empty and an empty block is returned,
    // which the caller must size itself.
    if (!spare_.empty()) {
        next = std::move(spare_.back());
        spare_.pop_back();
    }
    lock.unlock();
    changed_.notify_all();
    next.used = 0;
    return next;
}

bool BlockWriter::finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !hasWaiting_ && !writing_; });
    return !failed_;
}

bool BlockWriter::failed() {
    const std::lock_guard lock(mutex_);
    return failed_;
}

void BlockWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return hasWaiting_ || stopping_; });
        // A block that is still waiting is written before the thread stops.
        if (!hasWaiting_) return;
        Block block = std::move(waiting_);
        hasWaiting_ = false;
        writing_ = true;
        const bool skip = failed_;
        lock.unlock();
        changed_.notify_all();
        const auto size = static_cast<qint64>(block.used);
        // Once a write has failed, later blocks are passed over but still recycled.
        const bool ok = skip || size == 0 || out_.write(block.bytes.data(), size) == size;
        lock.lock();
        failed_ = failed_ || !ok;
        writing_ = false;
        spare_.push_back(std::move(block));
        changed_.notify_all();
    }
}
