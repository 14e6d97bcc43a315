#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow frame;
    frame.setObjectName("MDIForm1");
    frame.setWindowTitle("Tavrel");
    frame.showMaximized();
    return app.exec();
}
