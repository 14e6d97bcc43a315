#include "ui/shell/shell_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMenu>

namespace {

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

ShellFixture::ShellFixture() {
    copyTree(QStringLiteral(TAVREL_SHIPPED_DATA_DIR), dir.path());
    hooks.loadPicture = [this](bool isNew) { calls << (isNew ? "loadPicture(new)" : "loadPicture(replace)"); };
    hooks.redrawWorkCanvas = [this] { calls << "redrawWorkCanvas"; };
    hooks.resizeWorkCanvas = [this] { calls << "resizeWorkCanvas"; };
    hooks.setZoom = [this](double f) { calls << QStringLiteral("setZoom(%1)").arg(f); };
    hooks.showPageImage = [this] { calls << "showPageImage"; };
    hooks.clearWorkCanvas = [this] { calls << "clearWorkCanvas"; };
    hooks.encloseWholeImage = [this] { calls << "encloseWholeImage"; };
    hooks.rebuildDirectionList = [this] { calls << "rebuildDirectionList"; };
    hooks.clearDirectionList = [this] { calls << "clearDirectionList"; };
    hooks.runPreview = [this] { calls << "runPreview"; };
    hooks.runExport = [this](QWidget* parent) { calls << "runExport:" + parent->objectName(); };
}

ShellFixture::~ShellFixture() = default;

void ShellFixture::start() {
    state = std::make_unique<AppState>(startingState(ProgramFolder{dir.path(), dir.file("user")}));
    QDir().mkpath(dir.file("tmp"));
    state->tempRoot = dir.file("tmp");
    shell = std::make_unique<Shell>(*state, prompter, hooks);
    shell->start();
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

void ShellFixture::storePages(int n) {
    Work& work = state->work;
    for (int i = 1; i <= n; ++i) {
        resetWorkingPage(work);
        work.workingPage.imagePath = QStringLiteral("p%1.jpg").arg(i);
        work.workingPage.directions.push_back(Direction::region({{0, 0}, {i, 0}, {i, i}, {0, i}, {0, 0}}));
        work.workingPage.directionCount = 3;
        work.currentPage = work.pageCount + 1;
        ASSERT_EQ(storeWorkingPage(work), StoreResult::Appended);
    }
    panel()->fillPageGuide();
    calls.clear();
}

void ShellFixture::storePagesWithImages(int n) {
    storePages(n);
    QDir().mkpath(dir.file("img"));
    for (int i = 0; i < n; ++i) {
        QImage image(64 + i, 48, QImage::Format_RGB32);
        image.fill(QColor(40 * i, 120, 200));
        const QString path = dir.file(QStringLiteral("img/p%1.jpg").arg(i + 1));
        ASSERT_TRUE(image.save(path, "JPG"));
        state->work.pages[static_cast<std::size_t>(i)].imagePath = path;
    }
}
