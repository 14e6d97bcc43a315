/*
 * These tests cover saving and opening project packages. A package is a count line and the entry
 * names, then a 32-bit length for each entry, then the data entry and the page images in order.
 * Opening unpacks the images into the editor's own folder under the temporary root. The fixture
 * keeps a single ProjectPlaces for the whole test, as one editor would. ScriptedPrompter supplies
 * queued file names and answers, and it records messages, save suggestions, file dialogs and busy
 * spans. The tests run round trips, then refusals of bad input, damaged and hostile packages, two
 * editors at once, and the warning for a package that another editor holds.
 */
#include "core/project/project_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <functional>
#include <random>

#include "core/formats/data_entry.h"
#include "core/formats/package_container.h"
#include "support/file_size_limit.h"
#include "support/jpeg_files.h"
#include "support/package_bytes.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace {

// Returns a closed five-point region whose first corner is repeated at the end.
Direction rect(int x0, int y0, int x1, int y1) {
    return Direction::region({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

// The program's word for an unreadable file, then why, in Japanese.
void expectUnreadableBecause(const QString& message, const QString& reason) {
    // A refusal message is the unreadable-file text, two CRs, and then the reason. Because
    // contains("") is always true, an empty reason checks only the lead and that the reason holds
    // Japanese characters.
    const QString lead = kUnreadableMessage + QStringLiteral("\r\r");
    ASSERT_TRUE(message.startsWith(lead)) << message.toStdString();
    const QString why = message.mid(lead.size());
    EXPECT_TRUE(why.contains(reason)) << why.toStdString();
    // Characters at U+3000 and above cover CJK punctuation, kana and kanji, so at least one of
    // them must appear in the reason.
    const bool japanese = std::any_of(why.begin(), why.end(), [](QChar c) { return c.unicode() >= 0x3000; });
    EXPECT_TRUE(japanese) << why.toStdString();
}

// These are the fields a failed open must leave unchanged. It compares storedPages(), not pages.
void expectSameWork(const Work& a, const Work& b) {
    EXPECT_EQ(a.pageCount, b.pageCount);
    EXPECT_EQ(a.storedPages(), b.storedPages());
    EXPECT_EQ(a.postingInfo, b.postingInfo);
    EXPECT_EQ(a.projectPath, b.projectPath);
    EXPECT_EQ(a.workingPage, b.workingPage);
    EXPECT_EQ(a.currentPage, b.currentPage);
}

class ProjectFiles : public ::testing::Test {
protected:
    TempDir temp;     // the temporary folder the working folder lives in
    TempDir files;    // the author's images and packages
    TempDir program;  // the program folder
    ScriptedPrompter prompter;
    // One editor's places for the whole test, as an editor keeps them.
    ProjectPlaces editor{ProgramFolder{program.path(), program.file("user")}, temp.path()};

    const ProjectPlaces& places() const { return editor; }
    QString editorFolder() const {
        const auto folder = editor.editorFolder();
        EXPECT_TRUE(folder.ok()) << folder.error().toStdString();
        return folder.ok() ? folder.value() : QString();
    }
    // Another editor running beside this one, for the same user.
    ProjectPlaces otherEditor() const { return {editor.program, temp.path()}; }

    QString image(const QString& name, int seed) {
        const QString path = files.file(name);
        EXPECT_TRUE(
            QFileInfo::exists(writeJpeg(path, 16 + seed, 12, QColor::fromHsv((seed * 47) % 360, 160, 220))));
        return path;
    }

    // A work whose pages show the given image files, each with a stop time
    // and a region, and some posting information.
    Work workOf(const QStringList& imagePaths) {
        Work work;
        work.postingInfo.title = QStringLiteral("表題");
        work.postingInfo.proFlag = 1;
        work.postingInfo.magazine = "Monthly";
        for (int i = 0; i < imagePaths.size(); ++i) {
            resetWorkingPage(work);
            work.workingPage.directions.push_back(rect(i, i, 100 + i, 50 + i));
            work.workingPage.directionCount = 3;
            work.workingPage.imagePath = imagePaths[i];
            // Setting the current page one past the last stored page makes storeWorkingPage append
            // a new page instead of replacing one.
            work.currentPage = work.pageCount + 1;
            EXPECT_EQ(storeWorkingPage(work), StoreResult::Appended);
        }
        return work;
    }

    Work twoPageWork() { return workOf({image("a.jpg", 1), image("b.jpeg", 2)}); }

    QString saveAs(Work& work, const QString& name) {
        const QString path = files.file(name);
        // The prompter takes the next queued name as the dialog's choice, and the next answer for
        // an overwrite question if one is asked.
        prompter.fileNames.push_back(path);
        prompter.answers.push_back(Prompter::Answer::Ok);  // should it ask about overwriting
        EXPECT_TRUE(saveProject(work, prompter, false, places()));
        return path;
    }

    Work opened(const QString& path) {
        Work work;
        EXPECT_TRUE(openProject(work, prompter, path, places()))
            << prompter.messageTexts().join('|').toStdString();
        return work;
    }
};

TEST_F(ProjectFiles, TwoPageWorkSavesAsTheDocumentedPackage) {
    Work work = twoPageWork();
    const QString path = saveAs(work, "work.dat");
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messageTexts().join('|').toStdString();
    // The save dialog was shown once, with the package filter.
    EXPECT_EQ(prompter.prompts, QStringList{"dat|*.dat"});

    WorkData stored{work.postingInfo, work.storedPages()};
    // Inside the package the pages name their images by entry name, not by the author's paths.
    stored.pages[0].imagePath = "_C_001.jpg";
    stored.pages[1].imagePath = "_C_002.jpg";
    const auto entry = encodeDataEntry(stored, DataEntrySignature::Version2);
    ASSERT_TRUE(entry.ok());
    const QByteArray a = readAll(files.file("a.jpg"));
    const QByteArray b = readAll(files.file("b.jpeg"));
    // The layout is a " 3 " count line, then the three names each ending in CRLF, then ByteWriter
    // appends three 32-bit lengths, then the bodies in the same order.
    QByteArray expected = " 3 \r\nQXInf.dat\r\n_C_001.jpg\r\n_C_002.jpg\r\n";
    ByteWriter table(expected);
    for (const QByteArray& body : {entry.value(), a, b}) table.i32(static_cast<std::int32_t>(body.size()));
    expected += entry.value() + a + b;
    EXPECT_EQ(readAll(path), expected);

    // The work in memory keeps its own image paths.
    EXPECT_EQ(work.pages[0].imagePath, files.file("a.jpg"));
    EXPECT_EQ(work.pages[1].imagePath, files.file("b.jpeg"));
    EXPECT_EQ(work.projectPath, path);
    // The editor's folder holds the data entry of the last save.
    EXPECT_EQ(readAll(editorFolder() + "QXInf.dat"), entry.value());
}

TEST_F(ProjectFiles, OpeningGivesTheWorkBackWithImagesInTheEditorsFolder) {
    Work work = twoPageWork();
    const QString path = saveAs(work, "work.dat");
    Work back = opened(path);
    EXPECT_EQ(back.postingInfo, work.postingInfo);
    EXPECT_EQ(back.projectPath, path);
    ASSERT_EQ(back.pageCount, 2);
    const QString unpacked = QFileInfo(back.pages[0].imagePath).path() + u'/';
    EXPECT_TRUE(unpacked.startsWith(editorFolder())) << unpacked.toStdString();
    for (int i = 0; i < 2; ++i) {
        Page expected = work.pages[static_cast<std::size_t>(i)];
        // Unpacked images take the entry name of their 1-based page number.
        expected.imagePath = unpacked + pageImageEntryName(i + 1);
        EXPECT_EQ(back.pages[static_cast<std::size_t>(i)], expected);
        EXPECT_EQ(readAll(expected.imagePath), readAll(work.pages[static_cast<std::size_t>(i)].imagePath));
    }
}

TEST_F(ProjectFiles, OpeningAndSavingAgainWritesTheSameBytes) {
    Work work = twoPageWork();
    // The spare text must survive the round trip for the second save to match the first byte for
    // byte.
    work.pages[1].spareText = "spare bytes from an older file";
    const QString first = saveAs(work, "first.dat");
    Work back = opened(first);
    const QString second = saveAs(back, "second.dat");
    EXPECT_EQ(readAll(second), readAll(first));
    // The overwrite-save goes to the opened package without a dialog.
    const int dialogs = prompter.fileDialogs;
    // With overwrite set and a project path known, no dialog is opened.
    ASSERT_TRUE(saveProject(back, prompter, true, places()));
    EXPECT_EQ(prompter.fileDialogs, dialogs);
    EXPECT_EQ(readAll(second), readAll(first));
}

TEST_F(ProjectFiles, SavingWithNoPagesSaysSoAndAsksNothing) {
    Work work;
    EXPECT_FALSE(saveProject(work, prompter, false, places()));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("データが存在しません。"));
    EXPECT_EQ(prompter.messages[0].icon, Prompter::Icon::Exclamation);
    EXPECT_EQ(prompter.messages[0].buttons, Prompter::Buttons::Ok);
    EXPECT_EQ(prompter.fileDialogs, 0);
}

TEST_F(ProjectFiles, CancelledDialogOrDeclinedOverwriteWritesNothing) {
    Work work = twoPageWork();
    // No name is queued, so the dialog returns cancelled and nothing is written.
    EXPECT_FALSE(saveProject(work, prompter, false, places()));  // dialog cancelled
    EXPECT_TRUE(work.projectPath.isEmpty());

    const QByteArray oldPackage = rawPackage({{"QXInf.dat", "old package"}});
    const QString existing = files.write("old.dat", oldPackage);
    prompter.fileNames.push_back(existing);
    prompter.answers.push_back(Prompter::Answer::Cancel);
    EXPECT_FALSE(saveProject(work, prompter, false, places()));
    ASSERT_EQ(prompter.messages.size(), 1u);
    // The old file is a real package, so after Ok it may be overwritten. A file that is not a
    // package is refused in a later test.
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("すでにファイルが存在します、上書きしますか？"));
    EXPECT_EQ(prompter.messages[0].buttons, Prompter::Buttons::OkCancel);
    EXPECT_EQ(prompter.messages[0].icon, Prompter::Icon::Information);
    EXPECT_EQ(readAll(existing), oldPackage);
    EXPECT_TRUE(work.projectPath.isEmpty());

    prompter.fileNames.push_back(existing);
    prompter.answers.push_back(Prompter::Answer::Ok);
    EXPECT_TRUE(saveProject(work, prompter, false, places()));
    EXPECT_TRUE(readAll(existing).startsWith(" 3 \r\n"));
    EXPECT_EQ(work.projectPath, existing);
}

TEST_F(ProjectFiles, OverwriteSaveAsksForANameOnlyOnce) {
    Work work = twoPageWork();
    prompter.fileNames.push_back(files.file("named.dat"));
    // The first overwrite-save has no project path, so it asks for one. The second uses the path
    // the first one set.
    EXPECT_TRUE(saveProject(work, prompter, true, places()));
    EXPECT_EQ(prompter.fileDialogs, 1);
    work.postingInfo.comment = "changed";
    EXPECT_TRUE(saveProject(work, prompter, true, places()));
    EXPECT_EQ(prompter.fileDialogs, 1);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(opened(files.file("named.dat")).postingInfo.comment, QStringLiteral("changed"));
}

TEST_F(ProjectFiles, AMissingImageStopsTheSaveNamingPageAndFile) {
    Work work = twoPageWork();
    const QString path = saveAs(work, "work.dat");
    const QByteArray before = readAll(path);
    QFile::remove(files.file("b.jpeg"));
    prompter.messages.clear();

    work.postingInfo.title = "new title";
    // The missing image is found before anything is written, so the old package and the project
    // path stay as they were.
    EXPECT_FALSE(saveProject(work, prompter, true, places()));  // not written
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral("2 ﾍﾟｰｼﾞ")));
    EXPECT_TRUE(prompter.messages[0].text.contains(files.file("b.jpeg")));
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(work.projectPath, path);

    prompter.fileNames.push_back(files.file("other.dat"));
    // A save under a new name fails the same way and creates no file.
    EXPECT_FALSE(saveProject(work, prompter, false, places()));  // not written
    EXPECT_FALSE(QFileInfo::exists(files.file("other.dat")));
    EXPECT_EQ(work.projectPath, path);
}

