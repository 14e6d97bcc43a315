#include "core/formats/package_container.h"
#include "core/formats/project_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// Opening any file gives a work or a reason; a package that opens unpacks
// into its folder only, one file of the entry's exact bytes for each entry
// that has bytes, and its pages name only plain entry names.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QTemporaryDir dir;
    if (!dir.isValid()) return 0;
    const QString path = dir.filePath(QStringLiteral("in.ovr"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    const auto project = readProjectFile(path);
    if (!project.ok()) {
        if (project.error().isEmpty()) __builtin_trap();
        return 0;
    }
    if (!project.value().isPackage()) return 0;
    for (const Page& page : project.value().data.pages)
        if (!isPlainEntryName(page.imagePath)) __builtin_trap();

    const QString out = dir.filePath(QStringLiteral("out"));
    if (!QDir().mkdir(out)) return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const auto& entries = project.value().entries;
    if (!extractPackageEntries(file, entries, out).ok()) __builtin_trap();
    qsizetype written = 0;
    for (const PackageEntry& entry : entries) {
        if (entry.length == 0) continue;
        QFile unpacked(QDir(out).filePath(entry.name));
        if (!unpacked.open(QIODevice::ReadOnly) || unpacked.readAll() != readPackageEntry(file, entry).value())
            __builtin_trap();
        ++written;
    }
    if (QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size() != written)
        __builtin_trap();
    return 0;
}
