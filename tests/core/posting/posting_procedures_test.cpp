/*
 * Drives the three posting procedures (convertAndUpload, exportAndUpload and sendExportedFolder)
 * against a scripted prompter and recording windows, then inspects the folders and messages they
 * leave. Each Session builds a program folder with a page template and viewer script, a one-page
 * work with its posting info and banner, and a PostingContext whose clock is fixed, so the upload
 * folder is always named "0611044516". Answers, typed inputs and picked folders are queued on the
 * prompter in the order the procedure asks for them. The windows record login attempts, which
 * folders went to a transfer, and whether that transfer carried the posting notification.
 */
#include "core/posting/posting_procedures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include "core/formats/posting_info_text.h"
#include "support/jpeg_files.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace {

using Answer = Prompter::Answer;

// These are the question before converting, the confirmation before any transfer starts, and the
// message shown when an exported folder is refused, as the tests below see them.
const QString kUploadNow = QStringLiteral("今すぐアップロードしますか？");
const QString kReallyStart =
    QStringLiteral("本当に転送を開始しますか?\r\nインターネットに接続されているかも確認してください。");
const QString kBadFolder = QStringLiteral("データが正しくないようです\r\n転送を中止します");

// The login dialog and the transfer window, recorded: the login answers as
// scripted and sets the login name as the dialog does.
class RecordingWindows : public PostingWindows {
public:
    explicit RecordingWindows(Work& work) : work_(work) {}
    // Counts each call and, only when the login is accepted, stores loginName into the work's
    // posting info as the dialog does, so the info file can be named after it.
    bool showLogin() override {
        ++logins;
        if (loginAccepted) work_.postingInfo.loginName = loginName;
        return loginAccepted;
    }
    QImage bannerPicture() override { return banner; }
    // Both start calls land in transfers, but only startPosting also lands in posted, which tells
    // the two kinds of transfer apart.
    void startPosting(const QString& folder) override {
        transfers << folder;
        posted << folder;
    }
    void startPublishing(const QString& folder) override { transfers << folder; }

    bool loginAccepted = true;
    QString loginName = QStringLiteral("abcdefghij");
    int logins = 0;
    QStringList transfers;
    QStringList posted;  // the transfers that carry the posting notification
    QImage banner;

private:
    Work& work_;
};

// Members are built in declaration order, so windows gets the work it refers to and context is
// built after the members it names; the clock always returns the same instant.
struct Session {
    TempDir dir;
    ProgramFolder program;
    Work work;
    EffectList effects;
    ScriptedPrompter prompter;
    RecordingWindows windows{work};
    PostingContext context{
        work,     effects,          program,
        prompter, dir.file("temp"), [] {
                               return QDateTime(QDate(2024, 6, 11), QTime(4, 45, 16)); },
        {}};

    Session() {
        program = {dir.file("program"), dir.file("user")};
        // A minimal template: index.html with the title and property markers the writer fills in,
        // and a viewer script that must be copied unchanged.
        dir.write("program/java-data/index.html", "<title><!-- #TITLE --></title>\r\n<!-- #PROP  -->\r\n");
        dir.write("program/java-data/lumaplay.js", "viewer");
        QDir().mkpath(dir.file("temp"));
        QDir().mkpath(dir.file("img"));
        Page page;
        page.imagePath = writeJpeg(dir.file("img/p1.jpg"), 40, 30);
        work.pages = {page};
        work.pageCount = 1;
        PostingInfo& info = work.postingInfo;
        info.title = "My <Comic>";
        info.proFlag = 1;
        info.magazine = "月刊誌";
        info.genreCode = 99;
        info.genreOther = "実験";
        info.comment = "コメント";
        info.authorName = "作者";
        info.authorUrl = "http://example.com/";
        // A green 80 by 60 picture handed out by the windows, so the written Banner.jpg can be
        // told apart from the blank white one.
        banner = QImage(80, 60, QImage::Format_RGB32);
        banner.fill(Qt::green);
        windows.banner = banner;
    }
    QImage banner;
};