TEST_F(ProjectFiles, AFailureWhileWritingKeepsTheOldPackageAndPath) {
    Work work = twoPageWork();
    const QString path = saveAs(work, "work.dat");
    const QByteArray before = readAll(path);
    // An image too large for the 32-bit length table (sparse: it takes no
    // room on disk) fails once the new package has been started.
    QFile huge(files.file("huge.jpg"));
    // 3 << 30 bytes is 3 GiB, beyond the 32-bit maximum of 2147483647. resize makes a sparse file.
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(3) << 30));
    huge.close();
    work.pages[1].imagePath = huge.fileName();
    prompter.messages.clear();

    EXPECT_FALSE(saveProject(work, prompter, true, places()));  // not written
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains(huge.fileName()));
    EXPECT_EQ(readAll(path), before);
    // The failed write leaves no partial or temporary file beside the target.
    EXPECT_EQ(filesUnder(files.path()), (QStringList{"a.jpg", "b.jpeg", "huge.jpg", "work.dat"}));

    // A target in a folder that does not exist: a message, the path stays.
    work.pages[1].imagePath = files.file("b.jpeg");
    // The target folder does not exist, so the write fails and the project path is unchanged.
    prompter.fileNames.push_back(files.file("no/such/folder/x.dat"));
    EXPECT_FALSE(saveProject(work, prompter, false, places()));  // not written
    EXPECT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(work.projectPath, path);
}

