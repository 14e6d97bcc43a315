/*
 * Timing tests for RecoveryWriter, driven through changed(), clean() and setDelay() and watched
 * through its written and failed signals and the file itself. The fixture counts snapshots and
 * lets a test hook in right after each one. The tests check that a write waits for a pause after
 * the last change, but not forever. They also check that a change during a write leads to exactly
 * one more write, that a failed write leaves the earlier file, and that clean() removes the file
 * and drops a pending change.
 */
#include "core/session/recovery_writer.h"
#include "recovery_samples.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

constexpr int kWaitMs = 20000;

// A writer over a sample work the test changes at will. `onSnapshot` runs
// on the UI thread right after each snapshot is taken.
class RecoveryWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto claim = RecoveryClaim::createIn(dir.file("recovery"));
        ASSERT_TRUE(claim.ok()) << claim.error().toStdString();
        // Copies work at the moment it is called, so edits made by onSnapshot or later belong to
        // the next snapshot and not to this write.
        writer = std::make_unique<RecoveryWriter>(std::move(claim.value()), [this] {
            ++snapshots;
            RecoverySnapshot snapshot{work, {dir.path()}};
            if (onSnapshot) onSnapshot();
            return snapshot;
        });
    }

    [[nodiscard]] QString writtenTitle() const {
        const auto read = readRecoveryFile(writer->path());
        return read.ok() ? read.value().work.postingInfo.title
                         : QStringLiteral("(unreadable: %1)").arg(read.error());
    }

    // Many pages, so that a write takes a while.
    void growWork(int pages) {
        while (work.pages.size() < static_cast<std::size_t>(pages)) work.pages.push_back(work.pages[0]);
    }

    TempDir dir;
    // dir is declared first and so is built first; the sample's image folder needs its path.
    Work work = sampleRecoveryWork(dir.path());
    int snapshots = 0;
    std::function<void()> onSnapshot;
    // Declared last, so it is destroyed first, while work and onSnapshot, which its snapshot
    // function reaches, still exist.
    std::unique_ptr<RecoveryWriter> writer;
};

TEST_F(RecoveryWriterTest, WritesOnceTheDelayHasPassedSinceTheLastChange) {
    writer->setDelay(300ms);
    QSignalSpy written(writer.get(), &RecoveryWriter::written);
    QElapsedTimer sinceLastChange;
    qint64 snapshotAfterMs = -1;
    onSnapshot = [&] { snapshotAfterMs = sinceLastChange.elapsed(); };
    writer->changed();
    QTest::qWait(100);
    sinceLastChange.start();
    // This second change restarts the wait, so the snapshot must come at least 300 ms after it and
    // not merely after the first change.
    writer->changed();

    ASSERT_TRUE(written.wait(kWaitMs));
    EXPECT_GE(snapshotAfterMs, 300);
    EXPECT_EQ(writtenTitle(), work.postingInfo.title);
    QTest::qWait(600);
    // Two changes gave a single snapshot and a single write, and nothing more follows once that
    // write is done.
    EXPECT_EQ(snapshots, 1);
    EXPECT_EQ(written.count(), 1);
    EXPECT_FALSE(writer->failure());
}

TEST_F(RecoveryWriterTest, ChangesWithNoPauseAreWrittenAllTheSame) {
    writer->setDelay(100ms);
    QSignalSpy written(writer.get(), &RecoveryWriter::written);
    QElapsedTimer editing;
    editing.start();
    // A change every 40 ms for well over five delays: never a pause of 100 ms.
    while (editing.elapsed() < 1500 && written.count() == 0) {
        writer->changed();
        QTest::qWait(40);
    }
    EXPECT_GE(written.count(), 1);
    // The loop ends at the first write, which must come before the time runs out even though no
    // 100 ms pause ever occurred.
    EXPECT_LT(editing.elapsed(), 1500);
}

