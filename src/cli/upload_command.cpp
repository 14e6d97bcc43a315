/*
 * Publishes a local folder to a server over FTP, FTPS or SFTP. Settings start from Tavrel.ini in
 * the program folder, and parseUploadArgs lays the command-line options over them. Secrets come
 * from environment variables or a prompt without echo, never from arguments. A TransferRun does
 * the transfer; runUpload runs it at most three times: once, again after remembering an unknown
 * host key when allowed, and again with a password after SFTP keys are refused. Usage problems
 * exit 2; transfer failures go through cliFail.
 */
#include "cli/cli_output.h"
#include "cli/commands.h"
#include "core/formats/ini_file.h"
#include "core/ftp/ftp_settings.h"
#include "core/ftp/publish_settings.h"
#include "core/ftp/remote_path.h"
#include "core/ftp/ssh_login.h"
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
    "usage: tavrel-cli upload FOLDER [--protocol ftp|ftps|sftp] [--server HOST[:PORT]] [--user NAME]\n"
    "                         [--remote DIR] [--delete] [--passive|--active] [--key FILE]\n"
    "                         [--accept-new-host-key]\n"
    "Publishes FOLDER into DIR/FOLDER-NAME on the server: only new and changed files are sent,\n"
    "an interrupted upload is resumed, and with --delete remote files the folder no longer has\n"
    "are deleted. Values not given come from Tavrel.ini ([FTP] server, PORT, PROTOCOL, USER,\n"
    "REMOTE_FOLDER, PASSIVE, DELETE_REMOVED, KEY_FILE).\n"
    "FTP and FTPS (explicit TLS, required) take the password from TAVREL_FTP_PASSWORD or, when\n"
    "that is not set, from standard input. SFTP logs in with --key FILE, the agent or the usual\n"
    "key files (an encrypted key's passphrase from TAVREL_SSH_PASSPHRASE or standard input); a\n"
    "password is read only when the server refuses the keys. An unknown SFTP host key is refused\n"
    "unless --accept-new-host-key accepts it and adds it to ~/.ssh/known_hosts.";

// Options of this command alone, kept apart from the stored publish settings.
struct UploadOptions {
    QString folder;
    bool acceptNewHostKey = false;
};

// On a parse failure `s` is left unchanged; host and port are set together.
bool takeServer(const QString& text, PublishSettings& s) {
    const std::optional<ServerAddress> address = parseServerAddress(text);
    if (!address) return false;
    s.host = address->host;
    s.port = address->port;
    return true;
}

// Applies the arguments over `s`; false (after printing why) when they are
// not usable.
bool parseUploadArgs(const QStringList& args, UploadOptions& o, PublishSettings& s) {
    // An option with a value consumes the next word; such an option given as the last word has no
    // value and, starting with "--", ends as unexpected.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (a == QStringLiteral("--protocol") && hasValue) {
            const std::optional<RemoteProtocol> protocol = protocolNamed(args.at(++i));
            ok = protocol.has_value();
            if (ok) s.protocol = *protocol;
        } else if (a == QStringLiteral("--server") && hasValue) {
            ok = takeServer(args.at(++i), s);
        } else if (a == QStringLiteral("--user") && hasValue) {
            s.userName = args.at(++i);
        } else if (a == QStringLiteral("--remote") && hasValue) {
            s.remoteFolder = args.at(++i);
        } else if (a == QStringLiteral("--key") && hasValue) {
            s.keyFile = args.at(++i);
        } else if (a == QStringLiteral("--delete")) {
            s.deleteRemoved = true;
        } else if (a == QStringLiteral("--passive") || a == QStringLiteral("--active")) {
            s.passive = a == QStringLiteral("--passive");
        } else if (a == QStringLiteral("--accept-new-host-key")) {
            o.acceptNewHostKey = true;
        } else if (a.startsWith(QStringLiteral("--pass"))) {
            cliFail(
                QStringLiteral("a password is never taken from the command line: "
                               "set TAVREL_FTP_PASSWORD or give it on standard input"));
            return false;
        } else if (!a.startsWith(QStringLiteral("--")) && o.folder.isEmpty()) {
            o.folder = a;
        } else {
            ok = false;
        }
        if (!ok) {
            cliFail(QStringLiteral("unexpected argument '%1'\n%2").arg(a, QString::fromUtf8(kUploadUsage)));
            return false;
        }
    }
    // The user name may come from Tavrel.ini or --user; with neither, the usage text is printed.
    if (o.folder.isEmpty() || s.userName.isEmpty()) {
        cliFail(QString::fromUtf8(kUploadUsage));
        return false;
    }
    if (s.host.isEmpty()) {
        cliFail(QStringLiteral("no server: give --server HOST[:PORT] or name one in Tavrel.ini"));
        return false;
    }
    return true;
}

// One line of standard input, read without echo when a person types it.
QString readSecretLine(const char* prompt) {
    // Echo is turned off only when stdin is a terminal whose attributes can be read; piped input
    // gets no prompt and is read as is.
    termios saved{};
    const bool typed = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (typed) {
        std::fputs(prompt, stderr);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (typed) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        // Stands in for the newline the user typed but which was not echoed.
        std::fputs("\n", stderr);
    }
    // A line ending in CRLF gives the same secret as one ending in LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return QString::fromStdString(line);
}

