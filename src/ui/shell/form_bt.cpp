/*
 * Builds the control panel: a menu bar, the page guide list with its page number box and page
 * buttons, the preview button and the posting group, and ties them to the session. Most entries
 * and buttons only emit signals that other windows connect to; the page commands call the session
 * directly, and the panel follows the session's pages, current page, tool and undo stack. The
 * window menu holds one checkable entry per tool window, matched to its window by the object name
 * kept in the entry's data, and MenuView_Inf re-ticks entries from the windows' visibility.
 * Closing the panel closes the whole frame unless the shell is already unloading.
 */
#include "ui/shell/form_bt.h"

#include "core/model/page_number.h"
#include "core/prompter.h"
#include "core/regions/tool_palette.h"
#include "ui/shell/history_window.h"
#include "ui/shell/mdi_form1.h"
#include "ui/shell/shell.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* button(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// Adds a named entry to `menu`; with an empty shortcut the entry gets no shortcut and keeps the
// default shortcut context.
QAction* menuEntry(QMenu* menu, const QString& name, const QString& text, const QKeySequence& shortcut = {}) {
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        // The panel carries the program's only menu bar; its shortcuts work
        // from every window of the program.
        a->setShortcutContext(Qt::ApplicationShortcut);
    }
    return a;
}

}  // namespace

