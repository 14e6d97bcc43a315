#pragma once

#include "core/formats/outcome.h"
#include "core/session/recovery_claim.h"
#include "core/session/recovery_file.h"

#include <QString>
#include <QStringList>

#include <vector>

// The recovery file of an editor that no longer runs. Its claim is held for
// as long as this lives, so an editor starting meanwhile does not offer it
// as well.
struct LeftRecovery {
    RecoveryClaim claim;
    Outcome<RecoveryHeader> header;  // or why the file cannot be read
};

// The left-over recovery files in `folder`, newest first, unreadable ones
// last. Locks of dead editors that never wrote a file are removed on the way.
[[nodiscard]] std::vector<LeftRecovery> findLeftRecoveries(const QString& folder);

// Every editor folder the left-over sessions' images are in: the folders
// that must not be removed as stale while the sessions may be restored.
[[nodiscard]] QStringList foldersNeeded(const std::vector<LeftRecovery>& left);

// The session a left-over file holds.
[[nodiscard]] Outcome<RecoverySnapshot> readLeftRecovery(const LeftRecovery& left);

// Removes a left-over file; its lock goes when the claim does.
[[nodiscard]] Status discardLeftRecovery(const LeftRecovery& left);