TEST_F(ProjectFiles, WritingAndUnpackingShowTheProgramBusyWithNoMessageMeanwhile) {
    Work work = twoPageWork();
    const QString path = saveAs(work, "work.dat");
    // Each save, open or exit backup adds one busy span.
    EXPECT_EQ(prompter.busySpans, 1);
    Work back = opened(path);
    EXPECT_EQ(prompter.busySpans, 2);
    EXPECT_TRUE(writeExitBackup(work, prompter, places()));
    EXPECT_EQ(prompter.busySpans, 3);

    // Failures are told once the busy span has ended.
    QFile::remove(files.file("b.jpeg"));
    EXPECT_FALSE(saveProject(work, prompter, true, places()));  // not written
    EXPECT_FALSE(writeExitBackup(work, prompter, places()));
    // With the editor's folder gone, the unpacking fails.
    ASSERT_TRUE(QDir(editorFolder()).removeRecursively());
    EXPECT_FALSE(openProject(back, prompter, path, places()));
    // The three failing calls add three spans to make six, the depth is back to 0, and every
    // message was shown outside a span.
    EXPECT_EQ(prompter.busySpans, 6);
    EXPECT_EQ(prompter.busyDepth, 0);
    ASSERT_EQ(prompter.messages.size(), 3u) << prompter.messageTexts().join('|').toStdString();
    for (const auto& shown : prompter.messages) EXPECT_FALSE(shown.whileBusy) << shown.text.toStdString();
}