// Qt::Tool makes the panel a tool window of the frame; CustomizeWindowHint with only
// WindowTitleHint asks for a title bar without the default window buttons.
FormBt::FormBt(Shell& shell, QWidget* frame)
    : QWidget(frame, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), shell_(shell) {
    setObjectName(QStringLiteral("FormBt"));
    setWindowTitle(QStringLiteral("Main"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(4);
    auto* bar = new QMenuBar(this);
    // The bar is drawn inside the panel even where the platform has a native menu bar.
    bar->setNativeMenuBar(false);
    buildMenus(bar);
    layout->setMenuBar(bar);
    layout->addWidget(buildPageGuide());

    ComPrv_ = button(QStringLiteral("ComPrv"), QStringLiteral("プレビュー"), this);
    connect(ComPrv_, &QPushButton::clicked, this, &FormBt::previewRequested);
    layout->addWidget(ComPrv_);
    layout->addWidget(buildPostingGroup());

    Command1_ = button(QStringLiteral("Command1"), QStringLiteral("再描画"), this);
    // Kept hidden, so the redraw slot is reached only when called or clicked programmatically.
    Command1_->hide();
    connect(Command1_, &QPushButton::clicked, this, &FormBt::redraw);

    // Designed at 2790 x 4695 twips; the font may ask for more.
    setFixedSize(minimumSizeHint().expandedTo(QSize(186, 313)));
    // Connected last, after the list, the page box and the actions its handlers update have been
    // made.
    observeSession();
}

// Builds ファイル, データ and 表示 here and 編集 last; each top-level menu is also added to commandMenus_,
// the set a preview locks.
void FormBt::buildMenus(QMenuBar* bar) {
    QMenu* file = bar->addMenu(QStringLiteral("ファイル"));
    file->setObjectName(QStringLiteral("mnuFile"));
    commandMenus_ << file;
    menuEntry(file, QStringLiteral("mnuFile_new"), QStringLiteral("新規作成"))->setEnabled(false);
    connect(menuEntry(file, QStringLiteral("mnuFile_open"), QStringLiteral("開く"), QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, &FormBt::openProject);
    // 保存 and 上書き保存 run the same shell save and differ only in the overwrite flag: false here, true
    // below.
    connect(menuEntry(file, QStringLiteral("mnuFile_save"), QStringLiteral("保存"), QKeySequence(Qt::CTRL | Qt::Key_A)),
            &QAction::triggered, this, [this] { saveProject(false); });
    connect(menuEntry(file, QStringLiteral("mnuFile_overwrite"), QStringLiteral("上書き保存"),
                      QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, [this] { saveProject(true); });
    file->addSeparator();
    connect(menuEntry(file, QStringLiteral("mnuFile_exit"), QStringLiteral("終了"), QKeySequence(Qt::CTRL | Qt::Key_Q)),
            &QAction::triggered, this, &FormBt::exitProgram);

    QMenu* data = bar->addMenu(QStringLiteral("データ"));
    // Kept so enablePosting can later insert the transfer entries into this menu.
    dataMenu_ = data;
    data->setObjectName(QStringLiteral("mnuData"));
    commandMenus_ << data;
    QMenu* load = data->addMenu(QStringLiteral("画像の読み込み"));
    load->setObjectName(QStringLiteral("mnuData_load"));
    // 新規 asks for the picture as a new one (true), 差し替え as a replacement (false).
    connect(menuEntry(load, QStringLiteral("mnuData_loadNew"), QStringLiteral("新規")), &QAction::triggered, this,
            [this] { emit loadPictureRequested(true); });
    connect(menuEntry(load, QStringLiteral("mnuData_loadReplace"), QStringLiteral("差し替え")), &QAction::triggered,
            this, [this] { emit loadPictureRequested(false); });
    connect(menuEntry(data, QStringLiteral("mnuData_preview"), QStringLiteral("プレビュー")), &QAction::triggered,
            this, &FormBt::previewRequested);
    data->addSeparator();
    connect(menuEntry(data, QStringLiteral("mnuData_convert"), QStringLiteral("変換")), &QAction::triggered, this,
            &FormBt::exportRequested);
    uploadAction_ = menuEntry(data, QStringLiteral("mnuData_upload"), QStringLiteral("アップロード"));
    // Stays disabled until enablePosting; from then on setUploadsRunning governs it.
    uploadAction_->setEnabled(false);
    connect(uploadAction_, &QAction::triggered, this, &FormBt::uploadRequested);
    // The transfer entries go above this separator once there is a server.
    publishSeparator_ = data->addSeparator();
    connect(menuEntry(data, QStringLiteral("mnuData_publishSettings"), QStringLiteral("公開設定...")),
            &QAction::triggered, this, &FormBt::publishSettingsRequested);

    QMenu* view = bar->addMenu(QStringLiteral("表示"));
    view->setObjectName(QStringLiteral("mnuView"));
    commandMenus_ << view;
    // Starts empty; MenuView_Add appends one entry per tool window.
    windowMenu_ = view->addMenu(QStringLiteral("ウィンドウ"));
    windowMenu_->setObjectName(QStringLiteral("mnuView_window"));
    QMenu* ritu = view->addMenu(QStringLiteral("倍率"));
    ritu->setObjectName(QStringLiteral("mnuRitu"));
    // Each number is tenths of the zoom: 5 gives the entry "0.5" and asks for zoom 0.5, 20 gives
    // "2" and zoom 2.0.
    for (const int index : {5, 8, 10, 12, 15, 20}) {
        QAction* entry = menuEntry(ritu, QStringLiteral("mnuRitu(%1)").arg(index), QString::number(index / 10.0));
        connect(entry, &QAction::triggered, this, [this, index] { emit zoomRequested(index / 10.0); });
    }
    ritu->addSeparator();
    connect(menuEntry(ritu, QStringLiteral("mnuRitu_fit"), QStringLiteral("ウィンドウに合わせる"),
                      QKeySequence(Qt::CTRL | Qt::Key_0)),
            &QAction::triggered, this, &FormBt::fitRequested);
    connect(menuEntry(ritu, QStringLiteral("mnuRitu_actual"), QStringLiteral("100%"),
                      QKeySequence(Qt::CTRL | Qt::Key_1)),
            &QAction::triggered, this, [this] { emit zoomRequested(1.0); });
    regionNumbersAction_ =
        menuEntry(view, QStringLiteral("mnuView_regionNumbers"), QStringLiteral("領域の番号"));
    regionNumbersAction_->setCheckable(true);
    // Ticked by default; attachWorkCanvas replaces the tick with the saved setting once the canvas
    // exists.
    regionNumbersAction_->setChecked(true);
    buildEditMenu(bar);
}

void FormBt::buildEditMenu(QMenuBar* bar) {
    QMenu* edit = bar->addMenu(QStringLiteral("編集"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    commandMenus_ << edit;
    QUndoStack& stack = shell_.session().undoStack();
    // The entries name the step they undo or redo: "元に戻す: 領域の追加".
    const auto named = [](QAction* action, const QString& verb, const QString& step) {
        // An empty step, as when nothing is left to undo, leaves just the verb.
        action->setText(step.isEmpty() ? verb : verb + QStringLiteral(": ") + step);
    };
    QAction* undo =
        menuEntry(edit, QStringLiteral("mnuEdit_undo"), QStringLiteral("元に戻す"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction* redo =
        menuEntry(edit, QStringLiteral("mnuEdit_redo"), QStringLiteral("やり直し"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    // Replaces the single shortcut menuEntry set, giving redo both Ctrl+Y and Ctrl+Shift+Z; the
    // application-wide context set there stays.
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // Both start disabled; the stack's canUndoChanged and canRedoChanged signals enable and
    // disable them from then on.
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(undo, &QAction::triggered, &stack, &QUndoStack::undo);
    connect(redo, &QAction::triggered, &stack, &QUndoStack::redo);
    connect(&stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::undoTextChanged, undo,
            [undo, named](const QString& step) { named(undo, QStringLiteral("元に戻す"), step); });
    connect(&stack, &QUndoStack::redoTextChanged, redo,
            [redo, named](const QString& step) { named(redo, QStringLiteral("やり直し"), step); });
    connect(menuEntry(edit, QStringLiteral("mnuEdit_history"), QStringLiteral("履歴")), &QAction::triggered, this,
            &FormBt::showHistory);
    edit->addSeparator();
    // Its enabled state follows the current tool through observeSession.
    encloseAction_ = menuEntry(edit, QStringLiteral("mnuEdit_enclose"), QStringLiteral("全て囲む"));
    connect(encloseAction_, &QAction::triggered, this, &FormBt::encloseRequested);
    edit->addSeparator();
    connect(menuEntry(edit, QStringLiteral("mnuEdit_detectPanels"), QStringLiteral("コマを自動検出")),
            &QAction::triggered, this, &FormBt::detectPanelsRequested);
    connect(menuEntry(edit, QStringLiteral("mnuEdit_detectAllPages"), QStringLiteral("すべてのページで検出")),
            &QAction::triggered, this, &FormBt::detectAllPagesRequested);
}

QWidget* FormBt::buildPageGuide() {
    auto* group = new QGroupBox(QStringLiteral("ページガイド"), this);
    group->setObjectName(QStringLiteral("Frame1(0)"));
    // Listed in commandPanels_ so a preview can lock the whole group.
    commandPanels_ << group;
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(6, 4, 6, 6);
    List1_ = new QListWidget(group);
    List1_->setObjectName(QStringLiteral("List1"));
    // Seven page lines, as designed, in whatever font and scale the desktop has.
    constexpr int GuideLines = 7;
    // With a 15-pixel line spacing and a 1-pixel frame the list would be 7*15+2 = 107 pixels, so
    // the 120-pixel floor applies; at 20 pixels it is 142.
    List1_->setFixedHeight(std::max(120, GuideLines * List1_->fontMetrics().lineSpacing() + 2 * List1_->frameWidth()));
    // A line loads its page when it is clicked (the highlighted one too) or
    // chosen with Enter; moving the highlight or the focus loads nothing.
    connect(List1_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { selectPage(List1_->row(item)); });
    // Return and Enter in the list are caught in eventFilter.
    List1_->installEventFilter(this);
    grid->addWidget(List1_, 0, 0, 1, 2);

    auto* label = new QLabel(QStringLiteral("作業ページ"), group);
    label->setObjectName(QStringLiteral("Label1"));
    // Starts at page 1. Every change of its text is turned into a page number and sent to the
    // session as the current page, except while showCurrentPage blocks its signals.
    Text1_ = new QLineEdit(QStringLiteral("1"), group);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setAlignment(Qt::AlignRight);
    connect(Text1_, &QLineEdit::textChanged, this,
            [this](const QString& text) { shell_.session().setCurrentPage(pageNumberFromText(text)); });
    grid->addWidget(label, 1, 0);
    grid->addWidget(Text1_, 1, 1);

    // Each row names a button, its caption and the member it runs.
    const struct {
        const char* name;
        const char* text;
        void (FormBt::*command)();
    } commands[] = {
        {"ComSinki", "新規", &FormBt::newPage},
        {"ComToroku", "更新", &FormBt::storePage},
        {"ComDel", "削除", &FormBt::deletePage},
        {"ComClear", "クリア", &FormBt::clearPage},
    };
    int i = 0;
    for (const auto& c : commands) {
        QPushButton* b = button(QString::fromUtf8(c.name), QString::fromUtf8(c.text), group);
        connect(b, &QPushButton::clicked, this, c.command);
        // i / 2 picks the grid row and i % 2 the column: 新規 and 更新 go on row 2, 削除 and クリア on row
        // 3, below the list (row 0) and the page box (row 1).
        grid->addWidget(b, 2 + i / 2, i % 2);
        ++i;
    }
    return group;
}

// バナー and アップロード start disabled until enablePosting; 全変換 emits the same exportRequested as the
// data menu's 変換.
QWidget* FormBt::buildPostingGroup() {
    auto* group = new QGroupBox(QStringLiteral("投稿"), this);
    group->setObjectName(QStringLiteral("Frame1(1)"));
    commandPanels_ << group;
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(6, 4, 6, 6);
    QPushButton* banner = button(QStringLiteral("ComBnSet"), QStringLiteral("バナー"), group);
    banner->setEnabled(false);
    connect(banner, &QPushButton::clicked, this, &FormBt::startBannerCapture);
    ComBnSet_ = banner;
    QPushButton* exportAll = button(QStringLiteral("ComAllChg"), QStringLiteral("全変換"), group);
    connect(exportAll, &QPushButton::clicked, this, &FormBt::exportRequested);
    QPushButton* send = button(QStringLiteral("cmdSend"), QStringLiteral("アップロード"), group);
    send->setEnabled(false);
    connect(send, &QPushButton::clicked, this, &FormBt::uploadRequested);
    cmdSend_ = send;
    grid->addWidget(banner, 0, 0);
    grid->addWidget(exportAll, 0, 1);
    // The upload button spans both columns of the second row.
    grid->addWidget(send, 1, 0, 1, 2);
    return group;
}

// pagesChanged refills the whole guide, currentPageChanged only moves the number and highlight,
// and toolChanged decides again whether 全て囲む is usable in the new tool mode.
void FormBt::observeSession() {
    Session& session = shell_.session();
    connect(&session, &Session::pagesChanged, this, &FormBt::fillPageGuide);
    connect(&session, &Session::currentPageChanged, this, &FormBt::showCurrentPage);
    connect(&session, &Session::toolChanged, this,
            [this] { encloseAction_->setEnabled(toolEnablesEnclose(shell_.session().tools().toolMode)); });
}

// Entry object names count from 0 in the order added, e.g. the first is "mnuView_window(0)". The
// entry's data holds the window's object name, the key by which MenuView_Inf and chooseWindowEntry
// find the window; ticks are refreshed at once so the new entry shows its window's state.
void FormBt::MenuView_Add(const QString& SetMenuStr, const QString& SetMenuName) {
    QAction* entry = windowMenu_->addAction(SetMenuStr);
    entry->setObjectName(QStringLiteral("mnuView_window(%1)").arg(windowEntries_.size()));
    entry->setData(SetMenuName);
    entry->setCheckable(true);
    connect(entry, &QAction::triggered, this, [this, entry] { chooseWindowEntry(entry); });
    windowEntries_ << entry;
    MenuView_Inf();
}

// The names come in the order their entries were added.
QStringList FormBt::windowMenuNames() const {
    QStringList names;
    for (const QAction* entry : windowEntries_) names << entry->data().toString();
    return names;
}

// Any unload mode other than 0 leaves the window and `SetCancel` untouched. With 0 the window is
// hidden instead of closed, `SetCancel` is set so the caller stops the close, and the ticks are
// refreshed.
void FormBt::MenuView_Hide(QWidget* SetForm, bool& SetCancel, int SetUnloadMode) {
    if (SetUnloadMode != 0) return;
    SetForm->hide();
    SetCancel = true;
    MenuView_Inf();
}

// Compares every open window with every entry: a window without an entry is skipped, and an entry
// whose window is not open keeps its tick.
void FormBt::MenuView_Inf() {
    for (QWidget* window : shell_.openWindows().list())
        for (QAction* entry : windowEntries_)
            if (entry->data().toString() == window->objectName()) entry->setChecked(!window->isHidden());
}

void FormBt::chooseWindowEntry(QAction* entry) {
    // The entry's tick as it stood before this choice; MenuView_Inf sets it
    // from the windows afterwards.
    const bool wasTicked = !entry->isChecked();
    // Every open window with the entry's name is handled; hiding goes through MenuView_Hide with
    // mode 0, so it hides and never closes.
    for (QWidget* window : shell_.openWindows().list()) {
        if (window->objectName() != entry->data().toString()) continue;
        if (wasTicked) {
            bool cancel = false;
            MenuView_Hide(window, cancel, 0);
        } else {
            // The window is shown and its entry ticked before it is raised and given focus.
            window->show();
            MenuView_Inf();
            window->raise();
            window->activateWindow();
            window->setFocus();
        }
    }
    MenuView_Inf();
}

void FormBt::showHistory() {
    // Made once, parented to the frame, and reused; later calls only show and raise it.
    if (!history_) {
        Session& session = shell_.session();
        history_ = new HistoryWindow(session.undoStack(), shell_.frame());
        // A step taken while a preview plays would change the page under it.
        history_->setEnabled(!session.previewRunning());
        // history_ is the connection's context, so the link ends when that window is destroyed.
        connect(&session, &Session::previewRunningChanged, history_,
                [this](bool running) { history_->setEnabled(!running); });
    }
    history_->show();
    history_->raise();
}

void FormBt::setPreviewCaption(const QString& caption) { ComPrv_->setText(caption); }

void FormBt::fillPageGuide() {
    // Blocked for the whole refill, so clearing and refilling the list and setting its highlight
    // emit no list signals.
    const QSignalBlocker block(List1_);
    List1_->clear();
    const QStringList lines = pageGuideLines(shell_.session().work());
    for (int i = 0; i < lines.size(); ++i) {
        auto* item = new QListWidgetItem(lines[i], List1_);
        // Each item keeps its row index under Qt::UserRole.
        item->setData(Qt::UserRole, i);
    }
    // The clear dropped the highlight, so the current page is shown again.
    showCurrentPage(shell_.session().work().currentPage);
}

void FormBt::selectPage(int row) {
    // Rows out of range are ignored, including -1 when nothing is highlighted.
    if (row < 0 || row >= List1_->count()) return;
    // The wait cursor covers the session's page load and is restored after it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    shell_.session().selectPage(row);
    QApplication::restoreOverrideCursor();
}

void FormBt::showCurrentPage(int number) {
    // The text is only set when it gives a different page, so a box that already reads as `number`
    // is left as typed. Its signals are blocked so the text handler does not send the page back to
    // the session.
    if (pageNumberFromText(Text1_->text()) != number) {
        const QSignalBlocker block(Text1_);
        Text1_->setText(QString::number(number));
    }
    const QSignalBlocker block(List1_);
    // Pages count from 1 and rows from 0: page 3 highlights row 2, while page 0 or a page past the
    // list clears the highlight.
    const int row = number - 1;
    if (row >= 0 && row < List1_->count())
        List1_->setCurrentRow(row);
    else
        List1_->setCurrentRow(-1);
}

bool FormBt::eventFilter(QObject* watched, QEvent* event) {
    // Return and Enter in the list load the highlighted row and are consumed; every other event
    // goes on to the default filter.
    if (watched == List1_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            selectPage(List1_->currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FormBt::newPage() {
    // Makes the page through the session, then asks the user to drag a file in.
    shell_.session().newPage();
    shell_.prompter().message(QStringLiteral("ファイルをドラッグしてください"), Prompter::Buttons::Ok);
}

void FormBt::storePage() {
    // Only NoTarget brings up a message; every other result is silent here.
    if (shell_.session().storePage() == StoreResult::NoTarget)
        shell_.prompter().message(Session::kNoTargetMessage, Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
}

void FormBt::deletePage() {
    const int row = List1_->currentRow();
    // A row must be current and its item selected, so a current row whose selection was cleared
    // deletes nothing.
    if (row < 0 || !List1_->currentItem()->isSelected()) return;
    shell_.session().deletePage(row);
}

void FormBt::clearPage() { shell_.session().clearPage(); }

void FormBt::redraw() { emit redrawRequested(); }

void FormBt::openProject() {
    // The filter is in the "name|patterns" form that QtPrompter converts; a cancelled dialog
    // returns an empty path and nothing opens.
    const QString path = shell_.prompter().openFileName(QStringLiteral("dat|*.dat"));
    if (path.isEmpty()) return;
    (void)shell_.session().open(path);
}

void FormBt::saveProject(bool overwrite) { (void)shell_.saveProject(overwrite); }

void FormBt::exitProgram() {
    // The window layout is saved before the frame is closed.
    shell_.saveLayout();
    shell_.frame()->close();
}

void FormBt::startBannerCapture() { shell_.session().startBannerCapture(); }

void FormBt::enablePosting() {
    // A non-empty transferEntries_ marks posting as already enabled, so a second call adds no
    // second pair of entries.
    if (!transferEntries_.isEmpty()) return;
    ComBnSet_->setEnabled(true);
    const std::pair<const char*, const char*> entries[] = {
        {"mnuData_sendExported", "送信済みフォルダの転送"}, {"mnuData_exportAndUpload", "変換して転送"}};
    for (const auto& [name, text] : entries) {
        auto* entry = new QAction(QString::fromUtf8(text), dataMenu_);
        entry->setObjectName(QString::fromLatin1(name));
        // Inserting before publishSeparator_ puts both entries above the separator and 公開設定....
        dataMenu_->insertAction(publishSeparator_, entry);
        transferEntries_ << entry;
    }
    // Indexes 0 and 1 follow the order of the entries array above.
    connect(transferEntries_[0], &QAction::triggered, this, &FormBt::sendExportedFolderRequested);
    connect(transferEntries_[1], &QAction::triggered, this, &FormBt::exportAndUploadRequested);
    // Enables the upload button, the upload entry and the two new transfer entries.
    setUploadsRunning(false);
}

void FormBt::setUploadsRunning(bool running) {
    // Before enablePosting nothing changes, so the upload commands stay disabled.
    if (transferEntries_.isEmpty()) return;
    cmdSend_->setEnabled(!running);
    uploadAction_->setEnabled(!running);
    for (QAction* entry : std::as_const(transferEntries_)) entry->setEnabled(!running);
}

void FormBt::closeEvent(QCloseEvent* event) {
    // While the shell unloads, the close is accepted and reported to it. Otherwise the panel stays
    // open, and the layout is saved and the frame closed, as exitProgram does.
    if (shell_.unloading()) {
        event->accept();
        shell_.windowUnloaded(this);
        return;
    }
    event->ignore();
    shell_.saveLayout();
    shell_.frame()->close();
}
