#pragma once

#include <QFile>
#include <QString>

// Looks up keys of a property file ("key=value" lines, CP932). One file stays
// open between lookups, so keys asked for in the order they were written are
// found in a single pass over the file.
class PropertyReader {
public:
    // The text after the first "=" of the first line, from the current
    // position on, that begins with `key` and holds a "="; a search that did
    // not start at the beginning goes round once more from the top. With
    // `rewind` the search starts at the top of a freshly opened file, and the
    // file is closed afterwards. A missing file or key gives empty text.
    [[nodiscard]] QString readPropertyValue(const QString& path, const QString& key, bool rewind);

    [[nodiscard]] bool isOpen() const { return file_.isOpen(); }
    void close() { file_.close(); }

private:
    // Searches from the current position to the end of the file.
    [[nodiscard]] bool searchToEnd(const QByteArray& key, QString& value);

    QFile file_;
};
