#pragma once

#include "core/formats/outcome.h"
#include "core/project/program_folder.h"

#include <QLockFile>
#include <QString>

#include <memory>
#include <optional>

// The ending of a recovery file's name; its lock is "<file>.lock".
inline constexpr QLatin1StringView kRecoveryFileSuffix(".tvr");

// The folder of every editor's recovery file, in the per-user data folder.
[[nodiscard]] QString recoveryFolder(const ProgramFolder& program);

// A recovery file this editor holds: its path, and the lock beside it that
// tells other editors that this one still runs. The lock is released when
// the claim goes; the file stays, for a later start to offer.
class RecoveryClaim {
public:
    // A file of a new name in `folder`, which is made private when missing.
    [[nodiscard]] static Outcome<RecoveryClaim> createIn(const QString& folder);
    // The file of an editor that no longer runs; nothing while one runs.
    [[nodiscard]] static std::optional<RecoveryClaim> takeOver(const QString& file);

    [[nodiscard]] const QString& path() const { return path_; }

private:
    RecoveryClaim(QString path, std::unique_ptr<QLockFile> lock)
        : path_(std::move(path)), lock_(std::move(lock)) {}

    QString path_;
    std::unique_ptr<QLockFile> lock_;
};
