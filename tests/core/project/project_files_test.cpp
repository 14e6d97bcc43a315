#include "core/project/project_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <random>

#include "core/formats/data_entry.h"
#include "core/formats/package_container.h"
#include "support/jpeg_files.h"
#include "support/package_bytes.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace {

Direction rect(int x0, int y0, int x1, int y1) {
    return Direction::region({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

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

    ProjectPlaces places() const {
        return {ProgramFolder{program.path(), program.file("user")}, temp.path()};
    }
    QString workingFolder() const { return temp.path() + QStringLiteral("/_Ovrint-%1/").arg(::getuid()); }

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
            work.currentPage = work.pageCount + 1;
            EXPECT_EQ(storeWorkingPage(work), StoreResult::Appended);
        }
        return work;
    }

    Work twoPageWork() { return workOf({image("a.jpg", 1), image("b.jpeg", 2)}); }

    QString saveAs(Work& work, const QString& name) {
        const QString path = files.file(name);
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
    EXPECT_EQ(prompter.prompts, QStringList{"dat|*.dat"});

    WorkData stored{work.postingInfo, work.storedPages()};
    stored.pages[0].imagePath = "_C_001.jpg";
    stored.pages[1].imagePath = "_C_002.jpg";
    const auto entry = encodeDataEntry(stored, DataEntrySignature::Version2);
    ASSERT_TRUE(entry.ok());
    const QByteArray a = readAll(files.file("a.jpg"));
    const QByteArray b = readAll(files.file("b.jpeg"));
    QByteArray expected = " 3 \r\nQXInf.dat\r\n_C_001.jpg\r\n_C_002.jpg\r\n";
    ByteWriter table(expected);
    for (const QByteArray& body : {entry.value(), a, b}) table.i32(static_cast<std::int32_t>(body.size()));
    expected += entry.value() + a + b;
    EXPECT_EQ(readAll(path), expected);

    // The work in memory keeps its own image paths.
    EXPECT_EQ(work.pages[0].imagePath, files.file("a.jpg"));
    EXPECT_EQ(work.pages[1].imagePath, files.file("b.jpeg"));
    EXPECT_EQ(work.projectPath, path);
    // The working folder holds the data entry of the last save.
    EXPECT_EQ(readAll(workingFolder() + "QXInf.dat"), entry.value());
}

TEST_F(ProjectFiles, OpeningGivesTheWorkBackWithImagesInTheWorkingFolder) {
    Work work = twoPageWork();
    const QString path = saveAs(work, "work.dat");
    Work back = opened(path);
    EXPECT_EQ(back.postingInfo, work.postingInfo);
    EXPECT_EQ(back.projectPath, path);
    ASSERT_EQ(back.pageCount, 2);
    for (int i = 0; i < 2; ++i) {
        Page expected = work.pages[static_cast<std::size_t>(i)];
        expected.imagePath = workingFolder() + pageImageEntryName(i + 1);
        EXPECT_EQ(back.pages[static_cast<std::size_t>(i)], expected);
        EXPECT_EQ(readAll(expected.imagePath), readAll(work.pages[static_cast<std::size_t>(i)].imagePath));
    }
}

TEST_F(ProjectFiles, OpeningAndSavingAgainWritesTheSameBytes) {
    Work work = twoPageWork();
    work.pages[1].spareText = "spare bytes from an older file";
    const QString first = saveAs(work, "first.dat");
    Work back = opened(first);
    const QString second = saveAs(back, "second.dat");
    EXPECT_EQ(readAll(second), readAll(first));
    // The overwrite-save goes to the opened package without a dialog.
    const int dialogs = prompter.fileDialogs;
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
    EXPECT_FALSE(saveProject(work, prompter, false, places()));  // dialog cancelled
    EXPECT_TRUE(work.projectPath.isEmpty());

    const QString existing = files.write("old.dat", "old package");
    prompter.fileNames.push_back(existing);
    prompter.answers.push_back(Prompter::Answer::Cancel);
    EXPECT_FALSE(saveProject(work, prompter, false, places()));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("すでにファイルが存在します、上書きしますか？"));
    EXPECT_EQ(prompter.messages[0].buttons, Prompter::Buttons::OkCancel);
    EXPECT_EQ(prompter.messages[0].icon, Prompter::Icon::Information);
    EXPECT_EQ(readAll(existing), QByteArray("old package"));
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
    EXPECT_TRUE(saveProject(work, prompter, true, places()));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral("2 ﾍﾟｰｼﾞ")));
    EXPECT_TRUE(prompter.messages[0].text.contains(files.file("b.jpeg")));
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(work.projectPath, path);

    prompter.fileNames.push_back(files.file("other.dat"));
    EXPECT_TRUE(saveProject(work, prompter, false, places()));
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
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(3) << 30));
    huge.close();
    work.pages[1].imagePath = huge.fileName();
    prompter.messages.clear();

    EXPECT_TRUE(saveProject(work, prompter, true, places()));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains(huge.fileName()));
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(filesUnder(files.path()), (QStringList{"a.jpg", "b.jpeg", "huge.jpg", "work.dat"}));

    // A target in a folder that does not exist: a message, the path stays.
    work.pages[1].imagePath = files.file("b.jpeg");
    prompter.fileNames.push_back(files.file("no/such/folder/x.dat"));
    EXPECT_TRUE(saveProject(work, prompter, false, places()));
    EXPECT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(work.projectPath, path);
}