TEST_F(RecoveryWriterTest, AChangeDuringAWriteIsWrittenAfterItWithTheLaterState) {
    writer->setDelay(0ms);
    // Two thousand copied pages make the first write slow enough for the change to arrive while it
    // runs.
    growWork(2000);
    QSignalSpy written(writer.get(), &RecoveryWriter::written);
    int writesDoneAtSecondSnapshot = -1;
    onSnapshot = [&] {
        // snapshots has already been counted, so a value above 1 means this is the second
        // snapshot; it must come only after the first write has reported.
        if (snapshots > 1) {
            writesDoneAtSecondSnapshot = static_cast<int>(written.count());
            return;
        }
        // Runs before the first write can report back: it is in flight.
        QTimer::singleShot(0, writer.get(), [&] {
            work.postingInfo.title = QStringLiteral("書き込み中の変更");
            writer->changed();
        });
    };
    writer->changed();

    // A real event loop, not qWaitFor's naps: the change must come while the
    // first write is still going.
    while (written.count() < 2) ASSERT_TRUE(written.wait(kWaitMs));
    EXPECT_EQ(writesDoneAtSecondSnapshot, 1);
    EXPECT_EQ(writtenTitle(), QStringLiteral("書き込み中の変更"));
    QTest::qWait(200);
    // No third snapshot: the change made during the write led to exactly one more.
    EXPECT_EQ(snapshots, 2);
}

TEST_F(RecoveryWriterTest, AWriteThatFailsLeavesThePreviousFileAndIsReported) {
    writer->setDelay(0ms);
    QSignalSpy written(writer.get(), &RecoveryWriter::written);
    QSignalSpy failed(writer.get(), &RecoveryWriter::failed);
    writer->changed();
    ASSERT_TRUE(written.wait(kWaitMs));
    const QByteArray before = readAll(writer->path());

    const QString previousTitle = work.postingInfo.title;
    work.postingInfo.title = QStringLiteral("大きくなった作品");
    growWork(200);
    {
        // Caps how large a written file may be at 4096 bytes above the first file, which the grown
        // work exceeds. The cap ends with this block.
        const FileSizeLimit diskFull(static_cast<rlim_t>(before.size()) + 4096);
        writer->changed();
        ASSERT_TRUE(failed.wait(kWaitMs));
    }
    EXPECT_EQ(readAll(writer->path()), before);
    ASSERT_TRUE(writer->failure());
    EXPECT_EQ(failed.at(0).at(0).toString(), *writer->failure());
    // Only the recovery file and its lock remain, so the failed write left nothing else behind.
    EXPECT_EQ(QFileInfo(writer->path()).dir().entryList(QDir::Files).size(), 2) << "the file and its lock";

    writer->changed();
    ASSERT_TRUE(written.wait(kWaitMs));
    EXPECT_FALSE(writer->failure());
    EXPECT_EQ(writtenTitle(), QStringLiteral("大きくなった作品"));
    EXPECT_NE(previousTitle, writtenTitle());
}

TEST_F(RecoveryWriterTest, CleanRemovesTheFileAndDropsAWaitingChange) {
    writer->setDelay(0ms);
    QSignalSpy written(writer.get(), &RecoveryWriter::written);
    writer->changed();
    ASSERT_TRUE(written.wait(kWaitMs));
    ASSERT_TRUE(QFileInfo::exists(writer->path()));

    writer->setDelay(200ms);
    writer->changed();
    // clean() comes while a change is still waiting out its 200 ms delay.
    writer->clean();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(writer->path()); }, kWaitMs));
    QTest::qWait(400);
    EXPECT_FALSE(QFileInfo::exists(writer->path()));
    // Past the delay, the dropped change never took a snapshot.
    EXPECT_EQ(snapshots, 1);
}

// The write in flight must not bring the file back after it was removed.
TEST_F(RecoveryWriterTest, CleanDuringAWriteLeavesNoFile) {
    writer->setDelay(0ms);
    growWork(500);
    QSignalSpy written(writer.get(), &RecoveryWriter::written);
    // Schedules clean() for just after the first snapshot, while that snapshot's write is still
    // running.
    onSnapshot = [&] { QTimer::singleShot(0, writer.get(), [&] { writer->clean(); }); };
    writer->changed();

    ASSERT_TRUE(written.wait(kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(writer->path()); }, kWaitMs));
    writer.reset();
    // Destroying the writer must leave the folder empty, with the lock gone as well.
    EXPECT_EQ(QDir(dir.file("recovery")).entryList(QDir::Files), QStringList{});
}

}  // namespace
