#pragma once

#include "core/formats/data_entry.h"
#include "core/formats/outcome.h"
#include "core/formats/package_container.h"

#include <QString>

#include <vector>

// What opening reads from a file, before anything is unpacked.
struct ProjectFile {
    WorkData data;
    // The package's entries; empty for a bare version-1 data file, whose
    // pages name their images by full path.
    std::vector<PackageEntry> entries;

    [[nodiscard]] bool isPackage() const { return !entries.empty(); }
};

// A data entry larger than this is not a work this program wrote.
inline constexpr qint64 kMaxDataEntryBytes = qint64(256) << 20;

// Reads a project package (header, length table and its version-1 or
// version-2 data entry, whose pages must name their images by plain entry
// names) or a bare version-1 data file. Everything is checked here, so a
// caller that unpacks afterwards meets no bad name or length.
[[nodiscard]] Outcome<ProjectFile> readProjectFile(const QString& path);

// Whether the file at `path` is one this program writes over when saving: a
// package whose header and length table hold, or a bare version-1 data file.
[[nodiscard]] bool isProjectFile(const QString& path);
