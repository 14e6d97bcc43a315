/*
 * Tests viewerImageNames, which gives each page's picture the file name used in the property file
 * and on the server. Names that are safe to carry stay as they are. Other names become page_
 * followed by the 1-based page number, keeping a plain extension. Clashes, ignoring case, get _2,
 * _3 and so on before the extension. The same file, or a link to it, shown on several pages keeps
 * one name, and a missing picture gets an empty name.
 */
#include "core/phases/image_names.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/jpeg_files.h"
#include "support/temp_dir.h"

namespace {

// Real pictures at `files` (relative to `dir`), each page showing one.
std::vector<QString> pictures(const TempDir& dir, const QStringList& files) {
    // Parent folders are made first. A picture is written as an 8 by 8 red JPEG only if nothing is
    // there yet, so a path listed twice stays one file.
    std::vector<QString> paths;
    for (const QString& file : files) {
        const QString path = dir.file(file);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!QFileInfo::exists(path)) writeJpeg(path, 8, 8, Qt::red);
        paths.push_back(path);
    }
    return paths;
}

TEST(ViewerImageNames, SafeNamesStayAsTheyAre) {
    // Non-ASCII names within CP932, blanks, the characters =, & and ', half-width katakana, an
    // uppercase extension and a name with no extension all count as safe.
    const QStringList names = {QStringLiteral("p1.jpg"),     QStringLiteral("表紙.jpg"),
                               QStringLiteral("a b.jpg"),    QStringLiteral("x=y&z'.jpeg"),
                               QStringLiteral("_C_001.jpg"), QStringLiteral("ｶﾀｶﾅ.JPG"),
                               QStringLiteral("～.bmp"),     QStringLiteral("noextension")};
    TempDir dir;
    const std::vector<QString> paths = pictures(dir, names);
    EXPECT_EQ(viewerImageNames(paths), std::vector<QString>(names.cbegin(), names.cend()));
}

// A name the property file (CP932, one entry a line), a URL or a server
// cannot carry is never written raw: the picture gets a made-up name.
TEST(ViewerImageNames, UnsafeNamesAreReplaced) {
    struct Case {
        QString file;
        QString name;
    };
    // Every case is the picture on page 1, hence page_1. The extension is kept only when it is
    // plain, so a trailing blank or dot, or a line break inside it, leaves the bare page_1.
    const std::vector<Case> cases = {
        {QStringLiteral("line\nbreak.jpg"), "page_1.jpg"},
        {QStringLiteral("carriage\rreturn.jpg"), "page_1.jpg"},
        {QStringLiteral("tab\t.jpg"), "page_1.jpg"},
        {QStringLiteral("del\x7F.jpg"), "page_1.jpg"},
        {QStringLiteral("c1\u0085.jpg"), "page_1.jpg"},
        {QStringLiteral("50%.jpg"), "page_1.jpg"},
        {QStringLiteral("a#b.jpg"), "page_1.jpg"},
        {QStringLiteral("why?.jpg"), "page_1.jpg"},
        {QStringLiteral("back\\slash.jpg"), "page_1.jpg"},
        {QStringLiteral("a:b.jpg"), "page_1.jpg"},
        {QStringLiteral("a|b*.jpg"), "page_1.jpg"},
        {QStringLiteral("<q>.jpg"), "page_1.jpg"},
        {QStringLiteral(".hidden.jpg"), "page_1.jpg"},
        {QStringLiteral(" lead.jpg"), "page_1.jpg"},
        {QStringLiteral("\u3000wide.jpg"), "page_1.jpg"},
        {QStringLiteral("trail.jpg "), "page_1"},  // the extension is not plain
        {QStringLiteral("dot.jpg."), "page_1"},
        {QStringLiteral("snow\u2603.jpg"), "page_1.jpg"},  // beyond CP932
        {QStringLiteral("\U0001F600.png"), "page_1.png"},  // beyond CP932
        {QStringLiteral("wave\u301C.jpg"), "page_1.jpg"},  // CP932 reads it back as U+FF5E
        {QStringLiteral("yen\u00A5.jpg"), "page_1.jpg"},   // CP932 reads it back as "\"
        {QStringLiteral("bad\n.jp\ng"), "page_1"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::vector<QString> paths = pictures(dir, {c.file});
        ASSERT_TRUE(QFileInfo(paths[0]).isFile()) << c.file.toStdString();
        EXPECT_EQ(viewerImageNames(paths), std::vector<QString>{c.name}) << c.file.toStdString();
    }
}

TEST(ViewerImageNames, EveryFileGetsANameOfItsOwn) {
    struct Case {
        const char* what;
        QStringList files;
        std::vector<QString> names;
    };
    // Case is ignored when names are compared, so P.JPG clashes with p.jpg and becomes P_2.JPG. A
    // later p_2.jpg then clashes with that name and becomes p_2_2.jpg. A made-up name is checked
    // in the same way: page 2 would be page_2.jpg, which the first picture already holds, so it
    // gets page_2_2.jpg.
    const std::vector<Case> cases = {
        {"same name in two folders", {"a/p.jpg", "b/p.jpg"}, {"p.jpg", "p_2.jpg"}},
        {"names that differ in case only",
         {"a/p.jpg", "b/P.JPG", "c/p_2.jpg"},
         {"p.jpg", "P_2.JPG", "p_2_2.jpg"}},
        {"no extension", {"a/cover", "b/Cover"}, {"cover", "Cover_2"}},
        {"a made-up name that is taken", {"page_2.jpg", "x/a\nb.jpg"}, {"page_2.jpg", "page_2_2.jpg"}},
        {"one file on two pages", {"a/p.jpg", "b/p.jpg", "a/p.jpg"}, {"p.jpg", "p_2.jpg", "p.jpg"}},
        {"three of a kind", {"a/p.jpg", "b/p.jpg", "c/p.jpg"}, {"p.jpg", "p_2.jpg", "p_3.jpg"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        EXPECT_EQ(viewerImageNames(pictures(dir, c.files)), c.names) << c.what;
    }
}

TEST(ViewerImageNames, ALinkToAPictureSharesItsName) {
    TempDir dir;
    std::vector<QString> paths = pictures(dir, {"a/p.jpg"});
    QDir().mkpath(dir.file("b"));
    // The link resolves to the same picture, so the two pages share p.jpg instead of the link
    // getting p_2.jpg.
    ASSERT_TRUE(QFile::link(paths[0], dir.file("b/p.jpg")));
    paths.push_back(dir.file("b/p.jpg"));
    EXPECT_EQ(viewerImageNames(paths), (std::vector<QString>{"p.jpg", "p.jpg"}));
}

TEST(ViewerImageNames, MissingPicturesHaveNoName) {
    TempDir dir;
    std::vector<QString> paths = pictures(dir, {"p.jpg"});
    // An empty path, a missing file and a folder each get an empty name. The picture on page 4
    // still keeps p.jpg, with no made-up name.
    paths.insert(paths.begin(), {QString(), dir.file("gone.jpg"), dir.path()});
    EXPECT_EQ(viewerImageNames(paths), (std::vector<QString>{"", "", "", "p.jpg"}));
}

}  // namespace
