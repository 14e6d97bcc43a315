// Another editor for the tests, in a process of its own: it claims a
// recovery file in the folder it is given and prints the file's path; then
// it writes a sample session whose editor folder is
// "<folder>/editor-<process id>" and prints "written" (with "--claim-only"
// it writes nothing); then it runs until it is killed.

#include "core/session/recovery_writer.h"
#include "recovery_samples.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) return 2;
    const QString folder = args[1];
    auto claim = RecoveryClaim::createIn(folder);
    if (!claim.ok()) return 1;
    say(claim.value().path());
    if (args.contains(QStringLiteral("--claim-only"))) {
        const RecoveryClaim held = std::move(claim.value());
        return app.exec();
    }
    const QString editorFolder =
        folder + QStringLiteral("/editor-%1").arg(QCoreApplication::applicationPid());
    RecoveryWriter writer(std::move(claim.value()), [&] {
        return RecoverySnapshot{sampleRecoveryWork(editorFolder), {editorFolder}};
    });
    writer.setDelay(std::chrono::milliseconds(0));
    QObject::connect(&writer, &RecoveryWriter::written, [] { say(QStringLiteral("written")); });
    QObject::connect(&writer, &RecoveryWriter::failed, [](const QString& why) { say(why); });
    writer.changed();
    return app.exec();
}
