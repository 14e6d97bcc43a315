/*
 * Turns a local folder tree into the mkdir, cd and put lines of the transfer script, and reads
 * such lines back into ScriptCommand values. buildTransferScript walks the tree depth first
 * through addFolder and quotes every name with quoteScriptArgument. parseScriptCommand undoes that
 * quoting through takeArgument and singleArgument, so a name written by one comes back unchanged
 * from the other. Each folder's lines open with a cd into it and close with "cd ..", so after each
 * folder the remote current folder is back where it was.
 */
#include "core/ftp/transfer_script.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QChar kQuote = QLatin1Char('"');

void addFolder(const QString& path, QStringList& script) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    // A path that is not a folder adds no lines at all, which is how buildTransferScript comes to
    // return an empty list.
    if (!info.isDir() || name == QStringLiteral(".") || name == QStringLiteral("..")) return;
    script << QStringLiteral("mkdir ") + quoteScriptArgument(name)
           << QStringLiteral("cd ") + quoteScriptArgument(name);
    const QDir dir(path);
    // Subfolder names are collected before descending into any of them.
    const QStringList folders =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QString& folder : folders) addFolder(dir.filePath(folder), script);
    for (const QString& file : dir.entryList(QDir::Files, QDir::Name))
        script << QStringLiteral("put ") + quoteScriptArgument(dir.filePath(file)) + QLatin1Char(' ') +
                      quoteScriptArgument(file);
    script << QStringLiteral("cd ..");
}

// Reads one argument from `text` at `pos`, quoted or bare, and moves `pos`
// past it and the blanks after it.
QString takeArgument(const QString& text, qsizetype& pos) {
    QString value;
    // Precondition: pos lies inside text. If the text ends before a closing quotation mark, the
    // argument ends there.
    if (text.at(pos) == kQuote) {
        ++pos;
        while (pos < text.size()) {
            if (text.at(pos) == kQuote) {
                // For "a""b" c, the doubled mark adds one quotation mark between a and b, the
                // single mark after b closes the argument, and pos stops at c.
                if (pos + 1 < text.size() && text.at(pos + 1) == kQuote) {
                    value += kQuote;
                    pos += 2;
                    continue;
                }
                ++pos;
                break;
            }
            value += text.at(pos++);
        }
    } else {
        while (pos < text.size() && text.at(pos) != QLatin1Char(' ')) value += text.at(pos++);
    }
    while (pos < text.size() && text.at(pos) == QLatin1Char(' ')) ++pos;
    return value;
}

// A single argument: quoted, or the whole rest as it stands.
QString singleArgument(const QString& rest) {
    // Anything after the closing quotation mark is dropped.
    if (!rest.startsWith(kQuote)) return rest;
    qsizetype pos = 0;
    return takeArgument(rest, pos);
}

}  // namespace

QStringList buildTransferScript(const QString& folder) {
    QStringList script;
    addFolder(folder, script);
    return script;
}

QString quoteScriptArgument(const QString& text) {
    // Empty text is quoted as well, giving "", so an empty argument still takes its place on the
    // line.
    const bool bare = !text.isEmpty() && !text.contains(kQuote) &&
                      std::none_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
    if (bare) return text;
    QString quoted = text;
    // For a"b the result is "a""b", which takeArgument reads back as a"b.
    quoted.replace(kQuote, QStringLiteral("\"\""));
    return kQuote + quoted + kQuote;
}

ScriptCommand parseScriptCommand(const QString& line) {
    ScriptCommand command;
    if (line.startsWith(QStringLiteral("mkdir"))) {
        command.kind = ScriptCommand::Kind::MakeDir;
        // Matching is by prefix and the rest is trimmed, so "mkdir  x" and "mkdir x" give the same
        // name.
        command.name = singleArgument(line.mid(5).trimmed());
    } else if (line.startsWith(QStringLiteral("cd"))) {
        command.kind = ScriptCommand::Kind::ChangeDir;
        command.name = singleArgument(line.mid(2).trimmed());
    } else if (line.startsWith(QStringLiteral("put"))) {
        command.kind = ScriptCommand::Kind::Put;
        const QString rest = line.mid(3).trimmed();
        if (rest.startsWith(kQuote)) {
            qsizetype pos = 0;
            command.name = takeArgument(rest, pos);
            // A quoted local path with nothing after it leaves the put incomplete and remoteName
            // empty.
            command.complete = pos < rest.size();
            if (command.complete) command.remoteName = takeArgument(rest, pos);
        } else {
            // A bare local path ends at the first blank.
            const qsizetype blank = rest.indexOf(QLatin1Char(' '));
            command.complete = blank >= 0;
            // With no blank, blank is -1, and left(-1) returns the whole rest as the local path.
            command.name = rest.left(blank);
            if (command.complete) command.remoteName = singleArgument(rest.mid(blank + 1));
        }
    }
    return command;
}
