#pragma once

#include "core/prompter.h"

class QWidget;

// Prompter shown as Qt dialogs over `parent`.
class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    Answer message(const QString& text, Buttons buttons, Icon icon, const QString& title) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& initial) override;
    QString openFileName(const QString& filter) override;
    QString saveFileName(const QString& filter, const QString& suggested) override;
    QString folder(const QString& title) override;
    std::optional<PasswordEntry> password(const QString& prompt, const QString& title, bool offerKeep) override;
    std::optional<int> choose(const QString& text, const QStringList& choices, Icon icon,
                              const QString& title) override;
    void busy(bool on) override;

    // "JPEGファイル (*.jpg;*.jpeg)|*.jpg;*.jpeg" -> "JPEGファイル (*.jpg;*.jpeg) (*.jpg *.jpeg)"
    static QString qtFilter(const QString& filter);

private:
    QWidget* parent_;
    QString lastFile_;  // the open dialog offers the name chosen last again
};
