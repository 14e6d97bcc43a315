/*
 * Packs files into a package through a ReplacingFile that is committed only after writePackage
 * succeeds, and unpacks by reading the package's index before extracting its entries.
 */
#include "core/project/package_files.h"

#include "core/formats/package_container.h"
#include "core/formats/replacing_file.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

Status packFiles(const QString& package, const QStringList& sources) {
    if (sources.isEmpty()) return Failure{QStringLiteral("データが存在しません。")};
    // Entry 0 keeps its own file name and is not checked here. The page images are all checked
    // before the output is opened, so a missing one means nothing is written.
    std::vector<PackageSource> entries{{QFileInfo(sources.first()).fileName(), sources.first()}};
    for (qsizetype i = 1; i < sources.size(); ++i) {
        if (!QFileInfo(sources[i]).isFile())
            return Failure{
                QStringLiteral("%1 ﾍﾟｰｼﾞの画像ファイルが存在しないため、保存しませんでした。\r\r%2")
                    .arg(i)
                    .arg(sources[i])};
        // A page's entry name comes from its position in sources, so sources[1] becomes the entry
        // of page 1.
        entries.push_back({pageImageEntryName(static_cast<int>(i)), sources[i]});
    }

    ReplacingFile out(package);
    if (!out.open())
        return Failure{QStringLiteral("保存できませんでした。\r\r%1\r%2").arg(out.errorString(), package)};
    if (Status s = writePackage(out.device(), entries); !s.ok())
        return Failure{QStringLiteral("保存できませんでした。\r\r%1").arg(s.error())};
    if (!out.commit())
        return Failure{QStringLiteral("保存できませんでした。\r\r%1\r%2").arg(out.errorString(), package)};
    return succeeded();
}

Status unpackFiles(const QString& package, const QString& destination) {
    if (!QFileInfo(destination).isDir())
        return Failure{QStringLiteral("展開先のフォルダがありません。\r\r") + destination};
    QFile in(package);
    if (!in.open(QIODevice::ReadOnly))
        return Failure{QStringLiteral("ファイルを開けません（%1）。").arg(in.errorString())};
    const auto index = readPackageIndex(in);
    // A bad index ends the unpack before anything is extracted into destination.
    if (!index.ok()) return Failure{index.error()};
    return extractPackageEntries(in, index.value(), destination);
}
