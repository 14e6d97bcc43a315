/*
 * Implements Prompter with Qt's modal dialogs, each parented to parent_ and run with exec(), so
 * every call blocks until it is answered. Enum buttons and icons are mapped to QMessageBox values,
 * and an empty title falls back to a fixed program title. CR line breaks become newlines, and
 * "description|patterns" filters are converted to Qt's filter syntax. lastFile_ holds the last
 * chosen file name, and the open dialog starts from it.
 */
#include "ui/prompts/qt_prompter.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QMessageBox::StandardButtons standardButtons(Prompter::Buttons buttons) {
    switch (buttons) {
    case Prompter::Buttons::Ok: return QMessageBox::Ok;
    case Prompter::Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Prompter::Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Prompter::Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    // Reached only for a value outside the enum.
    return QMessageBox::Ok;
}

QMessageBox::Icon messageIcon(Prompter::Icon icon) {
    switch (icon) {
    case Prompter::Icon::None: return QMessageBox::NoIcon;
    case Prompter::Icon::Information: return QMessageBox::Information;
    case Prompter::Icon::Exclamation: return QMessageBox::Warning;
    case Prompter::Icon::Question: return QMessageBox::Question;
    case Prompter::Icon::Critical: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

QString titleOrDefault(const QString& title) { return title.isEmpty() ? QStringLiteral("Tavrel") : title; }

// The program's texts break lines with CR, which Qt's boxes do not show as a break.
QString shownText(QString text) {
    // CRLF is replaced first, so "a\r\nb" gives one break, not two. A "\r\r" that remains, as in
    // the preview error text, becomes a blank line.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

}  // namespace

Prompter::Answer QtPrompter::message(const QString& text, Buttons buttons, Icon icon, const QString& title) {
    QMessageBox box(messageIcon(icon), titleOrDefault(title), shownText(text), standardButtons(buttons), parent_);
    // The program speaks Japanese, its buttons too.
    const std::pair<QMessageBox::StandardButton, const char*> captions[] = {
        {QMessageBox::Yes, "はい(&Y)"}, {QMessageBox::No, "いいえ(&N)"}, {QMessageBox::Cancel, "キャンセル"}};
    // Only buttons present in this box are renamed; Ok keeps Qt's caption.
    for (const auto& [which, caption] : captions)
        if (QAbstractButton* b = box.button(which)) b->setText(QString::fromUtf8(caption));
    switch (box.exec()) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Any other result, Cancel included, maps to Answer::Cancel.
    default: return Answer::Cancel;
    }
}

std::optional<QString> QtPrompter::input(const QString& prompt, const QString& title, const QString& initial) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent_, titleOrDefault(title), prompt, QLineEdit::Normal, initial, &ok);
    // Cancel gives nullopt. Accepted empty text comes back as an empty string, distinct from
    // cancelling.
    if (!ok) return std::nullopt;
    return text;
}

std::optional<Prompter::PasswordEntry> QtPrompter::password(const QString& prompt, const QString& title,
                                                            bool offerKeep) {
    QDialog box(parent_);
    box.setObjectName(QStringLiteral("passwordBox"));
    box.setWindowTitle(titleOrDefault(title));
    box.setMinimumWidth(420);
    auto* layout = new QVBoxLayout(&box);
    auto* label = new QLabel(shownText(prompt), &box);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* field = new QLineEdit(&box);
    field->setEchoMode(QLineEdit::Password);
    layout->addWidget(field);
    auto* keep = new QCheckBox(QStringLiteral("キーリングに保存する"), &box);
    // Hidden when keeping is not offered. The return also ANDs offerKeep, so a hidden box never
    // yields keep.
    keep->setVisible(offerKeep);
    layout->addWidget(keep);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    layout->addWidget(buttons);
    if (box.exec() != QDialog::Accepted) return std::nullopt;
    // The field is read before the box goes out of scope and takes its child widgets with it.
    return PasswordEntry{field->text(), offerKeep && keep->isChecked()};
}

std::optional<int> QtPrompter::choose(const QString& text, const QStringList& choices, Icon icon,
                                      const QString& title) {
    QMessageBox box(messageIcon(icon), titleOrDefault(title), shownText(text), QMessageBox::NoButton, parent_);
    QList<QAbstractButton*> buttons;
    // Each choice gets AcceptRole, and the answer is its position in choices.
    for (const QString& choice : choices) buttons << box.addButton(choice, QMessageBox::AcceptRole);
    box.exec();
    const qsizetype index = buttons.indexOf(box.clickedButton());
    // When the clicked button is not one of those added, there is no choice.
    if (index < 0) return std::nullopt;
    return static_cast<int>(index);
}

QString QtPrompter::qtFilter(const QString& filter) {
    // Parts are read in pairs. "Images|*.png;*.jpg|All|*" becomes "Images (*.png *.jpg);;All (*)",
    // and a last part with no pattern after it is dropped by i + 1 < size.
    const QStringList parts = filter.split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return filters.join(QStringLiteral(";;"));
}

QString QtPrompter::openFileName(const QString& filter) {
    // Starts at the last chosen file, which changes only when a name was chosen.
    const QString name = QFileDialog::getOpenFileName(parent_, QString(), lastFile_, qtFilter(filter));
    if (!name.isEmpty()) lastFile_ = name;
    return name;
}

QString QtPrompter::saveFileName(const QString& filter, const QString& suggested) {
    const QString name = QFileDialog::getSaveFileName(parent_, QString(), suggested, qtFilter(filter),
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
    if (!name.isEmpty()) lastFile_ = name;
    return name;
}

QString QtPrompter::folder(const QString& title) {
    return QFileDialog::getExistingDirectory(parent_, title);
}

void QtPrompter::busy(bool on) {
    if (on) {
        // Qt stacks override cursors, so each busy(true) needs one busy(false) to bring the cursor
        // back.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    QGuiApplication::restoreOverrideCursor();
}
