#pragma once

#include "core/prompter.h"

#include <QStringList>

#include <deque>
#include <utility>

// A Prompter for tests: answers from scripted queues and records every text
// shown. An unscripted question answers Cancel / nothing, the safe choice.
class ScriptedPrompter : public Prompter {
public:
    struct Shown {
        QString text;
        Buttons buttons;
        Icon icon;
        QString title;
        bool whileBusy = false;
        QStringList choices;  // the buttons of a choice; empty for a plain message
    };

    std::deque<Answer> answers;
    std::deque<std::optional<QString>> inputs;
    std::deque<QString> fileNames;  // for open and save dialogs alike
    std::deque<QString> folders;
    std::deque<std::optional<PasswordEntry>> passwords;
    std::deque<std::optional<int>> choices;

    std::vector<Shown> messages;
    QStringList prompts;      // input prompts and dialog filters/titles, in order
    int fileDialogs = 0;
    int busyDepth = 0;        // busy spans open now
    int busySpans = 0;        // busy spans opened in all
    // What each save dialog offered, in order.
    QStringList saveSuggestions;
    // Each password box asked for, and whether it offered the keyring.
    struct PasswordAsked {
        QString prompt;
        bool offeredKeep = false;
    };
    std::vector<PasswordAsked> passwordsAsked;

    Answer message(const QString& text, Buttons buttons, Icon icon, const QString& title) override {
        messages.push_back({text, buttons, icon, title, busyDepth > 0, {}});
        if (answers.empty()) return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<QString> input(const QString& prompt, const QString&, const QString&) override {
        prompts << prompt;
        return take(inputs, std::optional<QString>());
    }
    QString openFileName(const QString& filter) override { return fileDialog(filter); }
    QString saveFileName(const QString& filter, const QString& suggested) override {
        saveSuggestions << suggested;
        return fileDialog(filter);
    }
    QString folder(const QString& title) override {
        prompts << title;
        return take(folders, QString());
    }
    std::optional<PasswordEntry> password(const QString& prompt, const QString&, bool offerKeep) override {
        passwordsAsked.push_back({prompt, offerKeep});
        return take(passwords, std::optional<PasswordEntry>());
    }
    std::optional<int> choose(const QString& text, const QStringList& buttons, Icon icon,
                              const QString& title) override {
        messages.push_back({text, Buttons::Ok, icon, title, busyDepth > 0, buttons});
        return take(choices, std::optional<int>());
    }
    void busy(bool on) override {
        busyDepth += on ? 1 : -1;
        if (on) ++busySpans;
    }

    [[nodiscard]] QStringList messageTexts() const {
        QStringList texts;
        for (const Shown& s : messages) texts << s.text;
        return texts;
    }

private:
    QString fileDialog(const QString& filter) {
        ++fileDialogs;
        prompts << filter;
        return take(fileNames, QString());
    }
    template <typename T>
    static T take(std::deque<T>& queue, T fallback) {
        if (queue.empty()) return fallback;
        // Swapped out, not copied: GCC takes a copied std::optional for uninitialised.
        std::swap(fallback, queue.front());
        queue.pop_front();
        return fallback;
    }
};
