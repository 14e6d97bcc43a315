/*
 * Tests the search for recovery files left behind by editors that stopped without tidying up.
 * Holder runs a helper editor in a process of its own that claims a file in the folder, writes to
 * it and reports on stdout; killing it with SIGKILL leaves its file behind. findLeftRecoveries
 * offers only files that no running editor, this process included, still holds. Each entry it
 * returns carries a claim on its file, so while the entry lives a second search does not offer
 * that file. The tests also cover the order of the results, the removal of dead locks, discarding
 * a file and the folder's permissions.
 */
#include "core/session/left_recoveries.h"
#include "core/session/recovery_writer.h"
#include "recovery_samples.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace std::chrono_literals;

// Another editor in a process of its own (tests/core/session/recovery_holder.cpp).
class Holder {
public:
    explicit Holder(const QString& folder, const QStringList& options = {}) {
        // The helper's first line on stdout is the path of the file it claimed, read here into
        // path_.
        process_.start(QStringLiteral(RECOVERY_HOLDER), QStringList{folder} + options);
        process_.waitForStarted();
        pid_ = process_.processId();
        path_ = line();
    }
    ~Holder() { kill(); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    [[nodiscard]] const QString& path() const { return path_; }
    // The helper's editor folder sits beside its recovery file, named after the helper's process
    // id.
    [[nodiscard]] QString editorFolder() const {
        return QFileInfo(path_).path() + QStringLiteral("/editor-%1").arg(pid_);
    }
    [[nodiscard]] QString line() {
        // Waits at most 20 seconds for each chunk of output and returns an empty string on a
        // timeout, so a comparison with the expected text fails rather than hanging.
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(20000)) return {};
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
    // SIGKILL: the process has no chance to tidy up.
    void kill() {
        // Returns at once if the process has stopped, so the destructor can run after an explicit
        // kill().
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        // Waits until the process is gone, so a search made next finds its file no longer held.
        process_.waitForFinished();
    }

private:
    QProcess process_;
    qint64 pid_ = 0;
    QString path_;
};

QStringList paths(const std::vector<LeftRecovery>& left) {
    QStringList list;
    for (const LeftRecovery& one : left) list << one.claim.path();
    return list;
}

TEST(LeftRecoveries, AKilledEditorsFileIsOfferedAndALiveOnesIsNot) {
    TempDir dir;
    const QString folder = dir.file("recovery");
    Holder killed(folder);
    Holder live(folder);
    // Both helpers must report "written" before one is killed, or there would be no file to offer.
    ASSERT_EQ(killed.line(), "written");
    ASSERT_EQ(live.line(), "written");
    killed.kill();

    auto left = findLeftRecoveries(folder);
    ASSERT_EQ(paths(left), QStringList{killed.path()});
    ASSERT_TRUE(left[0].header.ok()) << left[0].header.error().toStdString();
    EXPECT_EQ(left[0].header.value().editorFolders, QStringList{killed.editorFolder()});
    EXPECT_TRUE(left[0].header.value().writtenAt.isValid());
    const auto read = readLeftRecovery(left[0]);
    ASSERT_TRUE(read.ok());
    // The helper writes the sample work for its own editor folder, so the fields must match that
    // sample exactly.
    EXPECT_EQ(fieldsOf(read.value().work), fieldsOf(sampleRecoveryWork(killed.editorFolder())));

    // An editor starting meanwhile does not offer what this one holds.
    EXPECT_TRUE(findLeftRecoveries(folder).empty());
    live.kill();
    // After the live editor is killed, only its file is new to the search; the first file is still
    // claimed by left.
    EXPECT_EQ(paths(findLeftRecoveries(folder)), QStringList{live.path()});
}

TEST(LeftRecoveries, AWriterInThisProcessKeepsItsFileUntilItEnds) {
    TempDir dir;
    const QString folder = dir.file("recovery");
    auto claim = RecoveryClaim::createIn(folder);
    ASSERT_TRUE(claim.ok());
    auto writer = std::make_unique<RecoveryWriter>(std::move(claim.value()), [] {
        return RecoverySnapshot{Work{}, {}};
    });
    // A zero delay makes changed() schedule the write at once; the test then waits on the written
    // signal.
    writer->setDelay(0ms);
    QSignalSpy written(writer.get(), &RecoveryWriter::written);
    writer->changed();
    ASSERT_TRUE(written.wait(20000));
    const QString path = writer->path();
    EXPECT_TRUE(findLeftRecoveries(folder).empty());

    // Gone without clean(), as when the editor stops without tidying up.
    writer.reset();
    EXPECT_EQ(paths(findLeftRecoveries(folder)), QStringList{path});
}

TEST(LeftRecoveries, NewestComeFirstUnreadableLastAndDeadLocksGo) {
    TempDir dir;
    const QString folder = dir.file("recovery");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QDateTime base(QDate(2026, 12, 1), QTime(9, 0));
    // Written by editors that are gone: no locks beside them.
    const struct {
        const char* name;
        int minutes;
        QStringList folders;
    } files[] = {
        {"b.tvr", 10, {"/w/editor-b", "/w/editor-a"}},
        {"c.tvr", 30, {"/w/editor-c"}},
        {"a.tvr", 20, {"/w/editor-a"}},
    };
    // Each file is dated from base by its minutes, so the newest first order is c (30), a (20),
    // then b (10).
    for (const auto& f : files)
        ASSERT_TRUE(writeRecoveryFile(dir.file(QStringLiteral("recovery/") + f.name), {Work{}, f.folders},
                                      base.addSecs(f.minutes * 60))
                        .ok());
    dir.write("recovery/broken.tvr", "TavrelRecovery and then nothing that fits");
    dir.write("recovery/notes.txt", "not a recovery file");
    {
        // The helper claims a file and its lock but writes nothing. Leaving this scope kills it,
        // so the lock it leaves belongs to a dead process.
        Holder neverWrote(folder, {QStringLiteral("--claim-only")});
        ASSERT_TRUE(QFileInfo::exists(neverWrote.path() + ".lock"));
    }

    auto left = findLeftRecoveries(folder);
    QStringList names;
    for (const QString& path : paths(left)) names << QFileInfo(path).fileName();
    EXPECT_EQ(names, QStringList({"c.tvr", "a.tvr", "b.tvr", "broken.tvr"}));
    EXPECT_FALSE(left.back().header.ok());
    // The folders come in file order without repeats: c gives editor-c, a gives editor-a, and b
    // adds only editor-b, because editor-a is already listed.
    EXPECT_EQ(foldersNeeded(left), QStringList({"/w/editor-c", "/w/editor-a", "/w/editor-b"}));

    ASSERT_TRUE(discardLeftRecovery(left[0]).ok());
    EXPECT_FALSE(QFileInfo::exists(left[0].claim.path()));
    // Dropping the entries releases their claims. The listing after it shows the remaining files
    // without a lock beside any of them, and nothing left by the helper that never wrote.
    left.clear();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              QStringList({"a.tvr", "b.tvr", "broken.tvr", "notes.txt"}));
}

TEST(LeftRecoveries, ANewClaimMakesItsFolderPrivate) {
    TempDir dir;
    const QString folder = dir.file("data/recovery");
    const auto claim = RecoveryClaim::createIn(folder);
    ASSERT_TRUE(claim.ok());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    // The claim creates the missing folder with owner-only permissions, 0700.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(QFileInfo(claim.value().path()).path(), folder);
    EXPECT_TRUE(claim.value().path().endsWith(kRecoveryFileSuffix));
    // A file claimed by this process is never offered back to it.
    EXPECT_TRUE(findLeftRecoveries(folder).empty());
}

}  // namespace