TEST_F(ProjectFiles, TooManyPagesForTheReaderAreRefused) {
    const QString shared = image("shared.jpg", 3);
    // 255 pages that all share one image are refused with a message mentioning 254. After one page
    // is deleted, 254 pages save and open.
    Work work = workOf(QStringList(255, shared));
    prompter.fileNames.push_back(files.file("big.dat"));
    EXPECT_FALSE(saveProject(work, prompter, false, places()));  // not written
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral("254")))
        << prompter.messages[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(files.file("big.dat")));

    deletePage(work, 0);
    prompter.fileNames.push_back(files.file("big.dat"));
    EXPECT_TRUE(saveProject(work, prompter, false, places()));
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(opened(files.file("big.dat")).pageCount, 254);
}

TEST_F(ProjectFiles, TextThatCannotBeStoredIsRefusedBeforeWriting) {
    Work work = twoPageWork();
    // A 70000-character comment and then an emoji: each is refused before any file is made, and
    // the message names the comment or the emoji.
    work.postingInfo.comment = QString(70000, QLatin1Char('c'));
    prompter.fileNames.push_back(files.file("long.dat"));
    EXPECT_FALSE(saveProject(work, prompter, false, places()));  // not written
    work.postingInfo.comment = QStringLiteral("emoji 😀");
    prompter.fileNames.push_back(files.file("long.dat"));
    EXPECT_FALSE(saveProject(work, prompter, false, places()));  // not written
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral("コメント")));
    EXPECT_TRUE(prompter.messages[1].text.contains(QStringLiteral("😀")));
    EXPECT_FALSE(QFileInfo::exists(files.file("long.dat")));
    EXPECT_TRUE(work.projectPath.isEmpty());
}

TEST_F(ProjectFiles, ExitBackupIsAnUnsignedPackageInTheProgramFolder) {
    Work work = twoPageWork();
    // The project path is set so the test can show that the backup does not change it.
    work.projectPath = files.file("mine.dat");
    ASSERT_TRUE(writeExitBackup(work, prompter, places()));
    // The backup is a package named QXInf.dat in the program folder whose data entry has no
    // signature.
    const QString backup = program.file("QXInf.dat");
    QFile file(backup);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto entries = readPackageIndex(file);
    ASSERT_TRUE(entries.ok());
    const auto body = readPackageEntry(file, entries.value()[0]);
    ASSERT_TRUE(body.ok());
    WorkData stored{work.postingInfo, work.storedPages()};
    stored.pages[0].imagePath = "_C_001.jpg";
    stored.pages[1].imagePath = "_C_002.jpg";
    EXPECT_EQ(body.value(), encodeDataEntry(stored, DataEntrySignature::None).value());
    // The backup is not the author's project.
    EXPECT_EQ(work.projectPath, files.file("mine.dat"));

    // It opens again: its data entry is read whole though it has no signature.
    Work other = opened(backup);
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messageTexts().join('|').toStdString();
    EXPECT_EQ(other.postingInfo, work.postingInfo);
    ASSERT_EQ(other.pageCount, 2);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(other.pages[i].directions, work.pages[i].directions);
        EXPECT_EQ(readAll(other.pages[i].imagePath), readAll(work.pages[i].imagePath));
    }
}

// A version-1 data entry: no posting information, signed 0x00A5A501.
QByteArray version1Entry(const std::vector<Page>& pages) {
    // The entry is built as version 2. Its first four bytes are then replaced, and the 28 bytes of
    // posting information after them are dropped.
    const auto v2 = encodeDataEntry(WorkData{{}, pages}, DataEntrySignature::Version2);
    EXPECT_TRUE(v2.ok());
    return QByteArray::fromHex("01A5A500") + v2.value().mid(4 + 28);
}

TEST_F(ProjectFiles, Version1PackageOpensWithEmptyPostingInfo) {
    Page page = twoPageWork().pages[0];
    const QByteArray jpeg = readAll(page.imagePath);
    page.imagePath = "_C_001.jpg";
    const QString path =
        files.write("v1.dat", rawPackage({{"QXInf.dat", version1Entry({page})}, {"_C_001.jpg", jpeg}}));

    Work work;
    work.postingInfo.title = "from before";
    ASSERT_TRUE(openProject(work, prompter, path, places()));
    // A version-1 entry has no posting information, so the earlier title is cleared.
    EXPECT_EQ(work.postingInfo, PostingInfo{});
    ASSERT_EQ(work.pageCount, 1);
    EXPECT_TRUE(work.pages[0].imagePath.startsWith(editorFolder()));
    EXPECT_TRUE(work.pages[0].imagePath.endsWith("/_C_001.jpg"));
    page.imagePath = work.pages[0].imagePath;
    EXPECT_EQ(work.pages[0], page);
    EXPECT_EQ(readAll(page.imagePath), jpeg);
}

TEST_F(ProjectFiles, BareVersion1DataFileKeepsItsImagePaths) {
    Page page = twoPageWork().pages[1];
    // This is a data entry written on its own, outside any package. Its image paths are kept as
    // stored, and the project path is the file itself.
    const QString path = files.write("bare.dat", version1Entry({page}));
    Work work;
    ASSERT_TRUE(openProject(work, prompter, path, places()));
    ASSERT_EQ(work.pageCount, 1);
    EXPECT_EQ(work.pages[0], page);
    EXPECT_EQ(work.projectPath, path);
}

