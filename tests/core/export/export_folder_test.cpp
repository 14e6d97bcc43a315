#include "core/export/export_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "core/export/export_name.h"
#include "core/formats/cp932.h"
#include "support/temp_dir.h"

namespace {

const QString kTemplate = fixture("export-template");

QString jpeg(const TempDir& dir, const QString& name, Qt::GlobalColor colour) {
    const QString path = dir.file(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(path, "JPG"));
    return path;
}

Page page(std::vector<Direction> directions, const QString& image) {
    Page p;
    p.directionCount = static_cast<std::int32_t>(directions.size());
    p.directions = std::move(directions);
    p.imagePath = image;
    return p;
}

std::vector<Point> rect(int l, int t, int r, int b) {
    return {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
}

struct Fixture {
    TempDir dir;
    EffectList effects;
    std::vector<Page> pages;
    ExportJob job(const QString& title = QStringLiteral("My <comic> & 'friends'")) {
        QDir().mkpath(dir.file("out"));
        ExportJob j;
        j.pages = pages;
        j.title = title;
        j.effects = &effects;
        j.templateFolder = kTemplate;
        j.outputFolder = dir.file("out");
        j.name = "comic_01";
        return j;
    }
};

TEST(ExportName, OnlyLettersDigitsHyphenAndUnderscore) {
    for (const char* ok : {"comic_01", "A-b", "x", "ABCxyz019-_"}) EXPECT_TRUE(isValidExportName(ok)) << ok;
    for (const QString& bad :
         {QString(), QStringLiteral("my comic"), QStringLiteral("漫画"), QStringLiteral("a.b"),
          QStringLiteral("Ａ"), QStringLiteral("a/b"), QStringLiteral(".."), QStringLiteral("é")})
        EXPECT_FALSE(isValidExportName(bad)) << bad.toStdString();
}

TEST(ExportFolder, BuildsTheCompleteViewerFolder) {
    Fixture f;
    const QString first = jpeg(f.dir, "pics/p1.jpg", Qt::red);
    const QString second = jpeg(f.dir, "pics/表紙.jpg", Qt::blue);
    f.pages = {page({Direction::region(rect(0, 0, 200, 100))}, first), page({}, second)};
    const ExportResult r = writeExportFolder(f.job());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QString out = f.dir.file("out/comic_01");
    EXPECT_EQ(QDir(r.folder).canonicalPath(), QDir(out).canonicalPath());

    EXPECT_EQ(filesUnder(out), (QStringList{"comic_01.prop", "css/style.css", "images/phases/p1.jpg",
                                            "images/phases/表紙.jpg", "index.html", "viewer.js"}));
    EXPECT_EQ(readAll(out + "/css/style.css"), readAll(kTemplate + "/css/style.css"));
    EXPECT_EQ(readAll(out + "/viewer.js"), readAll(kTemplate + "/viewer.js"));
    EXPECT_EQ(readAll(out + "/images/phases/p1.jpg"), readAll(first));
    EXPECT_EQ(readAll(out + "/images/phases/表紙.jpg"), readAll(second));

    const QByteArray prop =
        "lp.images.count=2\r\n"
        "lp.images.0.URL=images/phases/p1.jpg\r\n"
        "lp.images.1.URL=images/phases/" +
        cp932::encode("表紙.jpg").value() +
        "\r\n"
        "lp.phases.0.image=0\r\n"
        "lp.phases.0.poly.cord=0,0,200,0,200,100,0,100,0,0\r\n"
        "lp.phases.0.time=1000\r\n"
        "lp.phases.0.cord=-300,-225\r\n"
        "lp.phases.count=1\r\n";
    EXPECT_EQ(readAll(out + "/comic_01.prop"), prop);

    const QString page =
        "\r\n<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"Shift_JIS\">\r\n"
        "<title>My &lt;comic&gt; &amp; &#39;friends&#39;</title>\r\n"
        "<link rel=\"stylesheet\" href=\"css/style.css\">\r\n</head>\r\n"
        "<body data-prop=\"comic_01.prop\">\r\n"
        "<h1>My &lt;comic&gt; &amp; &#39;friends&#39; / <!-- #TITLE --></h1>\r\n"
        "<p>漫画ビューア comic_01.prop <!-- #PROP  --></p>\r\n"
        "<!-- #PROP --> has one blank only and stays\r\n</body>\r\n</html>\r\n";
    EXPECT_EQ(readAll(out + "/index.html"), cp932::encode(page).value());
}

TEST(ExportFolder, WorkWithoutPagesStillGetsFolderPropertyFileAndPage) {
    Fixture f;
    const ExportResult r = writeExportFolder(f.job(QString()));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(readAll(f.dir.file("out/comic_01/comic_01.prop")),
              QByteArray("lp.images.count=0\r\nlp.phases.count=0\r\n"));
    EXPECT_TRUE(readAll(f.dir.file("out/comic_01/index.html")).contains("<title></title>"));
}

TEST(ExportFolder, SameImageNameTwiceKeepsTheLaterPagesImage) {
    Fixture f;
    const QString a = jpeg(f.dir, "a/page.jpg", Qt::red);
    const QString b = jpeg(f.dir, "b/page.jpg", Qt::green);
    f.pages = {page({}, a), page({}, b)};
    ASSERT_TRUE(writeExportFolder(f.job()).ok);
    EXPECT_EQ(readAll(f.dir.file("out/comic_01/images/phases/page.jpg")), readAll(b));
    EXPECT_TRUE(
        readAll(f.dir.file("out/comic_01/comic_01.prop"))
            .contains(
                "lp.images.0.URL=images/phases/page.jpg\r\nlp.images.1.URL=images/phases/page.jpg\r\n"));
}

TEST(ExportFolder, RefusesBeforeWritingAnything) {
    struct Case {
        const char* what;
        std::function<void(Fixture&, ExportJob&)> spoil;
        const char* named;  // what the message must name
    };
    const std::vector<Case> cases = {
        {"template without page", [](Fixture& f, ExportJob& j) { j.templateFolder = f.dir.file("empty"); },
         "index.html"},
        {"missing image",
         [](Fixture& f, ExportJob& j) {
             f.pages.push_back(page({}, f.dir.file("gone.jpg")));
             j.pages = f.pages;
         },
         "gone.jpg"},
        {"title beyond CP932", [](Fixture&, ExportJob& j) { j.title = QStringLiteral("snow \u2603"); },
         "\u2603"},
        {"existing target", [](Fixture& f, ExportJob&) { f.dir.write("out/comic_01", "a file"); },
         "comic_01"},
        {"missing output folder", [](Fixture& f, ExportJob& j) { j.outputFolder = f.dir.file("nowhere"); },
         "comic_01"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.pages = {page({}, jpeg(f.dir, "p.jpg", Qt::red))};
        QDir().mkpath(f.dir.file("empty"));
        ExportJob job = f.job();
        c.spoil(f, job);
        const QStringList before = filesUnder(f.dir.path());
        const ExportResult r = writeExportFolder(job);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.named))) << c.what << ": " << r.error.toStdString();
        EXPECT_EQ(filesUnder(f.dir.path()), before) << c.what;
    }
}

