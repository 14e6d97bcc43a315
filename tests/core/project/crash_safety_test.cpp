/*
 * This test runs the command-line packer as a child process and kills it with SIGKILL at random
 * moments while it overwrites an existing package. After each kill the target must match the old
 * package or the new one byte for byte. A timed overwrite sets the range of delays first, and the
 * random seed is printed so a failing run can be repeated.
 */
#include "support/cli_process.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>
#include <random>

#include <gtest/gtest.h>

namespace {

// A JPEG of noise, which compresses badly, so writing the package takes a
// while and a kill can land in the middle of it.
void writeNoiseJpeg(const QString& path, int seed) {
    QImage image(640, 480, QImage::Format_RGB32);
    std::mt19937 random(static_cast<unsigned>(seed));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, random() | 0xFF000000u);
    ASSERT_TRUE(image.save(path, "JPG", 95));
}

QString workJson(const TempDir& dir, const QString& name, int seed) {
    QStringList pages;
    for (int i = 0; i < 6; ++i) {
        const QString image = QStringLiteral("%1-%2.jpg").arg(name).arg(i);
        // The seed seed * 100 + i gives each image of each work its own noise, so the old and new
        // packages differ in every image.
        writeNoiseJpeg(dir.file(image), seed * 100 + i);
        // The direction's value carries the work's seed, so the data entries of the two works
        // differ as well.
        pages << QStringLiteral(R"({"imagePath": "%1", "directions": [{"kind": 41, "value": %2}]})")
                     .arg(image)
                     .arg(seed);
    }
    return dir.write(name + ".json", QStringLiteral(R"({"pages": [%1]})").arg(pages.join(',')).toUtf8());
}

TEST(CrashSafety, AKilledSaveLeavesTheOldPackageOrTheNewOneWhole) {
    TempDir dir;
    const QString target = dir.file("work.dat");
    const QString oldJson = workJson(dir, "old", 1);
    const QString newJson = workJson(dir, "new", 2);
    ASSERT_EQ(runCli({"pack", oldJson, target}).status, 0);
    const QByteArray oldBytes = readAll(target);
    ASSERT_EQ(runCli({"pack", newJson, dir.file("new.dat")}).status, 0);
    const QByteArray newBytes = readAll(dir.file("new.dat"));
    ASSERT_NE(oldBytes, newBytes);

    // How long one overwrite takes from start to end; kills are spread over it.
    QFile::remove(target);
    // The timed run overwrites a copy of the new package, so it measures the same kind of
    // overwrite that the killed runs do.
    QFile::copy(dir.file("new.dat"), target);
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(runCli({"pack", newJson, target}).status, 0);
    const qint64 fullRunUs = timer.nsecsElapsed() / 1000;

    const quint32 seed = QRandomGenerator::global()->generate();
    std::mt19937 random(seed);
    // Delays reach 6/5 of the measured run, so some kills land after the child has finished; a
    // 500000 µs run gives delays from 0 to 600000 µs.
    std::uniform_int_distribution<qint64> delayUs(0, fullRunUs * 6 / 5);
    // A killed child cannot remove its temporary folder: keep those in ours.
    QProcessEnvironment childEnvironment = QProcessEnvironment::systemEnvironment();
    QDir().mkpath(dir.file("tmp"));
    childEnvironment.insert("TMPDIR", dir.file("tmp"));
    int keptOld = 0;
    int gotNew = 0;
    for (int run = 0; run < 100; ++run) {
        // Each run starts from a target holding exactly the old bytes, whatever the previous kill
        // left behind.
        QFile::remove(target);
        {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(oldBytes);
        }
        QProcess child;
        child.setProcessEnvironment(childEnvironment);
        child.start(cliBinary(), {"pack", newJson, target});
        ASSERT_TRUE(child.waitForStarted());
        QThread::usleep(static_cast<unsigned long>(delayUs(random)));
        child.kill();  // SIGKILL
        child.waitForFinished(30000);

        const QByteArray now = readAll(target);
        // A truncated or mixed file fails here. The message carries the run and the seed so the
        // failure can be reproduced.
        ASSERT_TRUE(now == oldBytes || now == newBytes)
            << "run " << run << ", seed " << seed << ", " << now.size() << " bytes";
        (now == oldBytes ? keptOld : gotNew)++;
    }
    std::printf("crash safety: %d kept the old package, %d got the new one (seed %u)\n", keptOld, gotNew,
                seed);
}

}  // namespace
