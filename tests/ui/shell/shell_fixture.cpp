/*
 * Builds the world for each shell test. The constructor copies the shipped data tree into the
 * fixture's temporary folder, where a test may change or remove files. start() then builds the
 * application state and the shell over that folder and logs the control panel's requests in calls.
 * The widget finders look up the panel's children by object name, and the store helpers push pages
 * through the session. All of these need start() to have run first.
 */
#include "ui/shell/shell_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMenu>

namespace {

// Recreates each file's path relative to from under to, so that nested data keeps its place. The
// folders are made first because a copy writes only the file itself.
void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
    }
}

}  // namespace

ShellFixture::ShellFixture() { copyTree(QStringLiteral(TAVREL_SHIPPED_DATA_DIR), dir.path()); }

ShellFixture::~ShellFixture() = default;

void ShellFixture::start() {
    // The state is made before the shell that is given it. The tmp folder is created before it is
    // set as tempRoot.
    state = std::make_unique<AppState>(startingState(ProgramFolder{dir.path(), dir.file("user")}));
    QDir().mkpath(dir.file("tmp"));
    state->tempRoot = dir.file("tmp");
    shell = std::make_unique<Shell>(*state, prompter);
    shell->start();
    // Each request is logged as text, with the panel as the connection's context. A zoom of 2 logs
    // zoom(2).
    FormBt* p = panel();
    QObject::connect(p, &FormBt::loadPictureRequested, p,
                     [this](bool isNew) { calls << (isNew ? "loadPicture(new)" : "loadPicture(replace)"); });
    QObject::connect(p, &FormBt::redrawRequested, p, [this] { calls << "redraw"; });
    QObject::connect(p, &FormBt::zoomRequested, p, [this](double f) { calls << QStringLiteral("zoom(%1)").arg(f); });
    QObject::connect(p, &FormBt::encloseRequested, p, [this] { calls << "enclose"; });
    QObject::connect(p, &FormBt::previewRequested, p, [this] { calls << "preview"; });
    QObject::connect(p, &FormBt::exportRequested, p, [this] { calls << "export"; });
}

// The edit runs inside the session's own entry edit, on the page that
// session().editableWorkingPage() hands out, and the callback always reports true.
void ShellFixture::editEntries(const std::function<void(WorkingPage&)>& edit) {
    session().editEntries([&] {
        edit(session().editableWorkingPage());
        return true;
    });
}

QPushButton* ShellFixture::panelButton(const char* name) const {
    return panel()->findChild<QPushButton*>(QString::fromUtf8(name));
}

QAction* ShellFixture::panelAction(const QString& name) const { return panel()->findChild<QAction*>(name); }

QListWidget* ShellFixture::pageGuide() const { return panel()->findChild<QListWidget*>("List1"); }

QLineEdit* ShellFixture::pageNumberBox() const { return panel()->findChild<QLineEdit*>("Text1"); }

QList<QAction*> ShellFixture::windowEntries() const {
    return panel()->findChild<QMenu*>("mnuView_window")->actions();
}

QAction* ShellFixture::windowEntry(const QString& caption) const {
    for (QAction* a : windowEntries())
        if (a->text() == caption) return a;
    return nullptr;
}

void ShellFixture::storePage(const QString& image, int size) {
    session().loadPageImage(image, true);
    // The region's five points close the square at (0, 0). Size 3 gives corners (0, 0), (3, 0),
    // (3, 3) and (0, 3).
    editEntries([size](WorkingPage& page) {
        page.directions.push_back(Direction::region({{0, 0}, {size, 0}, {size, size}, {0, size}, {0, 0}}));
        page.directionCount = 3;
    });
    ASSERT_EQ(session().storePage(), StoreResult::Appended);
}

void ShellFixture::storePages(int n) {
    for (int i = 1; i <= n; ++i) storePage(QStringLiteral("p%1.jpg").arg(i), i);
    // Clearing the log keeps the requests made while storing out of what the test checks next.
    calls.clear();
}

void ShellFixture::storePagesWithImages(int n) {
    QDir().mkpath(dir.file("img"));
    for (int i = 0; i < n; ++i) {
        // Width 64 + i and red 40 * i make each image differ from the others.
        QImage image(64 + i, 48, QImage::Format_RGB32);
        image.fill(QColor(40 * i, 120, 200));
        const QString path = dir.file(QStringLiteral("img/p%1.jpg").arg(i + 1));
        ASSERT_TRUE(image.save(path, "JPG"));
        storePage(path, i + 1);
    }
    calls.clear();
}