TEST_F(ProjectFiles, WritingAndUnpackingShowTheProgramBusyWithNoMessageMeanwhile) {
    Work work = twoPageWork();
    const QString path = saveAs(work, "work.dat");
    EXPECT_EQ(prompter.busySpans, 1);
    Work back = opened(path);
    EXPECT_EQ(prompter.busySpans, 2);
    EXPECT_TRUE(writeExitBackup(work, prompter, places()));
    EXPECT_EQ(prompter.busySpans, 3);

    // Failures are told once the busy span has ended.
    QFile::remove(files.file("b.jpeg"));
    EXPECT_TRUE(saveProject(work, prompter, true, places()));
    EXPECT_FALSE(writeExitBackup(work, prompter, places()));
    // A working folder that is a link is refused, so the unpacking fails.
    ASSERT_TRUE(QDir(workingFolder()).removeRecursively());
    ASSERT_TRUE(QFile::link(files.path(), workingFolder().chopped(1)));
    EXPECT_FALSE(openProject(back, prompter, path, places()));
    EXPECT_EQ(prompter.busySpans, 6);
    EXPECT_EQ(prompter.busyDepth, 0);
    ASSERT_EQ(prompter.messages.size(), 3u) << prompter.messageTexts().join('|').toStdString();
    for (const auto& shown : prompter.messages) EXPECT_FALSE(shown.whileBusy) << shown.text.toStdString();
}

TEST_F(ProjectFiles, TooManyPagesForTheReaderAreRefused) {
    const QString shared = image("shared.jpg", 3);
    Work work = workOf(QStringList(255, shared));
    prompter.fileNames.push_back(files.file("big.dat"));
    EXPECT_TRUE(saveProject(work, prompter, false, places()));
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
    work.postingInfo.comment = QString(70000, QLatin1Char('c'));
    prompter.fileNames.push_back(files.file("long.dat"));
    EXPECT_TRUE(saveProject(work, prompter, false, places()));
    work.postingInfo.comment = QStringLiteral("emoji 😀");
    prompter.fileNames.push_back(files.file("long.dat"));
    EXPECT_TRUE(saveProject(work, prompter, false, places()));
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral("コメント")));
    EXPECT_TRUE(prompter.messages[1].text.contains(QStringLiteral("😀")));
    EXPECT_FALSE(QFileInfo::exists(files.file("long.dat")));
    EXPECT_TRUE(work.projectPath.isEmpty());
}

TEST_F(ProjectFiles, ExitBackupIsAnUnsignedPackageInTheProgramFolder) {
    Work work = twoPageWork();
    work.projectPath = files.file("mine.dat");
    ASSERT_TRUE(writeExitBackup(work, prompter, places()));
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

    Work other;
    EXPECT_FALSE(openProject(other, prompter, backup, places()));
    EXPECT_EQ(prompter.messageTexts(), QStringList{kUnreadableMessage});
}

// A version-1 data entry: no posting information, signed 0x00A5A501.
QByteArray version1Entry(const std::vector<Page>& pages) {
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
    EXPECT_EQ(work.postingInfo, PostingInfo{});
    ASSERT_EQ(work.pageCount, 1);
    page.imagePath = workingFolder() + "_C_001.jpg";
    EXPECT_EQ(work.pages[0], page);
    EXPECT_EQ(readAll(page.imagePath), jpeg);
}

TEST_F(ProjectFiles, BareVersion1DataFileKeepsItsImagePaths) {
    Page page = twoPageWork().pages[1];
    const QString path = files.write("bare.dat", version1Entry({page}));
    Work work;
    ASSERT_TRUE(openProject(work, prompter, path, places()));
    ASSERT_EQ(work.pageCount, 1);
    EXPECT_EQ(work.pages[0], page);
    EXPECT_EQ(work.projectPath, path);
}

TEST_F(ProjectFiles, OpeningClearsWhatEarlierSavesAndOpensLeft) {
    Work two = twoPageWork();
    const QString twoPath = saveAs(two, "two.dat");
    (void)opened(twoPath);
    files.write("stale.txt", "x");
    QFile::copy(files.file("stale.txt"), workingFolder() + "stale.txt");
    Work one = workOf({image("c.jpg", 5)});
    const QString onePath = saveAs(one, "one.dat");
    (void)opened(onePath);
    EXPECT_EQ(filesUnder(workingFolder()), (QStringList{"QXInf.dat", "_C_001.jpg"}));
}

