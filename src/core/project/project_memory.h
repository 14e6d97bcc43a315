#pragma once

#include "core/formats/outcome.h"
#include "core/project/editor_folder.h"
#include "core/project/package_lock.h"

#include <QString>

#include <memory>

// What one editor's saves and opens keep for the rest of its run: its own
// folder, the lock on the package that is its project, and the folder last
// used for open or save.
class ProjectMemory {
public:
    // `folder`: the editor's folder made at start; null = made on first need.
    explicit ProjectMemory(std::shared_ptr<EditorFolder> folder = nullptr);

    // The editor's folder, made inside `tempRoot` (empty = the system's
    // temporary folder) when there is none yet.
    [[nodiscard]] Outcome<std::shared_ptr<EditorFolder>> folder(const QString& tempRoot);

    PackageLock packageLock;
    QString lastFolder;

private:
    std::shared_ptr<EditorFolder> folder_;
};
