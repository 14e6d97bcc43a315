// Start-up time of the editor: from process start to every window shown
// (exposed by the window system), with the shipped data of the program
// folder build/bin. The parent starts itself as a child again
// and again and times each child from spawn to its "shown" line.
//
//   startup_bench [runs]     run under a real X server (xvfb-run -a) or the
//                            offscreen platform (QT_QPA_PLATFORM=offscreen)
//
// The first run follows a drop of the page cache when the machine allows it
// (cold); the rest are warm. A bare Qt Widgets window is timed the same way
// alongside, so a busy machine shows as a slow baseline, not as a slow editor.

#include "core/project/program_folder.h"
#include "support/scripted_prompter.h"
#include "ui/shell/app_state.h"
#include "ui/shell/program_font.h"
#include "ui/shell/shell.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

bool everyWindowExposed(const Shell& shell) {
    for (QWidget* w : shell.openWindows().list()) {
        if (!w->isVisible()) return false;
        const QWindow* handle = w->window()->windowHandle();
        if (!handle || !handle->isExposed()) return false;
    }
    return true;
}

int child(int argc, char** argv) {
    QApplication app(argc, argv);
    useProgramFont(app);
    ProgramFolder program = ProgramFolder::current();
    program.path = QStringLiteral(TAVREL_BIN_DIR);
    AppState state = startingState(program);
    ScriptedPrompter prompter;
    Shell shell(state, prompter);
    shell.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!everyWindowExposed(shell)) return;
        std::printf("shown\n");
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    poll.start(1);
    return app.exec();
}

int bareChild(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.show();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!window.windowHandle() || !window.windowHandle()->isExposed()) return;
        std::printf("shown\n");
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    poll.start(1);
    return app.exec();
}

bool dropPageCache() {
    QFile f(QStringLiteral("/proc/sys/vm/drop_caches"));
    std::fflush(nullptr);
    if (!f.open(QIODevice::WriteOnly)) return false;
    return f.write("3\n") == 2;
}

double runOnce(const QString& self, const QString& mode) {
    QElapsedTimer clock;
    clock.start();
    QProcess p;
    p.start(self, {mode});
    while (p.state() != QProcess::NotRunning || p.bytesAvailable() > 0) {
        if (p.canReadLine() && p.readLine().startsWith("shown")) {
            const double ms = clock.nsecsElapsed() / 1e6;
            p.waitForFinished(10000);
            return ms;
        }
        p.waitForReadyRead(10000);
        if (clock.elapsed() > 20000) break;
    }
    p.kill();
    p.waitForFinished();
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && QByteArray(argv[1]) == "--child") return child(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--bare") return bareChild(argc, argv);
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(2, QByteArray(argv[1]).toInt()) : 20;
    const QString self = QCoreApplication::applicationFilePath();

    std::printf("platform: %s\n", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("default")).toUtf8().constData());
    for (const char* mode : {"--child", "--bare"}) {
        const bool cold = dropPageCache();
        const double first = runOnce(self, QString::fromLatin1(mode));
        std::vector<double> warm;
        for (int i = 1; i < runs; ++i) warm.push_back(runOnce(self, QString::fromLatin1(mode)));
        if (first < 0 || std::any_of(warm.begin(), warm.end(), [](double v) { return v < 0; })) {
            std::fprintf(stderr, "a start did not show its windows\n");
            return 1;
        }
        std::sort(warm.begin(), warm.end());
        std::printf("%s\n", QByteArray(mode) == "--child" ? "editor, all windows shown:" : "bare Qt Widgets window:");
        std::printf("  first start (%s): %.1f ms\n", cold ? "page cache dropped, cold" : "page cache kept", first);
        std::printf("  warm starts (%zu): median %.1f ms, min %.1f ms, max %.1f ms\n", warm.size(),
                    warm[warm.size() / 2], warm.front(), warm.back());
    }
    return 0;
}
