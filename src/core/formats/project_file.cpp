#include "core/formats/project_file.h"

#include "core/formats/byte_reader.h"

#include <QFile>

namespace {

Outcome<QByteArray> readBareDataFile(QFile& file) {
    if (file.size() > kMaxDataEntryBytes) return Failure{QStringLiteral("the data file is too large")};
    file.seek(0);
    return file.readAll();
}

Outcome<QByteArray> readDataEntry(QFile& file, const std::vector<PackageEntry>& entries) {
    const PackageEntry* entry = findPackageEntry(entries, kDataEntryName);
    if (!entry || entry->length == 0) return Failure{QStringLiteral("the package holds no data entry")};
    if (entry->length > kMaxDataEntryBytes) return Failure{QStringLiteral("the data entry is too large")};
    return readPackageEntry(file, *entry);
}

}  // namespace

Outcome<ProjectFile> readProjectFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Failure{file.errorString()};

    const QByteArray start = file.read(4);
    ProjectFile project;
    const bool bare = ByteReader(start).u32() == kDataEntrySignatureV1;
    if (!bare) {
        auto index = readPackageIndex(file);
        if (!index.ok()) return Failure{index.error()};
        project.entries = std::move(index.value());
    }
    const auto bytes = bare ? readBareDataFile(file) : readDataEntry(file, project.entries);
    if (!bytes.ok()) return Failure{bytes.error()};
    auto data = decodeDataEntry(bytes.value());
    if (!data.ok()) return Failure{data.error()};
    // A package's pages name their image entries; opening puts them in the
    // working folder, so a page naming any other path is refused.
    for (const Page& page : data.value().pages)
        if (!bare && !isPlainEntryName(page.imagePath))
            return Failure{QStringLiteral("a page names an image outside the package: ") + page.imagePath};
    project.data = std::move(data.value());
    return project;
}
