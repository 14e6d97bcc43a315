#pragma once

#include "support/scripted_prompter.h"
#include "support/temp_dir.h"
#include "ui/directions/form_draggable_list.h"
#include "ui/directions/form_move_list.h"
#include "ui/shell/app_state.h"
#include "ui/shell/form_bt.h"
#include "ui/shell/form_btn_use.h"
#include "ui/shell/form_main.h"
#include "ui/shell/shell.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A running shell over a program folder of its own: a copy of the shipped
// data in a fresh folder, a scripted prompter, and a log of what the control
// panel asked of the other windows.
class ShellFixture : public ::testing::Test {
protected:
    ShellFixture();
    ~ShellFixture() override;

    // Writes a file into the program folder before start().
    void programFile(const QString& name, const QByteArray& bytes) { dir.write(name, bytes); }
    void start();

    FormBt* panel() const { return shell->controlPanel(); }
    QPushButton* panelButton(const char* name) const;
    QAction* panelAction(const QString& name) const;
    QListWidget* pageGuide() const;
    QLineEdit* pageNumberBox() const;
    QList<QAction*> windowEntries() const;
    QAction* windowEntry(const QString& caption) const;
    Session& session() const { return shell->session(); }
    const Work& work() const { return shell->session().work(); }
    // An edit of the working page's entries, as the direction list makes one.
    void editEntries(const std::function<void(WorkingPage&)>& edit);

    // A work of `n` stored pages, p1.jpg .. pn.jpg, each with one region,
    // stored through the session; the working page is the next, empty one.
    void storePages(int n);
    // One page with `image` and a square region of `size`, appended.
    void storePage(const QString& image, int size);
    // The same, with real JPEG images in the folder "img".
    void storePagesWithImages(int n);
    QString layoutFile() const { return dir.file("Tavrel.lof"); }

    TempDir dir;
    ScriptedPrompter prompter;
    QStringList calls;  // the panel's requests in order
    std::unique_ptr<AppState> state;
    std::unique_ptr<Shell> shell;
};
