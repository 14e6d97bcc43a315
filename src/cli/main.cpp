/*
 * Entry point: the first argument picks a sub-command from a name table, and that function gets
 * the arguments after the command name and returns the exit status. With no command the usage text
 * is printed and the status is 2; with --help or -h it is printed and the status is 0. An unknown
 * name is reported through cliFail.
 */
#include <QCoreApplication>
#include <functional>
#include <map>

#include "cli/cli_output.h"
#include "cli/commands.h"

namespace {

// Printed for --help, -h and a missing command; the work JSON part describes the input that pack,
// phases and export read.
const char* const kUsage =
    "Usage: tavrel-cli COMMAND [ARGS]\n"
    "\n"
    "Commands:\n"
    "  --help                         show this text\n"
    "  pack WORK.json OUT.dat         write the project package of a work JSON, as Save writes it\n"
    "  dump IN.dat [--extract DIR]    print the work JSON of a project package; with --extract,\n"
    "                                 unpack its images into DIR and print their paths\n"
    "  effects [DIR]                  print the effect list as JSON (default: the program's\n"
    "                                 effect folder); files that do not load are named on stderr\n"
    "  phases INPUT OUT.prop [--effects DIR] [--stage W H]\n"
    "                                 write the viewer's property file of a work JSON or package;\n"
    "                                 the stage defaults to 800 550\n"
    "  export INPUT --name NAME --out DIR [--title TITLE] [--effects DIR] [--template DIR]\n"
    "                                 build the viewer folder DIR/NAME as the export command does;\n"
    "                                 the template defaults to the program folder's java-data,\n"
    "                                 the title to the work's own\n"
    "  upload FOLDER [--protocol ftp|ftps|sftp] [--server HOST[:PORT]] [--user NAME]\n"
    "         [--remote DIR] [--delete] [--passive|--active] [--key FILE] [--accept-new-host-key]\n"
    "                                 publish a folder over FTP, FTPS or SFTP, sending only\n"
    "                                 what changed (see: upload --help)\n"
    "  detect PAGE.jpg [--order rtl|ltr]\n"
    "                                 print the panels found on a page as JSON regions in\n"
    "                                 reading order (default rtl: right to left)\n"
    "\n"
    "Work JSON (UTF-8):\n"
    "  {\"postingInfo\": {\"title\": \"...\", \"proFlag\": 0, ...},\n"
    "   \"pages\": [{\"imagePath\": \"p1.jpg\", \"spareText\": \"\",\n"
    "              \"directions\": [{\"kind\": 41, \"value\": 1000},\n"
    "                             {\"kind\": 0, \"value\": 0, \"points\": "
    "[[0,0],[200,0],[200,100],[0,100],[0,0]]}]}]}\n"
    "  postingInfo keys: title loginName proFlag magazine genreCode genreOther authorName\n"
    "  authorUrl spare1 comment spare2..spare6, each optional. Direction keys: kind, value,\n"
    "  points (absent = no point array), pointCount (default: number of points), moveTime,\n"
    "  stopTime (default 0). A relative imagePath is relative to the JSON file's folder.\n";

// Built once, on first call, as a function-local static; lookup is by exact, case-sensitive name.
const std::map<QString, std::function<int(const QStringList&)>>& commands() {
    static const std::map<QString, std::function<int(const QStringList&)>> table = {
        {"pack", runPack},     {"dump", runDump},     {"effects", runEffects},
        {"phases", runPhases}, {"export", runExport}, {"upload", runUpload}, {"detect", runDetect},
    };
    return table;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Must exist before QCoreApplication::arguments() is used below.
    const QCoreApplication app(argc, argv);
    // Decoded with the local 8-bit encoding for the table lookup and the error message.
    const QString name = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (argc < 2 || name == "--help" || name == "-h") {
        cliPrint(QString::fromUtf8(kUsage));
        // A missing command is a usage error and exits 2; asking for help exits 0.
        return argc < 2 ? 2 : 0;
    }
    const auto command = commands().find(name);
    if (command == commands().end())
        return cliFail(QStringLiteral("unknown command '%1' (see --help)").arg(name));
    // mid(2) drops the program and command names: "tavrel-cli dump a.dat" passes ["a.dat"].
    return command->second(QCoreApplication::arguments().mid(2));
}
