/*
 * Tests the export writer and its helpers. writeExportFolder copies a template folder, copies each
 * page picture into images/phases under a unique, property-safe name, and writes a CP932 property
 * file listing images and phases. It also writes a JSON side file with each phase's kind and each
 * page's first phase, and rewrites index.html with the title and property file name. Bad input is
 * refused before anything is written, and a failure midway removes the new folder. The helper
 * tests cover name validation, the index page rewrite rules and the ASCII-only HTML title text.
 */
#include "core/export/export_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <map>

#include "core/export/export_name.h"
#include "core/formats/cp932.h"
#include "support/temp_dir.h"

namespace {

// A template folder with index.html, css/style.css and viewer.js, as the expected file list shows.
const QString kTemplate = fixture("export-template");

// Saves a real 16×12 single-colour JPEG, creating its parent folders first, so each page has a
// distinct, readable picture.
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
    // The size is read before the vector is moved, because a moved-from vector is left in a valid
    // but unspecified state.
    p.directionCount = static_cast<std::int32_t>(directions.size());
    p.directions = std::move(directions);
    p.imagePath = image;
    return p;
}

// A closed ring of five points starting and ending at the top-left corner, written as all ten
// numbers in poly.cord.
std::vector<Point> rect(int l, int t, int r, int b) {
    return {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
}

struct Fixture {
    TempDir dir;
    EffectList effects;
    std::vector<Page> pages;
    // The job points at the fixture's effect list, so the fixture must outlive the job. The
    // default title holds every character HTML escaping must handle.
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
    // Only ASCII letters, digits, "-" and "_" are allowed. The empty name, a blank, a full-width
    // letter, an accented letter, a slash and dots are all refused.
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

    // filesUnder gives paths relative to the folder in sorted order. Both page pictures are copied
    // under their own names, the CP932-encodable "表紙.jpg" included.
    EXPECT_EQ(filesUnder(out),
              (QStringList{"comic_01.phases.json", "comic_01.prop", "css/style.css", "images/phases/p1.jpg",
                           "images/phases/表紙.jpg", "index.html", "viewer.js"}));
    EXPECT_EQ(readAll(out + "/css/style.css"), readAll(kTemplate + "/css/style.css"));
    EXPECT_EQ(readAll(out + "/viewer.js"), readAll(kTemplate + "/viewer.js"));
    EXPECT_EQ(readAll(out + "/images/phases/p1.jpg"), readAll(first));
    EXPECT_EQ(readAll(out + "/images/phases/表紙.jpg"), readAll(second));

    // Image URLs come first and the counts bracket the lists. The non-ASCII file name is written
    // as CP932 bytes. The region's phase gets time=1000 even though the page has no timing
    // direction.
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
    // Page 1's single region is phase 0. Page 2 has no phases, so it starts at 1, the total phase
    // count.
    EXPECT_EQ(readAll(out + "/comic_01.phases.json"), R"({"version":1,"kinds":"r","pageStarts":[0,1]})");

    // The whole page is CP932. A CRLF is added at the start, the title is HTML-escaped, and only
    // the two-blank PROP marker is replaced while a one-blank one stays as text.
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
    // An empty title still yields a folder, a property file with zero counts and an empty title
    // element.
    const ExportResult r = writeExportFolder(f.job(QString()));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(readAll(f.dir.file("out/comic_01/comic_01.prop")),
              QByteArray("lp.images.count=0\r\nlp.phases.count=0\r\n"));
    EXPECT_TRUE(readAll(f.dir.file("out/comic_01/index.html")).contains("<title></title>"));
}

// The export folder's "images/phases" holds exactly these copies (name,
// source), each with its source's bytes.
void expectCopies(const QString& folder, const std::map<QString, QString>& copies) {
    // std::map yields the names in key order, which must match the sorted listing from filesUnder.
    QStringList names;
    for (const auto& [name, source] : copies) names << name;
    EXPECT_EQ(filesUnder(folder + "images/phases"), names);
    for (const auto& [name, source] : copies)
        EXPECT_EQ(readAll(folder + "images/phases/" + name), readAll(source)) << name.toStdString();
}

// Each page shows its own picture: one name per file, whatever folder or
// letter case the names came from, and one copy for a file shown twice.
TEST(ExportFolder, SameImageNameInTwoFoldersGetsTwoNames) {
    Fixture f;
    const QString a = jpeg(f.dir, "a/page.jpg", Qt::red);
    const QString b = jpeg(f.dir, "b/page.jpg", Qt::green);
    const QString c = jpeg(f.dir, "c/PAGE.JPG", Qt::blue);
    // Names are suffixed with the picture's one-based position when they clash, letter case
    // ignored. b at position 2 becomes page_2.jpg and c keeps its capitals as PAGE_3.JPG. The
    // fourth page reuses a's copy, so the count is still 4 but only three files exist.
    f.pages = {page({}, a), page({}, b), page({}, c), page({}, a)};
    ASSERT_TRUE(writeExportFolder(f.job()).ok);
    const QString out = f.dir.file("out/comic_01/");
    EXPECT_TRUE(readAll(out + "comic_01.prop")
                    .startsWith("lp.images.count=4\r\n"
                                "lp.images.0.URL=images/phases/page.jpg\r\n"
                                "lp.images.1.URL=images/phases/page_2.jpg\r\n"
                                "lp.images.2.URL=images/phases/PAGE_3.JPG\r\n"
                                "lp.images.3.URL=images/phases/page.jpg\r\n"
                                "lp.phases.count=0\r\n"));
    expectCopies(out, {{"page.jpg", a}, {"page_2.jpg", b}, {"PAGE_3.JPG", c}});
}

// A name the property file cannot carry is never written into it: a line
// break would have started lines of its own.
TEST(ExportFolder, UnsafeImageNamesAreReplacedInTheFileAndTheFolder) {
    Fixture f;
    // Names holding a line break, a non-ASCII sign, or "%", "#" or "?" become page_<position> with
    // the original extension kept.
    const QString broken = jpeg(f.dir, QStringLiteral("line\r\nlp.phases.count=9.jpg"), Qt::red);
    const QString snow = jpeg(f.dir, QStringLiteral("snow\u2603.jpg"), Qt::green);
    const QString odd = jpeg(f.dir, QStringLiteral("100%#1?.jpeg"), Qt::blue);
    f.pages = {page({Direction::region(rect(0, 0, 8, 8))}, broken), page({}, snow), page({}, odd)};
    ASSERT_TRUE(writeExportFolder(f.job()).ok);
    const QString out = f.dir.file("out/comic_01/");
    const QByteArray prop = readAll(out + "comic_01.prop");
    EXPECT_TRUE(
        prop.startsWith("lp.images.count=3\r\n"
                        "lp.images.0.URL=images/phases/page_1.jpg\r\n"
                        "lp.images.1.URL=images/phases/page_2.jpg\r\n"
                        "lp.images.2.URL=images/phases/page_3.jpeg\r\n"
                        "lp.phases.0.image=0\r\n"))
        << prop.toStdString();
    // Nine lines: the image count, three URLs, the four lines of the single phase (image,
    // poly.cord, time, cord) and the phase count. An injected line break would change this number.
    EXPECT_EQ(prop.count('\n'), 1 + 3 + 4 + 1);
    EXPECT_TRUE(prop.endsWith("lp.phases.count=1\r\n"));
    expectCopies(out, {{"page_1.jpg", broken}, {"page_2.jpg", snow}, {"page_3.jpeg", odd}});
}

// The player's side file: what each phase of the property file is and where
// each page starts, in step with the property file.
TEST(ExportFolder, SideFileTellsTheKindOfEveryPhase) {
    Fixture f;
    Effect shake;
    shake.name = QStringLiteral("揺れ");
    shake.directions = {Direction::timing(KindStopTime, 60), Direction::timing(KindMoveTime, 50)};
    // The offsets 12, -24, 24, -24 and 12 sum to 0, so the shake ends where it started.
    for (const int dx : {12, -24, 24, -24, 12}) {
        Direction point;
        point.kind = KindEffectPoint;
        point.pointCount = 1;
        point.points = std::vector<Point>{{dx, 0}};
        shake.directions.push_back(point);
    }
    shake.directionCount = static_cast<std::int32_t>(shake.directions.size());
    f.effects.effects.push_back(shake);
    // The M150 at the start of page 1 times the move between its two regions. The KindEffect
    // direction placed after the second region adds one phase per shake point.
    f.pages = {page({Direction::timing(KindMoveTime, 150), Direction::region(rect(0, 0, 200, 100)),
                     Direction::region(rect(100, 50, 300, 150)), Direction::timing(KindEffect, 0)},
                    jpeg(f.dir, "p1.jpg", Qt::red)),
               page({Direction::region(rect(10, 10, 60, 40))}, jpeg(f.dir, "p2.jpg", Qt::green))};
    ASSERT_TRUE(writeExportFolder(f.job()).ok);
    const QByteArray prop = readAll(f.dir.file("out/comic_01/comic_01.prop"));
    // Region, three 50 ms steps of the 150 ms move, region, five shakes;
    // page 2's region (no move across pages).
    const QString kinds = QStringLiteral("rgggreeeeer");
    EXPECT_EQ(readAll(f.dir.file("out/comic_01/comic_01.phases.json")),
              R"({"version":1,"kinds":")" + kinds.toLatin1() + R"(","pageStarts":[0,10]})");
    EXPECT_TRUE(prop.endsWith("lp.phases.count=" + QByteArray::number(kinds.size()) + "\r\n"));
    // Ten phases on page 1 (r, ggg, r, eeeee) put page 2's region at phase 10.
    EXPECT_TRUE(prop.contains("lp.phases.10.image=1\r\n")) << "page 2 starts at phase 10";
    EXPECT_FALSE(prop.contains("lp.phases.9.image=1\r\n"));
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
             // The job copied the page list when it was made, so the changed list has to be copied
             // into it again.
             f.pages.push_back(page({}, f.dir.file("gone.jpg")));
             j.pages = f.pages;
         },
         "gone.jpg"},
        {"existing target", [](Fixture& f, ExportJob&) { f.dir.write("out/comic_01", "a file"); },
         "comic_01"},
        {"missing output folder", [](Fixture& f, ExportJob& j) { j.outputFolder = f.dir.file("nowhere"); },
         "comic_01"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.pages = {page({}, jpeg(f.dir, "p.jpg", Qt::red))};
        // The empty folder exists so the template case points at a real folder that lacks
        // index.html.
        QDir().mkpath(f.dir.file("empty"));
        ExportJob job = f.job();
        c.spoil(f, job);
        // The listing is taken after the case's own changes, so only files written by the export
        // would make it differ.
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
    // The template and property file were already written when the copy failed, so this checks
    // that the whole folder is removed.
    EXPECT_FALSE(QFileInfo::exists(f.dir.file("out/comic_01")));
}

