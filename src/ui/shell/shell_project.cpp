#include "ui/shell/shell.h"

// The project package operations come with the package code; until then the
// commands report that nothing was opened or saved.
bool Shell::openProject(const QString&) { return false; }

bool Shell::saveProject(bool) { return false; }

void Shell::writeExitBackupAndLayout() { saveLayout(); }
