#include "cli/cli_output.h"
#include "cli/commands.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <functional>
#include <map>

namespace {

const char* const kUsage =
    "Usage: tavrel-cli COMMAND [ARGS]\n"
    "\n"
    "Commands:\n"
    "  --help                         show this text\n"
    "  upload FOLDER [--server HOST[:PORT]] --user NAME [--passive|--active]\n"
    "                                 upload a folder over FTP (password from\n"
    "                                 TAVREL_FTP_PASSWORD or standard input)\n";

struct Command {
    std::function<int(const QStringList&)> run;
};

const std::map<QString, Command>& commands() {
    static const std::map<QString, Command> table = {
        {QStringLiteral("upload"), {runUpload}},
    };
    return table;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Image work (sample pages, banner pictures) needs QGuiApplication; the
    // offscreen platform keeps the tool free of any display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == "--help" || args.first() == "-h") {
        cliPrint(QString::fromUtf8(kUsage));
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    const auto it = commands().find(name);
    if (it == commands().end()) return cliFail(QStringLiteral("unknown command '%1' (see --help)").arg(name));
    return it->second.run(args);
}
