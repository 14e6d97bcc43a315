#pragma once

#include <QWidget>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class HistoryWindow;
class Shell;

// The main control panel "Main": the program's menus, the page guide with
// its page buttons, the page number box, preview and export, and the window
// menu through which the tool windows are hidden and shown again.
class FormBt : public QWidget {
    Q_OBJECT
public:
    FormBt(Shell& shell, QWidget* frame);

    // The window menu.
    void MenuView_Add(const QString& SetMenuStr, const QString& SetMenuName);
    void MenuView_Hide(QWidget* SetForm, bool& SetCancel, int SetUnloadMode);
    void MenuView_Inf();

    // The preview button's caption: "中　止" while a preview runs.
    void setPreviewCaption(const QString& caption);
    // What a preview locks: the menus "ファイル", "データ", "表示" and "編集",
    // the panels "ページガイド" and "投稿", and the windows the window menu names.
    [[nodiscard]] QList<QMenu*> commandMenus() const { return commandMenus_; }
    [[nodiscard]] QList<QWidget*> commandPanels() const { return commandPanels_; }
    [[nodiscard]] QStringList windowMenuNames() const;
    // Refills the page guide from the stored pages.
    void fillPageGuide();
    // Loads the page of a page guide line, as a click or Enter on it does.
    void selectPage(int row);
    // The checkable entry "表示" > "領域の番号".
    [[nodiscard]] QAction* regionNumbersEntry() const { return regionNumbersAction_; }

    // Commands, as the buttons and menus run them.
    void newPage();
    void storePage();
    void deletePage();
    void clearPage();
    void redraw();
    void chooseWindowEntry(QAction* entry);
    void openProject();
    void saveProject(bool overwrite);
    void exitProgram();
    void startBannerCapture();
    // The undo history window, made when first asked for.
    void showHistory();
    // With an FTP server named: "アップロード" (button and menu) and "バナー"
    // are enabled, and the data menu offers the two transfer commands.
    void enablePosting();
    // While an upload runs, every command that would start another one is
    // disabled. Nothing to do before posting is enabled.
    void setUploadsRunning(bool running);

signals:
    // What the panel asks of the other windows.
    void loadPictureRequested(bool isNew);
    void redrawRequested();
    void zoomRequested(double factor);
    // The zoom that shows the whole page.
    void fitRequested();
    void encloseRequested();
    // "コマを自動検出" and "すべてのページで検出".
    void detectPanelsRequested();
    void detectAllPagesRequested();
    void previewRequested();
    void exportRequested();
    void uploadRequested();
    void sendExportedFolderRequested();
    void exportAndUploadRequested();
    void publishSettingsRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus(QMenuBar* bar);
    void buildEditMenu(QMenuBar* bar);
    QWidget* buildPageGuide();
    QWidget* buildPostingGroup();
    void observeSession();
    // The page number box and the highlighted line show the current page.
    void showCurrentPage(int number);

    Shell& shell_;
    QListWidget* List1_;
    QLineEdit* Text1_;
    QPushButton* ComPrv_;
    QPushButton* Command1_;
    QMenu* windowMenu_;
    QAction* encloseAction_;
    QAction* regionNumbersAction_;  // "領域の番号", checked while the canvas shows them
    QMenu* dataMenu_;
    QAction* uploadAction_;
    QAction* publishSeparator_;
    QList<QAction*> transferEntries_;  // the data menu's transfer commands, once posting is enabled
    QPushButton* ComBnSet_;
    QPushButton* cmdSend_;
    QList<QAction*> windowEntries_;
    QList<QMenu*> commandMenus_;
    QList<QWidget*> commandPanels_;
    HistoryWindow* history_ = nullptr;
};
