#include "core/formats/form_layout.h"

#include "core/formats/cp932.h"
#include "core/formats/delimited_fields.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

bool CFormLayout::readFile() {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.read(kMaxLayoutFileBytes + 1);
    return bytes.size() <= kMaxLayoutFileBytes && readBytes(bytes);
}

bool CFormLayout::readBytes(const QByteArray& bytes) {
    const QStringList fields = readDelimitedFields(cp932::decodeFile(bytes));
    for (qsizetype i = 0; i < fields.size(); i += 3) {
        if (i + 2 >= fields.size()) return false;
        const std::optional<int> left = delimitedInteger(fields[i + 1]);
        const std::optional<int> top = delimitedInteger(fields[i + 2]);
        if (fields[i].isEmpty() || !left || !top) return false;
        if (exists(fields[i]) == 0) entries_.push_back({fields[i], *left, *top});
    }
    return true;
}

bool CFormLayout::writeFile() const {
    QString text;
    for (const Entry& e : entries_)
        text += QStringLiteral("\"%1\",%2,%3\r\n").arg(e.name).arg(e.left).arg(e.top);
    const std::optional<QByteArray> bytes = cp932::encode(text);
    if (!bytes) return false;
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(*bytes);
    return file.commit();
}

int CFormLayout::exists(const QString& name) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
    return it == entries_.end() ? 0 : static_cast<int>(it - entries_.begin()) + 1;
}

void CFormLayout::update(const std::vector<const LayoutWindow*>& openWindows) {
    std::vector<Entry> fresh;
    for (const LayoutWindow* window : openWindows) {
        const QString name = window->layoutName();
        const bool known = std::any_of(fresh.begin(), fresh.end(), [&](const Entry& e) { return e.name == name; });
        if (!known) fresh.push_back({name, window->left(), window->top()});
        std::erase_if(entries_, [&](const Entry& e) { return e.name == name; });
    }
    fresh.insert(fresh.end(), entries_.begin(), entries_.end());
    entries_ = std::move(fresh);
}

void CFormLayout::layoutFormAll(const std::vector<LayoutWindow*>& openWindows, int screenWidth,
                                int screenHeight) const {
    for (LayoutWindow* window : openWindows) {
        const int at = exists(window->layoutName());
        if (at == 0) continue;
        const Entry& e = entries_[static_cast<std::size_t>(at - 1)];
        const bool onScreen = e.top > 0 && e.top < screenHeight - 100 && e.left > 0 && e.left < screenWidth - 100;
        if (onScreen) window->move(e.left, e.top);
    }
}