// Two Yes answers, then the accepted login. The procedure builds the upload folder from the clock,
// fills it with the viewer, property file, page image, page and info file, and starts the posting
// transfer.
TEST(ConvertAndUpload, BuildsTheTimeStampedFolderAndHandsItToTheTransfer) {
    Session s;
    s.prompter.answers = {Answer::Yes, Answer::Yes};
    EXPECT_EQ(convertAndUpload(s.context, s.windows), PostingEnd::TransferStarted);

    EXPECT_EQ(s.prompter.messageTexts(), (QStringList{kUploadNow, kReallyStart}));
    EXPECT_EQ(s.prompter.messages[1].buttons, Prompter::Buttons::YesNo);
    const QString folder = s.dir.file("temp/0611044516");
    EXPECT_EQ(s.windows.transfers, QStringList{folder});
    EXPECT_EQ(s.windows.posted, QStringList{folder}) << "the posting notification goes with it";
    // The User bits are masked out because they mirror the owner's for the current user; what
    // remains must be the owner's read, write and execute only.
    EXPECT_EQ(QFileInfo(folder).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
        << "the upload folder is its owner's alone";
    EXPECT_EQ(QDir(s.dir.file("temp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"0611044516"})
        << "the private holder it was built in is gone";
    const QDir up(folder);
    EXPECT_EQ(readAll(up.filePath("lumaplay.js")), "viewer");
    EXPECT_TRUE(QFileInfo(up.filePath("0611044516.prop")).isFile());
    EXPECT_TRUE(QFileInfo(up.filePath("images/phases/p1.jpg")).isFile());
    // The page has the title HTML-escaped and the property marker replaced by the property file's
    // name.
    EXPECT_EQ(readAll(up.filePath("index.html")),
              "\r\n<title>My &lt;Comic&gt;</title>\r\n0611044516.prop\r\n");

    // The info file is named after the login name and folder name. Its lines end with CRLF, and
    // its non-ASCII fields are not in UTF-8.
    const QByteArray expected =
        "abcdefghij\r\n1\r\n\x8C\x8E\x8A\xA7\x8E\x8F\r\n99\r\n\x8E\xC0\x8C\xB1\r\n"
        "My <Comic>\r\n\x83R\x83\x81\x83\x93\x83g\r\n\x8D\xEC\x8E\xD2\r\n"
        "http://example.com/\r\n";
    EXPECT_EQ(readAll(up.filePath("abcdefghij_0611044516.txt")), expected);

    QImageReader banner(up.filePath("Banner.jpg"));
    EXPECT_EQ(banner.format(), "jpeg");
    EXPECT_EQ(banner.size(), QSize(80, 60));
    EXPECT_GT(banner.read().pixelColor(40, 30).green(), 200);
}

// A No at either question, or a Cancel, stops before any login and writes nothing. A refused login
// also stops, after exactly one login attempt, leaving no folder and starting no transfer.
TEST(ConvertAndUpload, AnythingButYesOrACancelledLoginEndsBeforeWriting) {
    for (const auto& answers : {std::deque<Answer>{Answer::No}, std::deque<Answer>{Answer::Yes, Answer::No},
                                std::deque<Answer>{Answer::Yes, Answer::Cancel}}) {
        Session s;
        s.prompter.answers = answers;
        EXPECT_EQ(convertAndUpload(s.context, s.windows), PostingEnd::Stopped);
        EXPECT_EQ(s.windows.logins, 0);
        EXPECT_TRUE(QDir(s.dir.file("temp")).isEmpty());
    }
    Session s;
    s.prompter.answers = {Answer::Yes, Answer::Yes};
    s.windows.loginAccepted = false;
    EXPECT_EQ(convertAndUpload(s.context, s.windows), PostingEnd::Stopped);
    EXPECT_EQ(s.windows.logins, 1);
    EXPECT_TRUE(QDir(s.dir.file("temp")).isEmpty());
    EXPECT_TRUE(s.windows.transfers.isEmpty());
}

// A plain file already holding the folder's name makes folder creation fail with a third message.
// The file is left as it was and no transfer starts.
TEST(ConvertAndUpload, TwoUploadsInTheSameSecondCollide) {
    Session s;
    s.dir.write("temp/0611044516", "a file in the way");
    s.prompter.answers = {Answer::Yes, Answer::Yes};
    EXPECT_EQ(convertAndUpload(s.context, s.windows), PostingEnd::Failed);
    ASSERT_EQ(s.prompter.messages.size(), 3u);
    EXPECT_EQ(s.prompter.messages[2].text, "フォルダの作成に失敗しました");
    EXPECT_EQ(s.prompter.messages[2].title, "データの変換");
    EXPECT_EQ(readAll(s.dir.file("temp/0611044516")), "a file in the way");
    EXPECT_TRUE(s.windows.transfers.isEmpty());
}

// A character the info file cannot hold fails before any folder is made, and the message quotes
// that character.
TEST(ConvertAndUpload, TextTheInfoFileCannotHoldStopsWithNothingWritten) {
    Session s;
    s.work.postingInfo.comment = QStringLiteral("smile 😀");
    s.prompter.answers = {Answer::Yes, Answer::Yes};
    EXPECT_EQ(convertAndUpload(s.context, s.windows), PostingEnd::Failed);
    ASSERT_EQ(s.prompter.messages.size(), 3u);
    EXPECT_TRUE(s.prompter.messages[2].text.contains(QStringLiteral("😀")));
    EXPECT_TRUE(QDir(s.dir.file("temp")).isEmpty());
    EXPECT_TRUE(s.windows.transfers.isEmpty());
}

// The message names the missing image, and no half-built folder is left in temp.
TEST(ConvertAndUpload, AMissingPageImageIsReportedAndLeavesNoFolder) {
    Session s;
    QFile::remove(s.dir.file("img/p1.jpg"));
    s.prompter.answers = {Answer::Yes, Answer::Yes};
    EXPECT_EQ(convertAndUpload(s.context, s.windows), PostingEnd::Failed);
    ASSERT_EQ(s.prompter.messages.size(), 3u);
    EXPECT_TRUE(s.prompter.messages[2].text.contains("p1.jpg"));
    EXPECT_TRUE(QDir(s.dir.file("temp")).isEmpty());
}

// Every entry below `folder`, hidden ones too.
QStringList everythingIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Each name has a path separator, a leading "..", a newline or a colon. The procedure must fail
// after the login and before any write, with the name in its message; filesUnder compares the
// whole tree before and after.
TEST(ConvertAndUpload, ALoginNameThatIsNoPlainNameIsRefusedBeforeAnythingIsWritten) {
    for (const char* name : {"../abcdefg", "ab/cdefghi", "ab\\cdefghi", "..abcdefgh", "abc\ndefghi", "abc:defghi"}) {
        Session s;
        s.windows.loginName = QString::fromUtf8(name);
        const QStringList before = filesUnder(s.dir.path());
        s.prompter.answers = {Answer::Yes, Answer::Yes};
        EXPECT_EQ(convertAndUpload(s.context, s.windows), PostingEnd::Failed) << name;
        EXPECT_EQ(filesUnder(s.dir.path()), before) << name;
        EXPECT_TRUE(everythingIn(s.dir.file("temp")).isEmpty()) << name;
        ASSERT_EQ(s.prompter.messages.size(), 3u) << name;
        EXPECT_TRUE(s.prompter.messages[2].text.contains(s.windows.loginName));
        EXPECT_TRUE(s.windows.transfers.isEmpty());
    }
}

// With a null banner picture, a third question follows the first two. No stops before the login
// with nothing in temp; Yes goes on and writes a white 80 by 60 banner.
TEST(ConvertAndUpload, WithoutABannerTheAuthorIsAskedBeforeABlankOneIsSent) {
    const QString question = QStringLiteral("バナーが置かれていません。\r\n白紙のバナーのままアップロードしますか？");
    Session declined;
    declined.windows.banner = QImage();
    declined.prompter.answers = {Answer::Yes, Answer::Yes, Answer::No};
    EXPECT_EQ(convertAndUpload(declined.context, declined.windows), PostingEnd::Stopped);
    EXPECT_EQ(declined.prompter.messageTexts(), (QStringList{kUploadNow, kReallyStart, question}));
    EXPECT_EQ(declined.windows.logins, 0);
    EXPECT_TRUE(everythingIn(declined.dir.file("temp")).isEmpty());

    Session agreed;
    agreed.windows.banner = QImage();
    agreed.prompter.answers = {Answer::Yes, Answer::Yes, Answer::Yes};
    EXPECT_EQ(convertAndUpload(agreed.context, agreed.windows), PostingEnd::TransferStarted);
    QImageReader reader(agreed.dir.file("temp/0611044516/Banner.jpg"));
    EXPECT_EQ(reader.size(), QSize(80, 60));
    const QColor middle = reader.read().pixelColor(40, 30);
    EXPECT_GT(std::min({middle.red(), middle.green(), middle.blue()}), 240) << "a blank, white banner";
}

// A folder in the template takes the banner's path, so writing the banner fails. The message names
// Banner.jpg with a critical icon, and temp ends up empty.
TEST(ConvertAndUpload, ABannerThatCannotBeWrittenStopsWithNothingLeft) {
    Session s;
    // A folder in the template takes the banner's place.
    QDir().mkpath(s.dir.file("program/java-data/Banner.jpg"));
    s.prompter.answers = {Answer::Yes, Answer::Yes};
    EXPECT_EQ(convertAndUpload(s.context, s.windows), PostingEnd::Failed);
    ASSERT_EQ(s.prompter.messages.size(), 3u);
    EXPECT_TRUE(s.prompter.messages[2].text.contains("Banner.jpg")) << s.prompter.messages[2].text.toStdString();
    EXPECT_EQ(s.prompter.messages[2].icon, Prompter::Icon::Critical);
    EXPECT_TRUE(everythingIn(s.dir.file("temp")).isEmpty());
    EXPECT_TRUE(s.windows.transfers.isEmpty());
}

// A stop of 60000 is clamped to 32767. The upload still starts, and a third message reports the
// clamped value and the count of one.
TEST(ConvertAndUpload, ClampedStopTimesAreToldAsTheExportTellsThem) {
    Session s;
    Page& page = s.work.pages[0];
    page.directions = {Direction::timing(KindStopTime, 60000), Direction::region({{0, 0}, {10, 10}})};
    page.directionCount = 2;
    s.prompter.answers = {Answer::Yes, Answer::Yes};
    EXPECT_EQ(convertAndUpload(s.context, s.windows), PostingEnd::TransferStarted);
    ASSERT_EQ(s.prompter.messages.size(), 3u);
    EXPECT_TRUE(s.prompter.messages[2].text.contains("32767")) << s.prompter.messages[2].text.toStdString();
    EXPECT_TRUE(s.prompter.messages[2].text.contains(" 1 "));
    EXPECT_EQ(s.prompter.messages[2].title, "データの変換");
}

// Two Ok answers acknowledge the two messages shown around the export, the typed input names the
// export folder, and the picked folder is its parent; two Yes answers then start a plain transfer
// of out/comic1.
TEST(ExportAndUpload, AnUntitledWorkExportsWithThePlaceholderTitleThenUploadsTheFolder) {
    Session s;
    s.work.postingInfo.title.clear();
    QDir().mkpath(s.dir.file("out"));
    s.prompter.inputs = {QStringLiteral("comic1")};
    s.prompter.folders = {s.dir.file("out")};
    s.prompter.answers = {Answer::Ok, Answer::Ok, Answer::Yes, Answer::Yes};
    EXPECT_EQ(exportAndUpload(s.context, s.windows), PostingEnd::TransferStarted);
    EXPECT_EQ(s.windows.transfers, QStringList{s.dir.file("out/comic1")});
    // The empty title is replaced only in the page, by a placeholder written as character
    // references.
    EXPECT_EQ(readAll(s.dir.file("out/comic1/index.html")),
              "\r\n<title>&#12383;&#12356;&#12392;&#12427;</title>\r\ncomic1.prop\r\n")
        << "the placeholder title";
    EXPECT_TRUE(s.work.postingInfo.title.isEmpty()) << "the work keeps its own title";
    // An export writes no banner.
    EXPECT_FALSE(QFileInfo::exists(s.dir.file("out/comic1/Banner.jpg")));
    EXPECT_EQ(s.prompter.messageTexts().mid(1),
              (QStringList{"変換は終了しました", kUploadNow, kReallyStart}));
    EXPECT_EQ(s.windows.logins, 0) << "the service login is the posting path's only";
    EXPECT_TRUE(s.windows.posted.isEmpty()) << "no posting notification for a plain transfer";
}

TEST(ExportAndUpload, ATitledWorkKeepsItsTitle) {
    Session s;
    QDir().mkpath(s.dir.file("out"));
    s.prompter.inputs = {QStringLiteral("comic1")};
    s.prompter.folders = {s.dir.file("out")};
    s.prompter.answers = {Answer::Ok, Answer::Ok, Answer::Yes, Answer::Yes};
    EXPECT_EQ(exportAndUpload(s.context, s.windows), PostingEnd::TransferStarted);
    const QByteArray page = readAll(s.dir.file("out/comic1/index.html"));
    EXPECT_TRUE(page.contains("My &lt;Comic&gt;")) << page.toStdString();
}

// A No to the upload question stops, but the exported folder and its property file remain.
TEST(ExportAndUpload, DecliningTheUploadKeepsTheExport) {
    Session s;
    QDir().mkpath(s.dir.file("out"));
    s.prompter.inputs = {QStringLiteral("comic1")};
    s.prompter.folders = {s.dir.file("out")};
    s.prompter.answers = {Answer::Ok, Answer::Ok, Answer::No};
    EXPECT_EQ(exportAndUpload(s.context, s.windows), PostingEnd::Stopped);
    EXPECT_TRUE(QFileInfo(s.dir.file("out/comic1/comic1.prop")).isFile());
    EXPECT_EQ(s.windows.logins, 0);
}

// An exported folder "comic1" with everything the check looks for.
QString exportedFolder(const TempDir& dir, const QString& propertyFile = QStringLiteral("comic1.prop")) {
    dir.write("out/comic1/index.html", "page");
    dir.write("out/comic1/lumaplay.js", "viewer");
    dir.write("out/comic1/images/phases/p1.jpg", "jpeg");
    dir.write("out/comic1/" + propertyFile, "prop");
    return dir.file("out/comic1");
}

// The picked path has a trailing slash, yet the transfer gets the folder itself. Only the transfer
// confirmation is shown, and there is no login.
TEST(SendExportedFolder, AcceptsACompleteExportAndUploadsIt) {
    Session s;
    const QString folder = exportedFolder(s.dir);
    s.prompter.folders = {folder + "/"};
    s.prompter.answers = {Answer::Yes};
    EXPECT_EQ(sendExportedFolder(s.context, s.windows), PostingEnd::TransferStarted);
    EXPECT_EQ(s.windows.transfers, QStringList{folder});
    EXPECT_EQ(s.prompter.prompts,
              QStringList{"出力のときに指定した、データを出力したディレクトリを指定してください。"});
    EXPECT_EQ(s.prompter.messageTexts(), QStringList{kReallyStart});
}

// Each case spoils one entry, by renaming the property file, removing a file, or swapping a file
// and a folder. Each must give the single refusal message with an empty title and no login.
TEST(SendExportedFolder, RefusesAFolderMissingAnyOfTheFourEntries) {
    struct Case {
        const char* name;
        std::function<void(const TempDir&)> spoil;
    };
    const Case cases[] = {
        {"property file named otherwise",
         [](const TempDir& d) {
             QFile::rename(d.file("out/comic1/comic1.prop"), d.file("out/comic1/other.prop"));
         }},
        {"no index.html", [](const TempDir& d) { QFile::remove(d.file("out/comic1/index.html")); }},
        {"no lumaplay.js", [](const TempDir& d) { QFile::remove(d.file("out/comic1/lumaplay.js")); }},
        {"images is a file",
         [](const TempDir& d) {
             QDir(d.file("out/comic1/images")).removeRecursively();
             d.write("out/comic1/images", "not a folder");
         }},
        {"index.html is a folder",
         [](const TempDir& d) {
             QFile::remove(d.file("out/comic1/index.html"));
             QDir().mkpath(d.file("out/comic1/index.html"));
         }},
    };
    for (const Case& c : cases) {
        Session s;
        const QString folder = exportedFolder(s.dir);
        c.spoil(s.dir);
        s.prompter.folders = {folder};
        EXPECT_EQ(sendExportedFolder(s.context, s.windows), PostingEnd::Failed) << c.name;
        ASSERT_EQ(s.prompter.messages.size(), 1u) << c.name;
        EXPECT_EQ(s.prompter.messages[0].text, kBadFolder);
        EXPECT_EQ(s.prompter.messages[0].title, "");
        EXPECT_EQ(s.windows.logins, 0);
    }
}

// An empty or blank pick asks whether to stop. No shows the picker again and Yes ends as Stopped;
// a real folder on the second pick goes on to a plain transfer with no login.
TEST(SendExportedFolder, AnEmptyPickAsksWhetherToStop) {
    Session s;
    const QString folder = exportedFolder(s.dir);
    s.prompter.folders = {QString(), QStringLiteral("  ")};
    s.prompter.answers = {Answer::No, Answer::Yes};
    EXPECT_EQ(sendExportedFolder(s.context, s.windows), PostingEnd::Stopped);
    ASSERT_EQ(s.prompter.messages.size(), 2u);
    EXPECT_EQ(s.prompter.messages[0].text, "転送を中止しますか");
    EXPECT_EQ(s.prompter.messages[0].title, "データの転送");
    EXPECT_EQ(s.prompter.prompts.size(), 2);

    Session again;
    const QString picked = exportedFolder(again.dir);
    again.prompter.folders = {QString(), picked};
    again.prompter.answers = {Answer::No, Answer::Yes};
    EXPECT_EQ(sendExportedFolder(again.context, again.windows), PostingEnd::TransferStarted);
    EXPECT_EQ(again.prompter.prompts.size(), 2) << "No shows the picker again";
    EXPECT_EQ(again.windows.logins, 0);
    EXPECT_EQ(again.windows.transfers, QStringList{picked});
    EXPECT_TRUE(again.windows.posted.isEmpty());
}

}  // namespace
