#include "core/phases/image_names.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

#include "core/formats/cp932.h"

namespace {

// "%", "#" and "?" change what a URL says, "\" is a separator to URLs and
// to Windows, and no Windows file system takes the others, so a folder
// holding them could not be uploaded to every server.
constexpr QStringView kUnsafeCharacters = u"%#?\\<>:\"|*";

// Whether `name` can go into the viewer folder as it is. The property file
// is CP932 text of one entry a line: a control character would start lines
// of its own, and a name CP932 cannot hold, or reads back as another,
// would point at no file. URL parsers and file dialogs drop blanks at
// either end, Windows a final ".", and servers hide or refuse a leading ".".
bool keepsItsName(const QString& name) {
    if (name.isEmpty() || name.startsWith(u'.') || name.endsWith(u'.') || name.front().isSpace() ||
        name.back().isSpace())
        return false;
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control || kUnsafeCharacters.contains(c)) return false;
    const std::optional<QByteArray> bytes = cp932::encode(name);
    return bytes && cp932::decode(*bytes) == name;
}

// The position of the extension's dot; none for a name without one.
qsizetype extensionDot(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? dot : name.size();
}

// A safe name for page `index`'s image, keeping an extension of plain
// letters and digits so servers still tell the picture's type.
QString madeUpName(std::size_t index, const QString& name) {
    const QString extension = name.mid(extensionDot(name) + 1);
    const bool plain = !extension.isEmpty() && std::all_of(extension.cbegin(), extension.cend(), [](QChar c) {
        return c.unicode() < 128 && c.isLetterOrNumber();
    });
    const QString base = QStringLiteral("page_") + QString::number(index + 1);
    return plain ? base + u'.' + extension : base;
}

// `name`, or with "_2", "_3", ... before its extension, whichever is not
// taken yet. Letter case does not tell names apart: servers and author
// machines that fold it would hold one file for two.
QString unusedName(const QString& name, QSet<QString>& taken) {
    const qsizetype dot = extensionDot(name);
    QString candidate = name;
    for (int n = 2; taken.contains(candidate.toCaseFolded()); ++n)
        candidate = name.left(dot) + u'_' + QString::number(n) + name.mid(dot);
    taken.insert(candidate.toCaseFolded());
    return candidate;
}

}  // namespace

std::vector<QString> viewerImageNames(std::span<const QString> imagePaths) {
    std::vector<QString> names;
    names.reserve(imagePaths.size());
    QHash<QString, QString> nameOfFile;
    QSet<QString> taken;
    for (std::size_t j = 0; j < imagePaths.size(); ++j) {
        const QFileInfo info(imagePaths[j]);
        if (imagePaths[j].isEmpty() || !info.isFile()) {
            names.emplace_back();
            continue;
        }
        const QString file = info.canonicalFilePath();
        if (const auto known = nameOfFile.constFind(file); known != nameOfFile.cend()) {
            names.push_back(*known);
            continue;
        }
        const QString own = info.fileName();
        const QString name = unusedName(keepsItsName(own) ? own : madeUpName(j, own), taken);
        nameOfFile.insert(file, name);
        names.push_back(name);
    }
    return names;
}
