/*
 * Parses the arguments, reads one page image, runs panel detection in the chosen reading order and
 * prints a single JSON object on stdout. Each region is built by hand as an array of [x, y] pairs,
 * and only the file name passes through Qt's JSON writer. Any bad argument or unreadable picture
 * ends in cliFail instead.
 */
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include "cli/cli_output.h"
#include "cli/commands.h"
#include "core/detect/panel_detector.h"
#include "core/formats/page_image_reader.h"

namespace {

const char* const kDetectUsage = "usage: tavrel-cli detect PAGE.jpg [--order rtl|ltr]";

}  // namespace

// tavrel-cli detect PAGE.jpg [--order rtl|ltr]: the panels found on a page
// as regions in reading order, as JSON on stdout.
int runDetect(const QStringList& args) {
    QString path;
    // Right to left applies when --order is absent; a later --order overrides an earlier one.
    ReadingOrder order = ReadingOrder::RightToLeft;
    for (qsizetype i = 0; i < args.size(); ++i) {
        // An --order given as the last word fails this test and, since it starts with "--", falls
        // to the usage failure below.
        if (args[i] == "--order" && i + 1 < args.size()) {
            const QString value = args[++i];
            if (value != "rtl" && value != "ltr") return cliFail(QString::fromUtf8(kDetectUsage));
            order = value == "ltr" ? ReadingOrder::LeftToRight : ReadingOrder::RightToLeft;
        } else if (path.isEmpty() && !args[i].startsWith("--")) {
            path = args[i];
        } else {
            return cliFail(QString::fromUtf8(kDetectUsage));
        }
    }
    if (path.isEmpty()) return cliFail(QString::fromUtf8(kDetectUsage));
    const PageImageRead read = readPageImage(path);
    if (!read.ok()) return cliFail(QStringLiteral("%1: cannot read the picture (%2)").arg(path, read.error));
    QStringList regions;
    for (const std::vector<Point>& outline : detectPanels(read.image, order)) {
        QStringList points;
        for (const Point& p : outline) points << QStringLiteral("[%1, %2]").arg(p.x).arg(p.y);
        regions << "[" + points.join(", ") + "]";
    }
    // The name goes through the JSON writer for its escapes; the rest is numbers.
    const QByteArray name = QJsonDocument(QJsonArray{QFileInfo(path).fileName()}).toJson(QJsonDocument::Compact);
    // The compact writer gives the name inside a one-element array, e.g. ["p1.jpg"] in 10 bytes;
    // mid(1, 8) strips the brackets and leaves "p1.jpg" with its quotes and escapes.
    cliPrint(QStringLiteral("{\"page\": %1, \"width\": %2, \"height\": %3, \"regions\": [%4]}\n")
                 .arg(QString::fromUtf8(name.mid(1, name.size() - 2)))
                 .arg(read.image.width())
                 .arg(read.image.height())
                 .arg(regions.join(", ")));
    return 0;
}
