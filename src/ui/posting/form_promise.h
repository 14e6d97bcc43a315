#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// The posting terms "投稿規約": the author accepts or declines them. The
// answer is left in `tag`: "OK" when accepted, empty otherwise.
class FormPromise : public QDialog {
    Q_OBJECT
public:
    explicit FormPromise(QWidget* parent = nullptr);

    // Shows the terms modally; true when they were accepted.
    bool showModal();

    QString tag;

    // The buttons' action: element 0 "承諾する", element 1 "承諾しない".
    void cmdPromise_Click(int index);
    void reject() override;

    // The text of the terms.
    [[nodiscard]] static QString termsText();

private:
    QPlainTextEdit* terms_;
    QPushButton* accept_;
    QPushButton* decline_;
};