TEST(IndexPage, RewriteRules) {
    struct Case {
        QByteArray in;
        QByteArray out;
    };
    // The output always starts with an added CRLF and every line ends in CRLF, so a bare LF is
    // converted and a missing final break is added. Only the first TITLE on a line is replaced,
    // but PROP markers on separate lines are all replaced. A byte order mark stays in front of the
    // added CRLF.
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

// The title goes into the page in ASCII alone, so the heading, the tab and
// the player's accessible name read right whatever charset a server
// declares for the page.
TEST(IndexPage, TitleIsAsciiHtmlText) {
    struct Case {
        QString title;
        QByteArray text;
    };
    // Each non-ASCII character becomes a decimal reference to its code point. A surrogate pair
    // gives one reference, and a lone surrogate gives 65533. The five HTML-special characters are
    // escaped, and each control character, including CR, LF, U+0085 and DEL, becomes one blank.
    // Text that already looks like a reference has its "&" escaped, so it shows literally.
    const std::vector<Case> cases = {
        {QString(), ""},
        {QStringLiteral("はじめて"), "&#12399;&#12376;&#12417;&#12390;"},
        {QStringLiteral("雪 \u2603"), "&#38634; &#9731;"},
        {QStringLiteral("\U0001F600!"), "&#128512;!"},  // one reference for the pair, not two halves
        {QString(QChar(0xD800)) + u'x', "&#65533;x"},   // half a pair is no character
        {QStringLiteral("<b>\"x\" & 'y'"), "&lt;b&gt;&quot;x&quot; &amp; &#39;y&#39;"},
        {QStringLiteral("a\r\nb\tc\u0085d\x7F"), "a  b c d "},  // controls cannot show in a title
        {QStringLiteral("ｶﾅ&#12354;"), "&#65398;&#65413;&amp;#12354;"},
    };
    for (const Case& c : cases) EXPECT_EQ(asciiHtmlText(c.title), c.text) << c.title.toStdString();
}

// What a page holds inside its first `tag` element.
QByteArray element(const QByteArray& page, const QByteArray& tag) {
    // The slice starts at the opening tag itself. The close is searched from the open so an
    // earlier closing tag is not taken, and either tag missing gives an empty array.
    const qsizetype open = page.indexOf("<" + tag);
    const qsizetype close = page.indexOf("</" + tag + ">", open);
    return open < 0 || close < 0 ? QByteArray() : page.mid(open, close - open);
}

TEST(IndexPage, TitleIsTheSameInEveryPageEncodingAndEveryPlace) {
    const QString title = QStringLiteral("雪の日 \u2603");
    const QByteArray text = "&#38634;&#12398;&#26085; &#9731;";
    Fixture f;
    f.dir.write("utf8/index.html",
                "\xEF\xBB\xBF<title><!-- #TITLE --></title>\r\n<h1><!-- #TITLE --></h1>\r\n");
    // Three templates are used: the CP932 fixture, a UTF-8 page with a byte order mark, and the
    // shipped page. Because the title text is pure ASCII, the same bytes must appear in each.
    const std::vector<std::pair<const char*, QString>> templates = {
        {"CP932 page", kTemplate},
        {"UTF-8 page", f.dir.file("utf8")},
        {"the shipped page", QStringLiteral(TAVREL_BIN_DIR "/java-data")},
    };
    for (const auto& [what, folder] : templates) {
        Fixture run;
        ExportJob job = run.job(title);
        job.templateFolder = folder;
        ASSERT_TRUE(writeExportFolder(job).ok) << what;
        const QByteArray page = readAll(run.dir.file("out/comic_01/index.html"));
        // Exactly two occurrences are expected, one in the title and one in the heading.
        EXPECT_EQ(page.count(text), 2) << what;
        EXPECT_TRUE(element(page, "title").contains(text)) << what << ": the tab title";
        EXPECT_TRUE(element(page, "h1").contains(text))
            << what << ": the heading the player names the stage by";
    }
}

}  // namespace