TEST(ExportFolder, FailureHalfWayRemovesTheNewFolder) {
    // A template whose "images/phases" is a file: the image copy cannot
    // make its folder after the template and property file are written.
    Fixture f;
    f.dir.write("tpl/index.html", "<!-- #PROP  -->\r\n");
    f.dir.write("tpl/images/phases", "not a folder");
    f.pages = {page({}, jpeg(f.dir, "p.jpg", Qt::red))};
    ExportJob job = f.job();
    job.templateFolder = f.dir.file("tpl");
    const ExportResult r = writeExportFolder(job);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("phases")) << r.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(f.dir.file("out/comic_01")));
}

TEST(IndexPage, RewriteRules) {
    struct Case {
        QByteArray in;
        QByteArray out;
    };
    const std::vector<Case> cases = {
        {"", "\r\n"},
        {"a", "\r\na\r\n"},
        {"a\r\nb\r\n", "\r\na\r\nb\r\n"},
        {"a\nb\n\n", "\r\na\r\nb\r\n\r\n"},
        {"<!-- #TITLE --><!-- #TITLE -->\r\n", "\r\nT<!-- #TITLE -->\r\n"},
        {"x<!-- #PROP  -->y<!-- #TITLE -->z\r\n<!-- #PROP  -->", "\r\nxn.propyTz\r\nn.prop\r\n"},
        {"\xEF\xBB\xBF<!-- #TITLE -->\r\n", "\xEF\xBB\xBF\r\nT\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(rewriteIndexPage(c.in, "T", "n.prop"), c.out) << c.in.toStdString();
}

TEST(IndexPage, TitleIsEncodedLikeThePage) {
    Fixture f;
    f.dir.write("tpl/index.html", "\xEF\xBB\xBF<title><!-- #TITLE --></title>\r\n");
    ExportJob job = f.job(QStringLiteral("雪 \u2603"));
    job.templateFolder = f.dir.file("tpl");
    ASSERT_TRUE(writeExportFolder(job).ok) << "a UTF-8 page can hold what CP932 cannot";
    EXPECT_EQ(readAll(f.dir.file("out/comic_01/index.html")),
              "\xEF\xBB\xBF\r\n<title>" + QStringLiteral("雪 \u2603").toUtf8() + "</title>\r\n");
}

}  // namespace
