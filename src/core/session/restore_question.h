#pragma once

#include "core/prompter.h"
#include "core/session/left_recoveries.h"

#include <optional>
#include <vector>

// A session brought back at start. Its claim goes to the RecoveryWriter, so
// the session goes on in the same file and the file stays until the first
// write replaces it.
struct RestoredSession {
    RecoverySnapshot snapshot;
    RecoveryClaim claim;
};

// Asks about each left-over session, newest first, naming the time it was
// written. Yes restores it and asks no more (the others stay for the next
// start); No removes its file. A file that cannot be read is named with the
// reason and removed only when the author says so. Any other answer leaves
// the file for the next start.
[[nodiscard]] std::optional<RestoredSession> askToRestore(Prompter& prompter, std::vector<LeftRecovery> left);
