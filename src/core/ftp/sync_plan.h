#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

#include "core/ftp/local_tree.h"
#include "core/ftp/remote_listing.h"

// What the server holds of the published folder, as far as it was listed.
struct RemoteTree {
    // The published folder's own entry in its parent's listing; nothing
    // when it does not exist.
    std::optional<RemoteEntry> root;
    // Listings by folder path relative to the published folder ("" is the
    // folder itself).
    std::map<QString, RemoteListing> folders;
};

// One file to send.
struct SyncSend {
    QString path;  // relative
    qint64 size = 0;
    QDateTime modified;  // the local file's
    // Bytes of an earlier, interrupted upload under the temporary name that
    // can be kept (when its last bytes are found to match the file's).
    qint64 resumeFrom = 0;
    bool partExists = false;    // the temporary name is taken
    bool targetExists = false;  // a file of the name is replaced
};

// A remote entry of the wrong kind where the export needs a name.
struct SyncConflict {
    QString path;
    bool remoteIsFolder = false;  // a folder where a file goes; else a file where a folder goes
};

// The work that makes the remote folder equal the local one.
struct SyncPlan {
    QStringList makeFolders;      // parents first; "" is the published folder itself
    std::vector<SyncSend> sends;  // in upload order
    int unchanged = 0;            // files the server already has
    QStringList deleteFiles;
    QStringList removeFolders;  // deepest first
    std::optional<SyncConflict> conflict;
};

// The temporary name a file is uploaded under before it is renamed.
[[nodiscard]] QString partName(const QString& fileName);
// The temporary path, in the same folder, of the file at the relative `path`.
[[nodiscard]] QString partPath(const QString& path);

// The remote folders still to be listed before the plan can be made: the
// ones that exist and that the export fills (or, with `deleteRemoved`,
// empties). Empty once everything needed is listed.
[[nodiscard]] QStringList foldersToList(const std::vector<LocalEntry>& local, const RemoteTree& remote,
                                        bool deleteRemoved);

// Whether a file's time matters beside its size: the property files and
// pages, whose bytes change without their size changing.
[[nodiscard]] bool judgedByTime(const QString& path);

// The files judged by time that the server holds at the same size but whose
// listing told no exact time: their times are asked for one by one, and set
// in `remote`, before the plan is made.
[[nodiscard]] QStringList filesNeedingTimes(const std::vector<LocalEntry>& local, const RemoteTree& remote);

// The plan for `local` against `remote`. A file is sent when the server has
// none of its name, or one of another size, or one older than the local
// file (where the listing tells times exactly). Pictures and other files go
// first, then the property files, then "index.html", so a reader never
// meets a page that refers to files not there yet. With `deleteRemoved`,
// remote entries the export does not have are deleted, except hidden ones
// (such as a server's access rules) that are not our own temporary files.
[[nodiscard]] SyncPlan planSync(const std::vector<LocalEntry>& local, const RemoteTree& remote,
                                bool deleteRemoved);
