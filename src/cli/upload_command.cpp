#include "cli/cli_output.h"
#include "cli/commands.h"
#include "core/formats/ini_file.h"
#include "core/ftp/ftp_settings.h"
#include "core/ftp/transfer_run.h"
#include "core/project/folder_settings.h"
#include "core/project/program_folder.h"

#include <QDir>
#include <QFileInfo>

#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <string>

namespace {

const char* const kUploadUsage =
    "usage: tavrel-cli upload FOLDER [--server HOST[:PORT]] --user NAME [--passive|--active]\n"
    "Without --server, the server named in Tavrel.ini ([FTP] server) is used.\n"
    "The password comes from TAVREL_FTP_PASSWORD or, when that is not set, from standard input.";

struct UploadOptions {
    QString folder;
    QString server;
    QString user;
    std::optional<bool> passive;
};

// Nothing (after printing why) when the arguments are not usable.
std::optional<UploadOptions> parseUploadArgs(const QStringList& args) {
    UploadOptions o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (a == QStringLiteral("--server") && hasValue) {
            o.server = args.at(++i);
        } else if (a == QStringLiteral("--user") && hasValue) {
            o.user = args.at(++i);
        } else if (a == QStringLiteral("--passive") || a == QStringLiteral("--active")) {
            o.passive = a == QStringLiteral("--passive");
        } else if (a.startsWith(QStringLiteral("--pass"))) {
            cliFail(
                QStringLiteral("a password is never taken from the command line: "
                               "set TAVREL_FTP_PASSWORD or give it on standard input"));
            return std::nullopt;
        } else if (!a.startsWith(QStringLiteral("--")) && o.folder.isEmpty()) {
            o.folder = a;
        } else {
            cliFail(QStringLiteral("unexpected argument '%1'\n%2").arg(a, QString::fromUtf8(kUploadUsage)));
            return std::nullopt;
        }
    }
    if (o.folder.isEmpty() || o.user.isEmpty()) {
        cliFail(QString::fromUtf8(kUploadUsage));
        return std::nullopt;
    }
    return o;
}

// The password from the environment, else one line of standard input,
// read without echo when a person types it.
QString readPassword() {
    if (qEnvironmentVariableIsSet("TAVREL_FTP_PASSWORD")) return qEnvironmentVariable("TAVREL_FTP_PASSWORD");
    termios saved{};
    const bool typed = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (typed) {
        std::fputs("Password: ", stderr);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (typed) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fputs("\n", stderr);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return QString::fromStdString(line);
}

}  // namespace

int runUpload(const QStringList& args) {
    const std::optional<UploadOptions> options = parseUploadArgs(args);
    if (!options) return 2;
    if (!QFileInfo(options->folder).isDir())
        return cliFail(QStringLiteral("no such folder: %1").arg(options->folder));
    CINIFile settingsFile;
    settingsFile.iniFileName = fileInFolder(ProgramFolder::current().path, QStringLiteral("Tavrel.ini"));
    FtpSettings settings = readFtpSettings(settingsFile);
    if (!options->server.isEmpty()) settings.server = options->server;
    if (settings.server.isEmpty())
        return cliFail(QStringLiteral("no server: give --server HOST[:PORT] or name one in Tavrel.ini"));
    if (options->passive) settings.passive = *options->passive;

    TransferJob job{settings.server, QDir::cleanPath(QFileInfo(options->folder).absoluteFilePath()),
                    options->user, readPassword(), true};
    TransferRun run(settings, job, [](const QString& line) {
        cliPrint(line + QLatin1Char('\n'));
        std::fflush(stdout);
    });
    if (run.start())
        while (!run.step(1000)) {
        }
    // Unlike the window's, the command line's working copy has no later use.
    if (!run.sendFolder().isEmpty()) QDir(QFileInfo(run.sendFolder()).path()).removeRecursively();
    return run.completed() ? 0 : 1;
}