// Undoing an open brings the earlier work back, so its images must stay.
TEST_F(ProjectFiles, OpeningKeepsTheImagesOfEveryWorkOpenedBefore) {
    Work two = twoPageWork();
    const QString twoPath = saveAs(two, "two.dat");
    Work one = workOf({image("c.jpg", 5)});
    const QString onePath = saveAs(one, "one.dat");
    const Work first = opened(twoPath);
    const Work second = opened(onePath);
    const Work third = opened(twoPath);
    for (const Work* w : {&first, &second, &third})
        for (const Page& page : w->storedPages()) EXPECT_TRUE(page.imagePath.startsWith(editorFolder()));
    // Every open unpacks into a fresh subfolder, so reopening two.dat gives new paths while the
    // images of the earlier opens stay readable.
    EXPECT_NE(first.pages[0].imagePath, third.pages[0].imagePath);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(readAll(first.pages[i].imagePath), readAll(two.pages[i].imagePath));
    EXPECT_EQ(readAll(second.pages[0].imagePath), readAll(one.pages[0].imagePath));
}

TEST_F(ProjectFiles, OpeningAMissingFileSaysSo) {
    Work work = twoPageWork();
    const Work before = work;
    EXPECT_FALSE(openProject(work, prompter, files.file("nothing.dat"), places()));
    // The message is the text, two CRs, and then the path.
    EXPECT_EQ(prompter.messageTexts(),
              QStringList{QStringLiteral("ファイルが存在しません\r\r") + files.file("nothing.dat")});
    expectSameWork(work, before);
}

TEST_F(ProjectFiles, DamagedAndHostilePackagesChangeNothing) {
    // The open work came from a package, so its images live in the working
    // folder: a failed open must leave them there.
    Work original = twoPageWork();
    const QString good = saveAs(original, "good.dat");
    Work work = opened(good);
    // Loading a page makes the working page come from the package as well, so the failed opens
    // must leave it alone too.
    loadPage(work, 0);
    const Work before = work;
    const QStringList tempBefore = filesUnder(temp.path());
    const QByteArray goodBytes = readAll(good);
    const QByteArray jpeg = readAll(files.file("a.jpg"));
    const QByteArray entry = readAll(editorFolder() + "QXInf.dat");
    // An unsigned entry with no pages; the case below adds one byte after it.
    const QByteArray unsignedEntry = encodeDataEntry(WorkData{{}, {}}, DataEntrySignature::None).value();
    // The 28 zero bytes fill the posting information, so the four bytes after them are read as the
    // page count.
    const QByteArray emptyInfo(28, '\0');
    Page outside = original.pages[0];
    // A page whose image path leaves the package has to be refused when it is unpacked.
    outside.imagePath = "../../home/someone/secret.jpg";
    const QByteArray pageNamingAPath =
        encodeDataEntry(WorkData{{}, {outside}}, DataEntrySignature::Version2).value();
    QList<RawEntry> tooMany{{"QXInf.dat", entry}};
    // The data entry plus 255 images makes 256 entries, one more than the header allows.
    for (int i = 1; i < 256; ++i) tooMany.push_back({pageImageEntryName(i).toLatin1(), "x"});

    struct Case {
        const char* what;
        QByteArray bytes;
        QString reason;
    };
    const QString notAName = QStringLiteral("2 番目のエントリ名がファイル名ではありません");
    const Case cases[] = {
        {"empty file", QByteArray(), QStringLiteral("エントリ数の行がありません")},
        {"header not a number", "package\r\nQXInf.dat\r\n",
         QStringLiteral("1 から 255 までの数ではありません")},
        {"256 entries", rawPackage(tooMany), QStringLiteral("1 から 255 までの数ではありません")},
        {"exit backup data entry with bytes after it",
         rawPackage({{"QXInf.dat", unsignedEntry + "x"}, {"_C_001.jpg", jpeg}}),
         QStringLiteral("形式が違います")},
        {"no data entry", rawPackage({{"_C_001.jpg", jpeg}}),
         QStringLiteral("作品データ（QXInf.dat）がありません")},
        {"empty data entry", rawPackage({{"QXInf.dat", ""}, {"_C_001.jpg", jpeg}}),
         QStringLiteral("作品データ（QXInf.dat）がありません")},
        {"damaged data entry",
         rawPackage({{"QXInf.dat", entry.left(entry.size() - 3)}, {"_C_001.jpg", jpeg}}),
         QStringLiteral("ページの記録が壊れています")},
        {"absurd page count",
         rawPackage(
             {{"QXInf.dat", QByteArray::fromHex("02A5A500") + emptyInfo + QByteArray::fromHex("FFFFFF7F")}}),
         QStringLiteral("ページの記録が壊れています")},
        {"negative page count",
         rawPackage(
             {{"QXInf.dat", QByteArray::fromHex("02A5A500") + emptyInfo + QByteArray::fromHex("FFFFFFFF")}}),
         QStringLiteral("ページの記録が壊れています")},
        {"name climbing one", rawPackage({{"QXInf.dat", entry}, {"../evil.jpg", jpeg}}), notAName},
        {"name climbing two", rawPackage({{"QXInf.dat", entry}, {"../../evil.jpg", jpeg}}), notAName},
        {"name climbing backslash", rawPackage({{"QXInf.dat", entry}, {"..\\..\\evil.jpg", jpeg}}), notAName},
        {"name absolute", rawPackage({{"QXInf.dat", entry}, {files.file("abs-evil.jpg").toUtf8(), jpeg}}),
         notAName},
        {"name into a folder", rawPackage({{"QXInf.dat", entry}, {"sub/evil.jpg", jpeg}}), notAName},
        {"name drive", rawPackage({{"QXInf.dat", entry}, {"C:evil.jpg", jpeg}}), notAName},
        {"name NUL", rawPackage({{"QXInf.dat", entry}, {QByteArray("evil\0.jpg", 9), jpeg}}), notAName},
        {"name escape", rawPackage({{"QXInf.dat", entry}, {"evil\x1b.jpg", jpeg}}), notAName},
        {"name parent alone", rawPackage({{"QXInf.dat", entry}, {"..", jpeg}}), notAName},
        // Found by fuzzing: 95 bytes in the package, 265 as a file name.
        {"name too long once unpacked",
         rawPackage({{"QXInf.dat", entry}, {"_C_0" + QByteArray(85, '\xCB') + "01.jpg", jpeg}}), notAName},
        {"page naming a path", rawPackage({{"QXInf.dat", pageNamingAPath}, {"_C_001.jpg", jpeg}}),
         QStringLiteral("ページの画像がパッケージの外を指しています")},
    };
    // Each case gets a new file: truncating one just written makes the
    // file system flush it, which would make this test slow.
    const auto writeBad = [&](const QByteArray& bytes) {
        QFile::remove(files.file("bad.dat"));
        return files.write("bad.dat", bytes);
    };
    for (const Case& c : cases) {
        prompter.messages.clear();
        const QString bad = writeBad(c.bytes);
        EXPECT_FALSE(openProject(work, prompter, bad, places())) << c.what;
        ASSERT_EQ(prompter.messages.size(), 1u) << c.what;
        expectUnreadableBecause(prompter.messages[0].text, c.reason);
        // A refused open leaves the work unchanged, and nothing unpacked remains in the temporary
        // root.
        expectSameWork(work, before);
        EXPECT_EQ(filesUnder(temp.path()), tempBefore) << c.what;
    }
    // Cut short at every byte: header, names, length table, data entry, images.
    for (qsizetype n = 0; n < goodBytes.size(); ++n) {
        const QString bad = writeBad(goodBytes.left(n));
        ASSERT_FALSE(openProject(work, prompter, bad, places())) << "cut at " << n;
    }
    expectSameWork(work, before);
    EXPECT_EQ(filesUnder(temp.path()), tempBefore);
    EXPECT_EQ(filesUnder(files.path()), (QStringList{"a.jpg", "b.jpeg", "bad.dat", "good.dat"}));
    // No entry name managed to write a file above the temporary root.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(temp.path()).dir().filePath("evil.jpg")));
}

