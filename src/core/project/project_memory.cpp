/*
 * Hands out the editor's folder, making it inside the temporary root only when none exists yet and
 * reusing it afterwards.
 */
#include "core/project/project_memory.h"

ProjectMemory::ProjectMemory(std::shared_ptr<EditorFolder> folder) : folder_(std::move(folder)) {}

Outcome<std::shared_ptr<EditorFolder>> ProjectMemory::folder(const QString& tempRoot) {
    if (folder_) return folder_;
    auto made = EditorFolder::create(tempRoot);
    // A failed creation stores nothing, so the next call tries again.
    if (made.ok()) folder_ = made.value();
    return made;
}
