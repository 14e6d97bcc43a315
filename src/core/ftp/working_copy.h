#pragma once

#include <QString>

#include <optional>

// Copies `folder` with everything in it into a fresh private folder in the
// system's temporary folder, under the folder's own name, and returns the
// copy's path. The copy is left in place for the caller. Folders reached
// through symbolic links and special files (pipes, sockets) are not copied.
// Nothing when the folder does not exist or the copy fails.
[[nodiscard]] std::optional<QString> makeWorkingCopy(const QString& folder);