TEST_F(ProjectFiles, RandomlyDamagedPackagesOpenOrAreRefusedButNeverEscape) {
    Work original = twoPageWork();
    const QByteArray goodBytes = readAll(saveAs(original, "good.dat"));
    // Bytes are changed only before the first image, in the header, names, length table and data
    // entry.
    const qsizetype imagesStart = goodBytes.indexOf(readAll(files.file("a.jpg")));
    ASSERT_GT(imagesStart, 0);
    // A fixed seed makes every run damage the same bytes.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<qsizetype> position(0, imagesStart - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes = goodBytes;
        // The number of changed bytes cycles from 1 to 4 as the rounds go on.
        for (int flips = 1 + round % 4; flips > 0; --flips)
            bytes[position(random)] = static_cast<char>(byte(random));
        QFile::remove(files.file("bad.dat"));
        Work work;
        prompter.messages.clear();
        // An open may succeed or be refused, but a refusal must leave a single unreadable-file
        // message and an empty work.
        if (!openProject(work, prompter, files.write("bad.dat", bytes), places())) {
            ++refused;
            ASSERT_EQ(prompter.messages.size(), 1u) << "round " << round;
            expectUnreadableBecause(prompter.messages[0].text, QString());
            EXPECT_EQ(work.pageCount, 0);
        }
        for (const QString& file : filesUnder(temp.path()))
            ASSERT_TRUE(file.startsWith(QStringLiteral("_Ovrint-%1/").arg(::getuid()))) << file.toStdString();
    }
    // At least some of the damage must be caught, or the checks above would prove nothing.
    EXPECT_GT(refused, 0);
}

