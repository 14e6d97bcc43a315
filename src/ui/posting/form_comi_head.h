#pragma once

#include <QDialog>
#include <QImage>

#include "core/model/posting_info.h"
#include "core/regions/banner_target.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The posting settings "投稿設定": title, author, professional or amateur
// with magazine, genre, comment, and the banner picture `Picture1` that a
// banner capture fills. The boxes are filled from the posting information
// when the dialog is made, and again when it shows after the information
// changed (another work was opened); it is hidden, never destroyed, so
// what was typed stays while the information does, and the banner stays.
class FormComiHead : public QDialog, public BannerTarget {
    Q_OBJECT
public:
    // `info` must outlive the dialog.
    explicit FormComiHead(PostingInfo& info, QWidget* parent = nullptr);

    // Shows the dialog modally; true when the settings were confirmed.
    bool showModal();

    // True unless "決定" confirmed the settings.
    bool CancelFlg = true;

    // The banner picture's drawing area (80 x 60 after a capture), white
    // until a banner is placed.
    [[nodiscard]] QImage bannerPicture() const { return banner_; }
    [[nodiscard]] bool bannerPlaced() const { return bannerPlaced_; }
    void setBannerPicture(const QImage& picture) override;

    // The controls' actions.
    void CommandOK_Click();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void loadFromInfo();
    void fillGenres(bool professional);
    void genreChosen();

    PostingInfo& info_;
    // The information as the boxes were last filled from it or confirmed
    // into it.
    PostingInfo filledFrom_;
    QImage banner_;
    bool bannerPlaced_ = false;
    QLineEdit* TXT_TITLE;
    QLineEdit* TXT_USR_NAME;
    QLineEdit* TXT_USR_URL;
    QRadioButton* OP_PRO;
    QRadioButton* OP_AMA;
    QLabel* LBL_KEISAI;
    QLineEdit* TXT_KEISAI;
    QComboBox* CBB_JANRU;
    QLabel* LBL_JANRU;
    QLineEdit* TXT_JANRU;
    QPlainTextEdit* TXT_COMMENT;
    QLabel* Picture1;
    QPushButton* CommandOK;
    QPushButton* CommandCancel;
};
