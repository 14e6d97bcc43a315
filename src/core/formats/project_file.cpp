#include "core/formats/project_file.h"

#include "core/formats/byte_reader.h"

#include <QFile>

namespace {

// A bare version-1 data file starts with the version-1 signature; anything
// else is read as a package.
bool isBareDataFile(QFile& file) {
    return file.seek(0) && ByteReader(file.read(4)).u32() == kDataEntrySignatureV1;
}

Outcome<QByteArray> readBareDataFile(QFile& file) {
    if (file.size() > kMaxDataEntryBytes) return Failure{QStringLiteral("データファイルが大きすぎます。")};
    file.seek(0);
    return file.readAll();
}

Outcome<QByteArray> readDataEntry(QFile& file, const std::vector<PackageEntry>& entries) {
    const PackageEntry* entry = findPackageEntry(entries, kDataEntryName);
    if (!entry || entry->length == 0)
        return Failure{QStringLiteral("パッケージに作品データ（%1）がありません。").arg(kDataEntryName)};
    if (entry->length > kMaxDataEntryBytes) return Failure{QStringLiteral("作品データが大きすぎます。")};
    return readPackageEntry(file, *entry);
}

}  // namespace

Outcome<ProjectFile> readProjectFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{QStringLiteral("ファイルを開けません（%1）。").arg(file.errorString())};

    ProjectFile project;
    const bool bare = isBareDataFile(file);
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
            return Failure{QStringLiteral("ページの画像がパッケージの外を指しています: ") + page.imagePath};
    project.data = std::move(data.value());
    return project;
}

bool isProjectFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return isBareDataFile(file) || readPackageIndex(file).ok();
}
