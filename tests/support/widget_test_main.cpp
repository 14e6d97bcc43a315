#include <QApplication>

#include <gtest/gtest.h>

// Widget tests run inside a QApplication on the offscreen platform. Closing
// the last window must not end the application between two tests.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // No input method: a widget taking the keyboard would load the desktop's
    // input method plugin, whose thread-local storage the leak checker of the
    // sanitizer build cannot walk at exit.
    qputenv("QT_IM_MODULE", "none");
    QApplication app(argc, argv);
    // Closing a test's last window must not end the application.
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
