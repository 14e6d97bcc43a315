/*
 * Runs the command-line detect command on a drawn two-panel JPEG and checks its JSON output: the
 * page's file name, the image size, two closed region outlines, and their order under the --order
 * option. Bad input must end with status 1, no standard output and exactly one error line.
 */
#include "support/cli_process.h"
#include "support/temp_dir.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A JPEG page with two framed panels side by side (each 150 x 360 px,
// 20 px gutter) under a 40 px margin.
QString writeTwoPanelPage(const QString& path) {
    // The 4 px pen reaches 2 px beyond each rectangle, so the frames' outer left edges lie near x
    // 40 and 210, the values the test expects within 6 px to allow for the pen and the JPEG blur.
    QImage image(400, 440, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 4));
    painter.setBrush(QColor(210, 210, 210));
    painter.drawRect(QRect(42, 42, 146, 356));
    painter.drawRect(QRect(212, 42, 146, 356));
    painter.end();
    image.save(path, "JPG", 90);
    return path;
}

// The left x of each region, in output order.
std::vector<int> leftEdges(const QJsonArray& regions) {
    std::vector<int> lefts;
    for (const QJsonValue& region : regions) {
        // Starts far above any x, so the first point sets the minimum.
        int left = 1 << 30;
        for (const QJsonValue& point : region.toArray()) left = std::min(left, point.toArray()[0].toInt());
        lefts.push_back(left);
    }
    return lefts;
}

TEST(CliDetect, PrintsRegionsInReadingOrder) {
    TempDir dir;
    const QString page = writeTwoPanelPage(dir.file("ページ 1.jpg"));
    // No option and rtl both put the right panel, left edge near 210, first; ltr puts the left
    // panel first.
    for (const auto& [args, rightFirst] : {std::pair{QStringList{}, true}, std::pair{QStringList{"--order", "rtl"}, true},
                                         std::pair{QStringList{"--order", "ltr"}, false}}) {
        const CliRun run = runCli(QStringList{"detect", page} + args);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const QJsonObject json = QJsonDocument::fromJson(run.out).object();
        EXPECT_EQ(json["page"].toString(), QStringLiteral("ページ 1.jpg"));
        EXPECT_EQ(json["width"].toInt(), 400);
        EXPECT_EQ(json["height"].toInt(), 440);
        const QJsonArray regions = json["regions"].toArray();
        ASSERT_EQ(regions.size(), 2);
        const QJsonArray first = regions[0].toArray();
        // An outline repeats its first point at the end.
        EXPECT_EQ(first.first(), first.last()) << "closed outline";
        const std::vector<int> lefts = leftEdges(regions);
        const std::vector<int> expected = rightFirst ? std::vector<int>{210, 40} : std::vector<int>{40, 210};
        for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(lefts[i], expected[i], 6) << i;
    }
}

TEST(CliDetect, MissingOrUnreadablePageFailsWithAMessage) {
    TempDir dir;
    const QString page = writeTwoPanelPage(dir.file("p.jpg"));
    // A missing file, a text file with a picture's extension, no page argument and an unknown
    // order value.
    const QList<QStringList> cases = {
        {"detect", dir.file("missing.jpg")},
        {"detect", dir.write("notes.jpg", "not a picture")},
        {"detect"},
        {"detect", page, "--order", "up"},
    };
    for (const QStringList& args : cases) {
        const CliRun run = runCli(args);
        EXPECT_EQ(run.status, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        // Exactly one newline: a single error line.
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    }
}

}  // namespace
