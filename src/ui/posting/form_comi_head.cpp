/*
 * A posting settings dialog that edits the PostingInfo it was given. The constructor builds the
 * controls and a white banner, then fills the boxes from the information. loadFromInfo records a
 * copy in filledFrom_, and showEvent refills only when the information no longer matches that
 * copy, so text typed before a hide survives. Checking the professional or amateur button refills
 * the genre combo, and the genre choice shows or hides the free-text genre box. "決定" writes the
 * boxes back through applyPostingSettings; every way of closing sets CancelFlg, which showModal
 * reports.
 */
#include "ui/posting/form_comi_head.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/model/posting_info.h"
#include "core/posting/genre_lists.h"
#include "core/posting/posting_settings.h"

namespace {

// Size shared by the banner image and the label that shows it.
constexpr QSize kBannerSize{80, 60};

QLineEdit* lineBox(const char* name, int limit, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    // setMaxLength stops typing at the posting limit, unlike the multi-line comment box.
    box->setMaxLength(limit);
    return box;
}

QPlainTextEdit* note(const QString& text, QWidget* parent, const char* name) {
    auto* box = new QPlainTextEdit(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    // Read-only notes at a fixed 48 px height, so long text scrolls instead of growing the dialog.
    box->setFixedHeight(48);
    return box;
}

}  // namespace

FormComiHead::FormComiHead(PostingInfo& info, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), info_(info) {
    setObjectName(QStringLiteral("FormComiHead"));
    setWindowTitle(QStringLiteral("投稿設定"));
    // The white banner is made before buildControls, and Picture1 exists only after it, so the
    // pixmap is set between buildControls and loadFromInfo.
    banner_ = QImage(kBannerSize, QImage::Format_RGB32);
    banner_.fill(Qt::white);
    buildControls();
    Picture1->setPixmap(QPixmap::fromImage(banner_));
    loadFromInfo();
}

void FormComiHead::buildControls() {
    TXT_TITLE = lineBox("TXT_TITLE", postingLimits::title, this);
    TXT_USR_NAME = lineBox("TXT_USR_NAME", postingLimits::authorName, this);
    TXT_USR_URL = lineBox("TXT_USR_URL", postingLimits::authorUrl, this);

    auto* group = new QGroupBox(this);
    OP_PRO = new QRadioButton(QStringLiteral("プロ"), group);
    OP_PRO->setObjectName(QStringLiteral("OP_PRO"));
    OP_AMA = new QRadioButton(QStringLiteral("アマ"), group);
    OP_AMA->setObjectName(QStringLiteral("OP_AMA"));
    LBL_KEISAI = new QLabel(QStringLiteral("掲載雑誌"), group);
    LBL_KEISAI->setObjectName(QStringLiteral("LBL_KEISAI"));
    TXT_KEISAI = lineBox("TXT_KEISAI", postingLimits::magazine, group);
    auto* groupGrid = new QGridLayout(group);
    groupGrid->addWidget(OP_PRO, 0, 0);
    groupGrid->addWidget(OP_AMA, 0, 1);
    groupGrid->addWidget(
        note(QStringLiteral("商業誌に掲載されている方、または掲載された方はプロをお選び下さい。"
                            "プロを選ばれた方は掲載雑誌等をお一つだけご記入ください。"),
             group, "Text2"),
        1, 0, 1, 2);
    groupGrid->addWidget(LBL_KEISAI, 2, 0);
    groupGrid->addWidget(TXT_KEISAI, 2, 1);

    CBB_JANRU = new QComboBox(this);
    CBB_JANRU->setObjectName(QStringLiteral("CBB_JANRU"));
    LBL_JANRU = new QLabel(QStringLiteral("ジャンル指定"), this);
    LBL_JANRU->setObjectName(QStringLiteral("LBL_JANRU"));
    TXT_JANRU = lineBox("TXT_JANRU", postingLimits::genreOther, this);
    TXT_COMMENT = new QPlainTextEdit(this);
    TXT_COMMENT->setObjectName(QStringLiteral("TXT_COMMENT"));
    TXT_COMMENT->setFixedHeight(48);
    connect(TXT_COMMENT, &QPlainTextEdit::textChanged, this, [this] {
        // A multi-line box has no length limit of its own.
        const QString text = TXT_COMMENT->toPlainText();
        // Cutting the text emits textChanged again, but the shorter text passes the test, so this
        // does not loop.
        if (text.size() > postingLimits::comment)
            TXT_COMMENT->setPlainText(text.left(postingLimits::comment));
    });
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedSize(kBannerSize);
    Picture1->setStyleSheet(QStringLiteral("background: white"));
    CommandOK = new QPushButton(QStringLiteral("決定"), this);
    CommandOK->setObjectName(QStringLiteral("CommandOK"));
    // Without auto-default, Enter in a box does not press either button.
    CommandOK->setAutoDefault(false);
    CommandCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    CommandCancel->setObjectName(QStringLiteral("CommandCancel"));
    CommandCancel->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    int row = 0;
    auto labelled = [&](const QString& label, QWidget* box) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(box, row++, 1);
    };
    labelled(QStringLiteral("タイトル"), TXT_TITLE);
    labelled(QStringLiteral("作者名"), TXT_USR_NAME);
    labelled(QStringLiteral("URL"), TXT_USR_URL);
    grid->addWidget(group, row++, 0, 1, 2);
    labelled(QStringLiteral("ジャンル"), CBB_JANRU);
    grid->addWidget(LBL_JANRU, row, 0);
    grid->addWidget(TXT_JANRU, row++, 1);
    labelled(QStringLiteral("コメント"), TXT_COMMENT);
    grid->addWidget(note(QStringLiteral("ソラミネットに入稿出来る作品は、オリジナル作品のみとさせて頂きます。"
                                        "ご了承ください。"),
                         this, "Text3"),
                    row++, 0, 1, 2);
    labelled(QStringLiteral("バナー"), Picture1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CommandOK);
    buttons->addWidget(CommandCancel);
    grid->addLayout(buttons, row, 0, 1, 2);
    // The fixed-size constraint makes the dialog follow the layout's size hint, so hiding the
    // magazine or genre row shrinks the window.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // toggled fires for the button turned off as well; only the one turned on refills, so each
    // switch fills the combo once.
    connect(OP_PRO, &QRadioButton::toggled, this, [this](bool on) {
        if (on) fillGenres(true);
    });
    connect(OP_AMA, &QRadioButton::toggled, this, [this](bool on) {
        if (on) fillGenres(false);
    });
    // Every index change, including the ones caused by clear and refill in fillGenres, re-decides
    // whether the free-text genre box shows.
    connect(CBB_JANRU, &QComboBox::currentIndexChanged, this, &FormComiHead::genreChosen);
    // activated comes only from a user choice, so focus moves to the free-text box then and not
    // during loading.
    connect(CBB_JANRU, &QComboBox::activated, this, [this] {
        if (!TXT_JANRU->isHidden()) TXT_JANRU->setFocus();
    });
    connect(CommandOK, &QPushButton::clicked, this, &FormComiHead::CommandOK_Click);
    connect(CommandCancel, &QPushButton::clicked, this, &FormComiHead::reject);
}

