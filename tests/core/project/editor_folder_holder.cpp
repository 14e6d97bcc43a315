#include "core/project/editor_folder.h"

#include <QCoreApplication>

#include <cstdio>

// An editor that runs until it is killed: makes its folder in the temporary
// root given as the argument, prints the folder's path and waits.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) return 2;
    const auto folder = EditorFolder::create(QString::fromLocal8Bit(argv[1]));
    if (!folder.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(folder.error()));
        return 1;
    }
    std::printf("%s\n", qPrintable(folder.value()->path()));
    std::fflush(stdout);
    return app.exec();
}
