/*
 * Shows the posting terms in a fixed-size modal dialog and reports the answer through `tag`.
 * showModal clears `tag`, runs exec and returns true only when `tag` holds "OK". cmdPromise_Click
 * sets it only for index 0, just before accepting. Any other index, and closing the window through
 * reject, leave it empty.
 */
#include "ui/posting/form_promise.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

FormPromise::FormPromise(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      terms_(new QPlainTextEdit(termsText(), this)),
      accept_(new QPushButton(QStringLiteral("承諾する"), this)),
      decline_(new QPushButton(QStringLiteral("承諾しない"), this)) {
    setObjectName(QStringLiteral("FormPromise"));
    setWindowTitle(QStringLiteral("投稿規約"));
    terms_->setObjectName(QStringLiteral("Text1"));
    terms_->setReadOnly(true);
    terms_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    terms_->setFixedSize(480, 320);
    accept_->setObjectName(QStringLiteral("cmdPromise(0)"));
    accept_->setAutoDefault(false);
    decline_->setObjectName(QStringLiteral("cmdPromise(1)"));
    // Declining is the default button, so pressing Enter without a deliberate choice declines. The
    // accept button has auto-default turned off, so taking focus does not make it the default.
    decline_->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(terms_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(accept_);
    buttons->addWidget(decline_);
    buttons->addStretch();
    layout->addLayout(buttons);
    // SetFixedSize keeps the dialog at its layout's size hint, which fits the fixed-size window
    // hint given above.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(accept_, &QPushButton::clicked, this, [this] { cmdPromise_Click(0); });
    connect(decline_, &QPushButton::clicked, this, [this] { cmdPromise_Click(1); });
}

bool FormPromise::showModal() {
    tag.clear();
    exec();
    return tag == QStringLiteral("OK");
}

void FormPromise::cmdPromise_Click(int index) {
    tag.clear();
    // Any index other than 0 counts as declining, so `tag` stays empty.
    if (index != 0) {
        QDialog::reject();
        return;
    }
    tag = QStringLiteral("OK");
    QDialog::accept();
}

void FormPromise::reject() {
    // Closing the window is declining.
    tag.clear();
    QDialog::reject();
}

QString FormPromise::termsText() {
    return QStringLiteral(
        "ソラミネット投稿規約\r\n"
        "\r\n"
        "1. ヨルカ社（以下「当社」）は、ソラミネット（以下「当サイト」）において作品を発表する"
        "機会を作者の皆様に提供するものであり、投稿された作品の内容について一切の責任を負いません。\r\n"
        "\r\n"
        "2. 当サイトに投稿できる作品は、投稿者ご本人が創作した作品に限ります。"
        "他人の作品やその一部を投稿することはできません。\r\n"
        "\r\n"
        "3. 当サイトの内容は、営利を目的としない個人的な利用の範囲でのみご利用いただけます。\r\n"
        "\r\n"
        "4. 当社が掲載にふさわしくないと判断した作品は、予告なく削除することがあります。\r\n"
        "\r\n"
        "5. 当サイトの作品の閲覧は、利用者ご自身の判断と責任において行ってください。\r\n"
        "\r\n"
        "6. 投稿者は、当サイトに掲載された内容を改変してはなりません。\r\n"
        "\r\n"
        "7. 当社は、次の各号について一切の責任を負いません。\r\n"
        "  (1) 当サイトの利用または利用できなかったことにより生じた損害\r\n"
        "  (2) 投稿された作品と第三者との間に生じた紛争\r\n"
        "  (3) 通信回線や機器の障害、データの消失によって生じた損害\r\n"
        "  (4) 当サイトの内容の変更、中断または終了によって生じた損害\r\n");
}