// A secret from the environment variable `name`, else from standard input;
// nothing (after saying why) for an empty one.
std::optional<QString> readSecret(const char* name, const char* prompt, const char* what) {
    // A set variable is returned even when empty; only a secret read from standard input is
    // checked for emptiness.
    if (qEnvironmentVariableIsSet(name)) return qEnvironmentVariable(name);
    const QString secret = readSecretLine(prompt);
    if (secret.isEmpty()) {
        cliFail(QStringLiteral("no %1: give it on standard input or in %2")
                    .arg(QString::fromLatin1(what), QString::fromLatin1(name)));
        return std::nullopt;
    }
    return secret;
}

std::optional<QString> readPassword() {
    return readSecret("TAVREL_FTP_PASSWORD", "Password: ", "password");
}

// The SFTP key's passphrase when it needs one; false (after saying why)
// when the key cannot be used.
bool prepareKey(PublishTarget& target) {
    // The passphrase is asked for only when sshKeyFile names a key and keyNeedsPassphrase reports
    // it needs one.
    const QString keyFile = sshKeyFile(target);
    if (!keyFile.isEmpty() && keyNeedsPassphrase(keyFile)) {
        const std::optional<QString> passphrase =
            readSecret("TAVREL_SSH_PASSPHRASE", "Passphrase: ", "passphrase");
        if (!passphrase) return false;
        target.keyPassphrase = *passphrase;
    }
    // Runs after the passphrase is stored in `target`, so the check sees it.
    const QString problem = sshKeyProblem(target);
    if (problem.isEmpty()) return true;
    cliFail(problem);
    return false;
}

// Runs the upload to its end, its log on standard output.
const TransferFailure& runOnce(const FtpSettings& settings, const TransferJob& job,
                               std::unique_ptr<TransferRun>& run) {
    // Each call replaces `run`; the caller holds it so the returned failure reference and
    // hostKeyCheck can be read after the run ends.
    run = std::make_unique<TransferRun>(settings, job, [](const QString& line) {
        cliPrint(line + QLatin1Char('\n'));
        std::fflush(stdout);
    });
    // step(1000) repeats until it returns true; when start fails the loop is skipped and failure()
    // reports why.
    if (run->start())
        while (!run->step(1000)) {
        }
    return run->failure();
}

}  // namespace

int runUpload(const QStringList& args) {
    // --help anywhere among the arguments wins over everything else.
    if (args.contains(QStringLiteral("--help"))) {
        cliPrint(QString::fromUtf8(kUploadUsage) + QLatin1Char('\n'));
        return 0;
    }
    CINIFile settingsFile;
    settingsFile.iniFileName = fileInFolder(ProgramFolder::current().path, QStringLiteral("Tavrel.ini"));
    PublishSettings publish = readPublishDefaults(settingsFile);
    UploadOptions options;
    // parseUploadArgs has already printed the reason.
    if (!parseUploadArgs(args, options, publish)) return 2;
    if (!QFileInfo(options.folder).isDir())
        return cliFail(QStringLiteral("no such folder: %1").arg(options.folder));
    const FtpSettings settings = readFtpSettings(settingsFile);

    // The folder becomes an absolute, cleaned path, e.g. "site/./" under /home/u becomes
    // /home/u/site.
    TransferJob job{publish.target(), QDir::cleanPath(QFileInfo(options.folder).absoluteFilePath())};
    const bool sftp = job.target.protocol == RemoteProtocol::Sftp;
    // For SFTP the FTP password is taken only when already set, with no prompt, so key login is
    // tried first.
    if (sftp && qEnvironmentVariableIsSet("TAVREL_FTP_PASSWORD"))
        job.target.password = qEnvironmentVariable("TAVREL_FTP_PASSWORD");
    if (sftp && !prepareKey(job.target)) return 2;
    // FTP and FTPS need a password before the first run.
    if (!sftp) {
        const std::optional<QString> password = readPassword();
        if (!password) return 2;
        job.target.password = *password;
    }
    std::unique_ptr<TransferRun> run;
    const TransferFailure* failure = &runOnce(settings, job, run);
    // Retried only for an unknown host key and only with --accept-new-host-key: the key goes into
    // known_hosts first, and the failure's fingerprint tells the next run which key to accept.
    if (failure->kind == TransferFailure::Kind::HostKeyUnknown && options.acceptNewHostKey) {
        const Status remembered = rememberHostKey(job.target.host, portOf(job.target), run->hostKeyCheck());
        if (!remembered.ok()) return cliFail(remembered.error());
        job.target.acceptedHostKey = failure->fingerprint;
        failure = &runOnce(settings, job, run);
    }
    // The keys were refused: the server may take a password instead.
    if (sftp && failure->kind == TransferFailure::Kind::LoginRefused && job.target.password.isEmpty()) {
        // Prompts only when no password came from the environment.
        const std::optional<QString> password = readPassword();
        if (!password) return 2;
        job.target.password = *password;
        failure = &runOnce(settings, job, run);
    }
    // Only a run that ends with no failure exits 0.
    if (failure->kind == TransferFailure::Kind::None) return 0;
    return cliFail(failure->message);
}