TEST_F(ProjectFiles, OpeningAMissingFileSaysSo) {
    Work work = twoPageWork();
    const Work before = work;
    EXPECT_FALSE(openProject(work, prompter, files.file("nothing.dat"), places()));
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
    loadPage(work, 0);
    const Work before = work;
    const QStringList tempBefore = filesUnder(temp.path());
    const QByteArray goodBytes = readAll(good);
    const QByteArray jpeg = readAll(files.file("a.jpg"));
    const QByteArray entry = readAll(workingFolder() + "QXInf.dat");
    const QByteArray unsignedEntry = encodeDataEntry(WorkData{{}, {}}, DataEntrySignature::None).value();
    const QByteArray emptyInfo(28, '\0');
    Page outside = original.pages[0];
    outside.imagePath = "../../home/someone/secret.jpg";
    const QByteArray pageNamingAPath =
        encodeDataEntry(WorkData{{}, {outside}}, DataEntrySignature::Version2).value();
    QList<RawEntry> tooMany{{"QXInf.dat", entry}};
    for (int i = 1; i < 256; ++i) tooMany.push_back({pageImageEntryName(i).toLatin1(), "x"});

    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty file", QByteArray()},
        {"header not a number", "package\r\nQXInf.dat\r\n"},
        {"256 entries", rawPackage(tooMany)},
        {"exit backup data entry", rawPackage({{"QXInf.dat", unsignedEntry}, {"_C_001.jpg", jpeg}})},
        {"no data entry", rawPackage({{"_C_001.jpg", jpeg}})},
        {"empty data entry", rawPackage({{"QXInf.dat", ""}, {"_C_001.jpg", jpeg}})},
        {"damaged data entry",
         rawPackage({{"QXInf.dat", entry.left(entry.size() - 3)}, {"_C_001.jpg", jpeg}})},
        {"absurd page count", rawPackage({{"QXInf.dat", QByteArray::fromHex("02A5A500") + emptyInfo +
                                                            QByteArray::fromHex("FFFFFF7F")}})},
        {"negative page count", rawPackage({{"QXInf.dat", QByteArray::fromHex("02A5A500") + emptyInfo +
                                                              QByteArray::fromHex("FFFFFFFF")}})},
        {"name climbing one", rawPackage({{"QXInf.dat", entry}, {"../evil.jpg", jpeg}})},
        {"name climbing two", rawPackage({{"QXInf.dat", entry}, {"../../evil.jpg", jpeg}})},
        {"name climbing backslash", rawPackage({{"QXInf.dat", entry}, {"..\\..\\evil.jpg", jpeg}})},
        {"name absolute", rawPackage({{"QXInf.dat", entry}, {files.file("abs-evil.jpg").toUtf8(), jpeg}})},
        {"name into a folder", rawPackage({{"QXInf.dat", entry}, {"sub/evil.jpg", jpeg}})},
        {"name drive", rawPackage({{"QXInf.dat", entry}, {"C:evil.jpg", jpeg}})},
        {"name NUL", rawPackage({{"QXInf.dat", entry}, {QByteArray("evil\0.jpg", 9), jpeg}})},
        {"name escape", rawPackage({{"QXInf.dat", entry}, {"evil\x1b.jpg", jpeg}})},
        {"name parent alone", rawPackage({{"QXInf.dat", entry}, {"..", jpeg}})},
        // Found by fuzzing: 95 bytes in the package, 265 as a file name.
        {"name too long once unpacked",
         rawPackage({{"QXInf.dat", entry}, {"_C_0" + QByteArray(85, '\xCB') + "01.jpg", jpeg}})},
        {"page naming a path", rawPackage({{"QXInf.dat", pageNamingAPath}, {"_C_001.jpg", jpeg}})},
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
        EXPECT_EQ(prompter.messageTexts(), QStringList{kUnreadableMessage}) << c.what;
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
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(temp.path()).dir().filePath("evil.jpg")));
}

TEST_F(ProjectFiles, RandomlyDamagedPackagesOpenOrAreRefusedButNeverEscape) {
    Work original = twoPageWork();
    const QByteArray goodBytes = readAll(saveAs(original, "good.dat"));
    const qsizetype imagesStart = goodBytes.indexOf(readAll(files.file("a.jpg")));
    ASSERT_GT(imagesStart, 0);
    std::mt19937 random(20240611);
    std::uniform_int_distribution<qsizetype> position(0, imagesStart - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes = goodBytes;
        for (int flips = 1 + round % 4; flips > 0; --flips)
            bytes[position(random)] = static_cast<char>(byte(random));
        QFile::remove(files.file("bad.dat"));
        Work work;
        prompter.messages.clear();
        if (!openProject(work, prompter, files.write("bad.dat", bytes), places())) {
            ++refused;
            EXPECT_EQ(prompter.messageTexts(), QStringList{kUnreadableMessage}) << "round " << round;
            EXPECT_EQ(work.pageCount, 0);
        }
        for (const QString& file : filesUnder(temp.path()))
            ASSERT_TRUE(file.startsWith(QStringLiteral("_Ovrint-%1/").arg(::getuid()))) << file.toStdString();
    }
    EXPECT_GT(refused, 0);
}

}  // namespace
