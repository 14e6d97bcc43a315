#include "core/ftp/sync_plan.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

const QString kPartSuffix = QStringLiteral(".part");

QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

QString nameOf(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString join(const QString& folder, const QString& name) {
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

bool isPartName(const QString& name) {
    return name.startsWith(QLatin1Char('.')) && name.endsWith(kPartSuffix) &&
           name.size() > kPartSuffix.size() + 1;
}

// Pictures and other files first, then the property files, then the page.
int uploadRank(const QString& path) {
    const QString name = nameOf(path);
    if (name == QStringLiteral("index.html")) return 2;
    if (name.endsWith(QStringLiteral(".prop")) || name.endsWith(QStringLiteral(".phases.json"))) return 1;
    return 0;
}

// The lookups of one plan: which remote folders exist and what they hold.
class RemoteView {
public:
    explicit RemoteView(const RemoteTree& remote) : remote_(remote) {
        for (const auto& [folder, listing] : remote.folders)
            for (const RemoteEntry& e : listing) byPath_.insert(join(folder, e.name), &e);
    }

    [[nodiscard]] bool rootExists() const {
        return remote_.root && remote_.root->kind == RemoteEntry::Kind::Folder;
    }
    // The entry at `path`; nothing when it, or a folder above it, is not there.
    [[nodiscard]] const RemoteEntry* entry(const QString& path) const {
        const QString parent = parentOf(path);
        if (parent.isEmpty() ? !rootExists() : !isFolder(parent)) return nullptr;
        return byPath_.value(path);
    }
    [[nodiscard]] bool isFolder(const QString& path) const {
        const RemoteEntry* e = entry(path);
        return e != nullptr && e->kind == RemoteEntry::Kind::Folder;
    }
    [[nodiscard]] bool listed(const QString& folder) const { return remote_.folders.count(folder) > 0; }
    [[nodiscard]] const RemoteTree& tree() const { return remote_; }

private:
    const RemoteTree& remote_;
    QHash<QString, const RemoteEntry*> byPath_;
};

// Where the remote copy of a local file stands.
void planFile(const LocalEntry& file, const RemoteView& remote, SyncPlan& plan) {
    const RemoteEntry* target = remote.entry(file.path);
    if (target != nullptr && target->kind == RemoteEntry::Kind::Folder) {
        plan.conflict = SyncConflict{file.path, true};
        return;
    }
    const bool older = target != nullptr && target->modified.isValid() && target->modified < file.modified;
    if (target != nullptr && target->kind == RemoteEntry::Kind::File && target->size == file.size && !older) {
        ++plan.unchanged;
        return;
    }
    SyncSend send{file.path, file.size, file.modified};
    send.targetExists = target != nullptr;
    const RemoteEntry* part = remote.entry(partPath(file.path));
    if (part != nullptr && part->kind == RemoteEntry::Kind::File) {
        send.partExists = true;
        // A part written before the file last changed belongs to an older version.
        const bool stale = part->modified.isValid() && part->modified < file.modified;
        if (part->size > 0 && part->size <= file.size && !stale) send.resumeFrom = part->size;
    }
    plan.sends.push_back(send);
}

void planDeletions(const std::vector<LocalEntry>& local, const RemoteView& remote, SyncPlan& plan) {
    QSet<QString> kept;
    for (const LocalEntry& e : local) kept.insert(e.path);
    for (const SyncSend& s : plan.sends) kept.insert(partPath(s.path));
    QStringList folders;
    QStringList protectedPaths;
    for (const auto& [folder, listing] : remote.tree().folders) {
        for (const RemoteEntry& e : listing) {
            const QString path = join(folder, e.name);
            if (kept.contains(path)) continue;
            if (e.name.startsWith(QLatin1Char('.')) && !isPartName(e.name))
                protectedPaths << path;
            else if (e.kind == RemoteEntry::Kind::Folder)
                folders << path;
            else
                plan.deleteFiles << path;
        }
    }
    // A folder that keeps a protected entry, or was never listed, stays.
    for (const QString& folder : folders) {
        const QString prefix = folder + QLatin1Char('/');
        const bool keeps = std::any_of(protectedPaths.begin(), protectedPaths.end(),
                                       [&prefix](const QString& p) { return p.startsWith(prefix); });
        if (!keeps && remote.listed(folder)) plan.removeFolders << folder;
    }
    std::stable_sort(plan.removeFolders.begin(), plan.removeFolders.end(),
                     [](const QString& a, const QString& b) {
                         return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/'));
                     });
}

}  // namespace

bool judgedByTime(const QString& path) {
    return uploadRank(path) > 0;
}

QString partName(const QString& fileName) {
    return QLatin1Char('.') + fileName + kPartSuffix;
}

QString partPath(const QString& path) {
    return join(parentOf(path), partName(nameOf(path)));
}

QStringList foldersToList(const std::vector<LocalEntry>& local, const RemoteTree& remote,
                          bool deleteRemoved) {
    const RemoteView view(remote);
    if (!view.rootExists()) return {};
    if (!view.listed(QString())) return {QString()};
    QStringList wanted;
    for (const LocalEntry& e : local)
        if (e.folder && view.isFolder(e.path) && !view.listed(e.path)) wanted << e.path;
    if (deleteRemoved) {
        QSet<QString> localPaths;
        for (const LocalEntry& e : local) localPaths.insert(e.path);
        for (const auto& [folder, listing] : remote.folders)
            for (const RemoteEntry& e : listing) {
                const QString path = join(folder, e.name);
                if (e.kind == RemoteEntry::Kind::Folder && !e.name.startsWith(QLatin1Char('.')) &&
                    !localPaths.contains(path) && !view.listed(path))
                    wanted << path;
            }
    }
    return wanted;
}

QStringList filesNeedingTimes(const std::vector<LocalEntry>& local, const RemoteTree& remote) {
    const RemoteView view(remote);
    QStringList paths;
    for (const LocalEntry& e : local) {
        if (e.folder || !judgedByTime(e.path)) continue;
        const RemoteEntry* target = view.entry(e.path);
        if (target != nullptr && target->kind == RemoteEntry::Kind::File && target->size == e.size &&
            !target->modified.isValid())
            paths << e.path;
    }
    return paths;
}

SyncPlan planSync(const std::vector<LocalEntry>& local, const RemoteTree& remote, bool deleteRemoved) {
    SyncPlan plan;
    const RemoteView view(remote);
    if (remote.root && remote.root->kind != RemoteEntry::Kind::Folder) {
        plan.conflict = SyncConflict{QString(), false};
        return plan;
    }
    if (!view.rootExists()) plan.makeFolders << QString();
    for (const LocalEntry& e : local) {
        if (e.folder) {
            const RemoteEntry* existing = view.entry(e.path);
            if (existing == nullptr)
                plan.makeFolders << e.path;
            else if (existing->kind != RemoteEntry::Kind::Folder)
                plan.conflict = SyncConflict{e.path, false};
        } else {
            planFile(e, view, plan);
        }
        if (plan.conflict) return plan;
    }
    std::stable_sort(plan.sends.begin(), plan.sends.end(), [](const SyncSend& a, const SyncSend& b) {
        return uploadRank(a.path) < uploadRank(b.path);
    });
    if (deleteRemoved) planDeletions(local, view, plan);
    return plan;
}
