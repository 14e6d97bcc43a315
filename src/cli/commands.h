#pragma once

#include <QStringList>

// One function per sub-command, each in its own file. `args` holds what
// follows the sub-command's name. The result is the process exit status.

// upload FOLDER [--server HOST[:PORT]] --user NAME [--passive|--active]
int runUpload(const QStringList& args);
