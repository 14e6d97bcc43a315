#pragma once

#include "core/formats/outcome.h"

#include <QString>

// The system's folder for temporary files, or empty when there is none.
[[nodiscard]] QString systemTempFolder();

// The private working folder "<temp>/_Ovrint-<uid>/" (with a trailing
// separator), which holds one folder for each running editor. It is created
// with mode 0700 and lives across runs. A folder of that name that is a symbolic
// link, is not a folder, or belongs to another user is refused with a
// message, since anyone who controls it controls what we read and write.
// `tempRoot` empty means systemTempFolder().
[[nodiscard]] Outcome<QString> prepareWorkingFolder(const QString& tempRoot = QString());
