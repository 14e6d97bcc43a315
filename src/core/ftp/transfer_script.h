#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The transfer script: the upload of a folder as text commands, run one by
// one against the FTP client.
//   mkdir NAME        create the remote folder NAME in the current one
//   cd NAME           make it current ("cd .." goes back up)
//   put LOCAL REMOTE  upload the local file LOCAL as REMOTE
// An argument holding a blank or a quotation mark is written in quotation
// marks, a quotation mark inside doubled; plain arguments stand bare.

// The script for `folder` and everything below it: its own mkdir and cd,
// each subfolder's script, a put for each file, and the closing "cd ..".
// Entries are taken in name order; hidden entries are left out, and so are
// folders reached through a symbolic link. Empty when `folder` is no folder.
[[nodiscard]] QStringList buildTransferScript(const QString& folder);

[[nodiscard]] QString quoteScriptArgument(const QString& text);

// A parsed script command.
struct ScriptCommand {
    enum class Kind { MakeDir, ChangeDir, Put, Unknown };
    Kind kind = Kind::Unknown;
    QString name;          // mkdir, cd: the folder; put: the local path
    QString remoteName;    // put only
    bool complete = true;  // false for a put without its second argument
};

[[nodiscard]] ScriptCommand parseScriptCommand(const QString& line);
