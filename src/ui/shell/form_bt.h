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
class Shell;

// The main control panel "Main": the program's menus, the page guide with
// its page buttons, the page number box, preview and export, and the window
// menu through which the tool windows are hidden and shown again.
class FormBt : public QWidget {
    Q_OBJECT
public:
    // Puts `number` into the page number box and makes it the current page.
    void showPageNumber(int number);
    FormBt(Shell& shell, QWidget* frame);

    // The window menu.
    void MenuView_Add(const QString& SetMenuStr, const QString& SetMenuName);
    void MenuView_Hide(QWidget* SetForm, bool& SetCancel, int SetUnloadMode);
    void MenuView_Inf();

    // The preview button shows "中　止" while a preview runs.
    bool previewRunning() const;
    void setEncloseEnabled(bool enabled);
    // Refills the page guide from the stored pages.
    void fillPageGuide();
    // Selects a page guide line by code, which loads that page.
    void selectPage(int row);

    // Commands, as the buttons and menus run them.
    void newPage();
    void storePage();
    void deletePage();
    void clearPage();
    void redraw();
    void zoom(int index);
    void chooseWindowEntry(QAction* entry);
    void openProject();
    void saveProject(bool overwrite);
    void exitProgram();
    void startBannerCapture();
    // With an FTP server named: "アップロード" (button and menu) and "バナー"
    // are enabled, and the data menu offers the two transfer commands.
    void enablePosting();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus(QMenuBar* bar);
    QWidget* buildPageGuide();
    QWidget* buildPostingGroup();
    void pageSelected(int row);
    void resetWorkingPageAndCanvas();

    Shell& shell_;
    QListWidget* List1_;
    QLineEdit* Text1_;
    QPushButton* ComPrv_;
    QPushButton* Command1_;
    QMenu* windowMenu_;
    QAction* encloseAction_;
    QMenu* dataMenu_;
    QAction* uploadAction_;
    QPushButton* ComBnSet_;
    QPushButton* cmdSend_;
    QList<QAction*> windowEntries_;
};
