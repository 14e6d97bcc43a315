#pragma once

#include <QString>

// The program folder is the executable's folder. Files the program writes
// there (the layout file, the exit backup) go to the per-user data folder
// instead when the program folder is not writable, as for an installed copy.
struct ProgramFolder {
    QString path;         // the executable's folder
    QString userDataPath; // per-user fallback folder

    // The running program's folders.
    static ProgramFolder current();

    // Where to write `name`: the program folder when writable, else the
    // per-user folder (created on demand).
    [[nodiscard]] QString fileForWriting(const QString& name) const;
    // Where to read `name`: the per-user copy when there is one, else the
    // program folder's.
    [[nodiscard]] QString fileForReading(const QString& name) const;
    // A file that ships beside the program (read only), e.g. "Tavrel.ini".
    [[nodiscard]] QString shippedFile(const QString& relative) const;
};