void FormComiHead::loadFromInfo() {
    TXT_TITLE->setText(info_.title);
    (info_.proFlag != 0 ? OP_PRO : OP_AMA)->setChecked(true);
    TXT_KEISAI->setText(info_.magazine);
    CBB_JANRU->setCurrentIndex(genreIndexOf(genreList(OP_PRO->isChecked()), info_.genreCode));
    TXT_JANRU->setText(info_.genreOther);
    TXT_COMMENT->setPlainText(info_.comment);
    TXT_USR_NAME->setText(info_.authorName);
    TXT_USR_URL->setText(info_.authorUrl);
    // Each refill counts as not yet confirmed until "決定".
    CancelFlg = true;
    filledFrom_ = info_;
}

void FormComiHead::showEvent(QShowEvent* event) {
    // Information changed since the last fill or confirm, for example when another work was
    // opened, replaces whatever was typed.
    if (info_ != filledFrom_) loadFromInfo();
    QDialog::showEvent(event);
}

void FormComiHead::fillGenres(bool professional) {
    CBB_JANRU->clear();
    for (const GenreEntry& entry : genreList(professional)) CBB_JANRU->addItem(entry.name, entry.code);
    // Index 0 is chosen after each refill; loadFromInfo overrides it with the stored genre.
    CBB_JANRU->setCurrentIndex(0);
    LBL_KEISAI->setVisible(professional);
    TXT_KEISAI->setVisible(professional);
}

void FormComiHead::genreChosen() {
    const bool other = CBB_JANRU->currentData().toInt() == kGenreOtherCode;
    LBL_JANRU->setVisible(other);
    TXT_JANRU->setVisible(other);
}

bool FormComiHead::showModal() {
    exec();
    // exec returns only after CommandOK_Click or reject has set CancelFlg.
    return !CancelFlg;
}

void FormComiHead::setBannerPicture(const QImage& picture) {
    banner_ = picture;
    // bannerPlaced_ stays true from the first placed picture on; the dialog never resets it.
    bannerPlaced_ = true;
    Picture1->setPixmap(QPixmap::fromImage(banner_));
}

void FormComiHead::CommandOK_Click() {
    PostingSettingsEntry entry;
    entry.title = TXT_TITLE->text();
    entry.professional = OP_PRO->isChecked();
    // For an amateur the magazine box is emptied, so the box and the stored record agree.
    if (!entry.professional) TXT_KEISAI->clear();
    entry.magazine = TXT_KEISAI->text();
    // The combo's item data holds the genre code, narrowed to a byte here.
    entry.genreCode = static_cast<std::uint8_t>(CBB_JANRU->currentData().toInt());
    // The free text is kept only when the genre is the "other" code.
    if (entry.genreCode != kGenreOtherCode) TXT_JANRU->clear();
    entry.genreOther = TXT_JANRU->text();
    entry.comment = TXT_COMMENT->toPlainText();
    entry.authorName = TXT_USR_NAME->text();
    entry.authorUrl = TXT_USR_URL->text();
    applyPostingSettings(info_, entry);
    // The snapshot follows the confirmed record, so the next showEvent does not reload over it.
    filledFrom_ = info_;
    CancelFlg = false;
    accept();
}

void FormComiHead::reject() {
    // "キャンセル" and the close box alike: the record stays as it was.
    CancelFlg = true;
    QDialog::reject();
}