TEST_F(ProjectFiles, TwoEditorsAtOnceKeepTheirOwnImages) {
    Work two = twoPageWork();
    const QString twoPath = saveAs(two, "two.dat");
    Work one = workOf({image("c.jpg", 5)});
    const QString onePath = saveAs(one, "one.dat");
    const ProjectPlaces other = otherEditor();
    const auto openIn = [&](const ProjectPlaces& editor, const QString& path) {
        Work work;
        EXPECT_TRUE(openProject(work, prompter, path, editor))
            << prompter.messageTexts().join('|').toStdString();
        return work;
    };
    // Each opens its package, then opens it again, as an earlier open
    // emptied the shared folder under the other editor's feet.
    const Work mine = openIn(places(), twoPath);
    const Work theirs = openIn(other, onePath);
    const Work mineAgain = openIn(places(), twoPath);
    const Work theirsAgain = openIn(other, onePath);

    const QString otherFolder = other.editorFolder().value();
    // The two ProjectPlaces have different editor folders.
    EXPECT_NE(otherFolder, editorFolder());
    const auto expectImagesOf = [](const Work& opened, const Work& saved, const QString& folder) {
        ASSERT_EQ(opened.pageCount, saved.pageCount);
        for (std::size_t i = 0; i < saved.pages.size(); ++i) {
            EXPECT_TRUE(opened.pages[i].imagePath.startsWith(folder))
                << opened.pages[i].imagePath.toStdString();
            EXPECT_EQ(readAll(opened.pages[i].imagePath), readAll(saved.pages[i].imagePath));
        }
    };
    for (const Work* work : {&mine, &mineAgain}) expectImagesOf(*work, two, editorFolder());
    for (const Work* work : {&theirs, &theirsAgain}) expectImagesOf(*work, one, otherFolder);
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messageTexts().join('|').toStdString();
}

TEST_F(ProjectFiles, APackageAnotherEditorHasOpenOpensAfterAWarning) {
    Work work = twoPageWork();
    const QString shared = saveAs(work, "shared.dat");
    // After this save, "elsewhere.dat" is the package this editor holds, so "shared.dat" is free
    // for the other editor.
    const QString elsewhere = saveAs(work, "elsewhere.dat");  // this editor's project now
    ASSERT_TRUE(QFile::link(shared, files.file("link.dat")));
    const ProjectPlaces other = otherEditor();
    // The messages an open showed; the package opens whatever they say.
    const auto openIn = [&](const ProjectPlaces& editor, const QString& path) {
        prompter.messages.clear();
        Work opened;
        EXPECT_TRUE(openProject(opened, prompter, path, editor));
        EXPECT_EQ(opened.pageCount, 2);
        return prompter.messageTexts();
    };
    const auto expectWarning = [](const QStringList& shown, const QString& path) {
        ASSERT_EQ(shown.size(), 1u);
        // The warning starts with a fixed sentence and names the path as it was given, link or
        // not.
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("このファイルは別の Tavrel で開かれています。")));
        EXPECT_TRUE(shown[0].contains(path));
    };

    // Each editor holds only the package it last opened or saved. Here the other editor opens
    // "shared.dat" freely. This editor is then warned for it, directly and through the link. Once
    // the other editor moves to "elsewhere.dat", this editor opens "shared.dat" without a warning.
    EXPECT_EQ(openIn(other, shared), QStringList());
    expectWarning(openIn(places(), shared), shared);
    expectWarning(openIn(places(), files.file("link.dat")), files.file("link.dat"));
    EXPECT_EQ(openIn(other, shared), QStringList()) << "its own package";
    // Another package takes the place of the first, whose lock goes.
    EXPECT_EQ(openIn(other, elsewhere), QStringList());
    EXPECT_EQ(openIn(places(), shared), QStringList());
    // Saving makes a package this editor's as well.
    const QString saved = saveAs(work, "saved.dat");
    // Saving made "saved.dat" this editor's package, so the other editor is warned.
    expectWarning(openIn(other, saved), saved);
    // An editor that ends lets go of its package.
    {
        const ProjectPlaces third = otherEditor();
        EXPECT_EQ(openIn(third, elsewhere), QStringList());
        // The third editor holds "elsewhere.dat", so the other editor is warned until the third
        // editor's places go out of scope.
        expectWarning(openIn(other, elsewhere), elsewhere);
    }
    EXPECT_EQ(openIn(other, elsewhere), QStringList());
}

TEST_F(ProjectFiles, TheSaveDialogOffersThePackageElseAnUntitledNameWhereTheLastOneWas) {
    ASSERT_TRUE(QDir().mkpath(files.file("packages")));
    Work kept = twoPageWork();  // its images lie in another folder
    const QString keptPath = saveAs(kept, "packages/kept.dat");
    const QString untitled = QStringLiteral("無題.dat");
    const QString untitledBeside = files.file("packages/無題.dat");
    using Step = std::function<void(Work&, const ProjectPlaces&)>;
    // openInto opens the package into the case's work. openElsewhere opens it into a throwaway
    // work, so the case's work stays new while the editor remembers where the package was.
    const auto openInto = [&](const QString& path) {
        return [this, path](Work& work, const ProjectPlaces& editor) {
            (void)openProject(work, prompter, path, editor);
        };
    };
    const auto openElsewhere = [&](const QString& path) {
        return [this, path](Work&, const ProjectPlaces& editor) {
            Work other;
            (void)openProject(other, prompter, path, editor);
        };
    };
    const QString bad = files.write("bad.dat", "not a package");
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool overwrite;
        QString offered;
    };
    // With nothing opened or saved, the suggestion is a bare untitled name. When the work came
    // from a package, the package's path is suggested. Otherwise an untitled name is offered in
    // the folder of the last package opened or saved, and a failed open does not move it.
    const Case cases[] = {
        {"nothing opened or saved yet", {}, false, untitled},
        {"overwrite-save before any", {}, true, untitled},
        {"the open package", {openInto(keptPath)}, false, keptPath},
        {"a new work after an open", {openElsewhere(keptPath)}, false, untitledBeside},
        {"a new work after a save",
         {[&](Work&, const ProjectPlaces& editor) {
             Work copy = kept;
             prompter.fileNames.push_back(files.file("packages/copy.dat"));
             ASSERT_TRUE(saveProject(copy, prompter, false, editor));
         }},
         false,
         untitledBeside},
        {"a failed open changes nothing",
         {openElsewhere(keptPath), openElsewhere(bad)},
         false,
         untitledBeside},
    };
    for (const Case& c : cases) {
        // Each case uses fresh places, so the folders remembered in earlier cases do not carry
        // over.
        const ProjectPlaces fresh = otherEditor();
        Work work = workOf({image("page.jpg", 4)});
        for (const Step& step : c.steps) step(work, fresh);
        prompter.saveSuggestions.clear();
        // No name is queued, so the dialog is cancelled after its suggestion has been recorded.
        EXPECT_FALSE(saveProject(work, prompter, c.overwrite, fresh)) << c.what;  // the dialog is cancelled
        EXPECT_EQ(prompter.saveSuggestions, QStringList{c.offered}) << c.what;
    }
}

