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

    // Where the program keeps its own file `name`, to write it and to read
    // it back: the program folder when writable, else the per-user folder
    // (created on demand). One place for both, so a copy left in the other
    // folder never stands in for the file last written.
    [[nodiscard]] QString fileForWriting(const QString& name) const;
    // A file that ships beside the program (read only), e.g. "Tavrel.ini".
    [[nodiscard]] QString shippedFile(const QString& relative) const;
};
