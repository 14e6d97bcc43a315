#pragma once

#include <QStringList>

// One function per sub-command, each in its own file. `args` holds what
// follows the sub-command's name. The result is the process exit status.

// tavrel-cli pack WORK.json OUT.dat
int runPack(const QStringList& args);
// tavrel-cli dump IN.dat [--extract DIR]
int runDump(const QStringList& args);
// tavrel-cli effects [DIR]
int runEffects(const QStringList& args);
// tavrel-cli phases INPUT OUT.prop [--effects DIR] [--stage W H]
int runPhases(const QStringList& args);
// tavrel-cli export INPUT --name NAME --out DIR [--title TITLE] [--effects DIR] [--template DIR]
int runExport(const QStringList& args);
// tavrel-cli detect PAGE.jpg [--order rtl|ltr]
int runDetect(const QStringList& args);
// upload FOLDER [--protocol P] [--server HOST[:PORT]] [--user NAME] [--remote DIR] [--delete] ...
int runUpload(const QStringList& args);