TEST_F(ProjectFiles, SavingNeverWritesOverAFileThatIsNotAPackage) {
    Work work = twoPageWork();
    struct Case {
        const char* what;
        QString path;
    };
    // None of these targets is a package: a page image, an empty file, and text named like a
    // package.
    const Case cases[] = {
        {"a page image", work.pages[0].imagePath},
        {"an empty file", files.write("empty.dat", "")},
        {"a text named like a package", files.write("notes.dat", "a note\r\n")},
    };
    for (const Case& c : cases) {
        const QByteArray before = readAll(c.path);
        prompter.messages.clear();
        prompter.fileNames.push_back(c.path);
        EXPECT_FALSE(saveProject(work, prompter, false, places())) << c.what;
        ASSERT_EQ(prompter.messages.size(), 1u) << c.what;
        EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral("上書きしませんでした"))) << c.what;
        EXPECT_TRUE(prompter.messages[0].text.contains(c.path)) << c.what;
        // Overwrite-save to such a file is refused as well.
        const Status written = writeProject(work, c.path, places());
        ASSERT_FALSE(written.ok()) << c.what;
        EXPECT_TRUE(written.error().contains(c.path)) << c.what;
        EXPECT_EQ(readAll(c.path), before) << c.what;
        EXPECT_TRUE(work.projectPath.isEmpty()) << c.what;
    }
}

TEST_F(ProjectFiles, AnOpenThatFailsHalfWayKeepsTheOpenWorksImages) {
    Work small = twoPageWork();
    const QString smallPath = saveAs(small, "small.dat");
    // Noise compresses badly: this page's image is far larger than the limit below.
    QImage noise(320, 320, QImage::Format_RGB32);
    std::mt19937 random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, random() | 0xFF000000u);
    ASSERT_TRUE(noise.save(files.file("noise.jpg"), "JPG", 95));
    // The noise image must be over 64 KiB so that the limit stops the open at it and not earlier.
    ASSERT_GT(QFileInfo(files.file("noise.jpg")).size(), 64 * 1024);
    Work large = workOf({image("first.jpg", 6), files.file("noise.jpg")});
    const QString largePath = saveAs(large, "large.dat");

    Work work = opened(smallPath);
    const Work before = work;
    const QStringList tempBefore = filesUnder(temp.path());
    prompter.messages.clear();
    {
        // The data entry and the first image fit; the second does not.
        const FileSizeLimit limit(64 * 1024);
        EXPECT_FALSE(openProject(work, prompter, largePath, places()));
    }
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.startsWith(QStringLiteral("作業フォルダに展開できませんでした。")))
        << prompter.messages[0].text.toStdString();
    // The half-finished unpack is removed from the temporary root, and the open work's earlier
    // images are still there and unchanged.
    expectSameWork(work, before);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(readAll(work.pages[i].imagePath), readAll(small.pages[i].imagePath));
    EXPECT_EQ(filesUnder(temp.path()), tempBefore);
}

TEST_F(ProjectFiles, APackageOfNoPagesOpensToAnEmptyWorkWithoutAWord) {
    PostingInfo info;
    info.title = QStringLiteral("空");
    Work empty;
    empty.postingInfo = info;
    // Both the exit backup of an empty work and a signed package with no pages open to an empty
    // work without any message, and the project path becomes the opened file.
    ASSERT_TRUE(writeExitBackup(empty, prompter, places()));
    const QString signedOne = files.write(
        "none.dat",
        rawPackage(
            {{"QXInf.dat", encodeDataEntry(WorkData{info, {}}, DataEntrySignature::Version2).value()}}));
    for (const QString& path : {signedOne, program.file("QXInf.dat")}) {
        Work work = twoPageWork();
        prompter.messages.clear();
        ASSERT_TRUE(openProject(work, prompter, path, places()))
            << prompter.messageTexts().join('|').toStdString();
        EXPECT_TRUE(prompter.messages.empty()) << prompter.messageTexts().join('|').toStdString();
        EXPECT_EQ(work.pageCount, 0);
        EXPECT_TRUE(work.pages.empty());
        EXPECT_EQ(work.postingInfo, info);
        EXPECT_EQ(work.projectPath, path);
    }
}

}  // namespace
