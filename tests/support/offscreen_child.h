#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QSize>
#include <QString>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

// Runs this test program again in a process of its own on an offscreen
// screen of `screen` logical pixels, with `environment` added, running only
// the disabled tests of `suite`: the calling test fails when the child's does.
inline void runOnOffscreenScreen(const TempDir& dir, QSize screen, const QString& suite,
                                 const QProcessEnvironment& environment) {
    const QString config =
        dir.write("screen.json", QStringLiteral(R"({"screens": [{"name": "", "width": %1, "height": %2}]})")
                                     .arg(screen.width())
                                     .arg(screen.height())
                                     .toUtf8());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(environment);
    env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=" + suite + ".*"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}
