#pragma once

#include <QObject>
#include <QPointer>

#include "core/posting/posting_procedures.h"
#include "core/regions/banner_target.h"

struct FtpSettings;
class FormComiHead;
class FormFTP;
class FormPromise;
class frmLogin;

// The posting path's windows and procedures: the posting terms, the login,
// the posting settings with the banner picture, and the transfer window,
// each made on first use and afterwards only hidden.
class PostingFlow : public QObject, public PostingWindows, public BannerTarget {
    Q_OBJECT
public:
    // Everything handed in must outlive the flow; `owner` owns the windows.
    PostingFlow(PostingContext context, FtpSettings& settings, QWidget* owner);
    ~PostingFlow() override;

    // "アップロード": the posting terms, then the posting settings, then
    // the conversion and upload; declining either ends it.
    void upload();
    PostingEnd convertAndUpload();
    PostingEnd exportAndUpload();
    PostingEnd sendExportedFolder();

    frmLogin* login();
    FormPromise* promise();
    FormComiHead* comiHead();
    // The transfer window once one was shown.
    [[nodiscard]] FormFTP* transferWindow() const;

    bool showLogin() override;
    [[nodiscard]] QImage bannerPicture() override;
    void startTransfer(const QString& folder) override;
    void setBannerPicture(const QImage& picture) override;

private:
    // The dialogs fill in a copy of the work's posting information, which
    // goes into the work once one of them is accepted.
    void startDraft();
    void commitDraft();

    PostingContext context_;
    PostingInfo draft_;
    FtpSettings& settings_;
    QWidget* owner_;
    QPointer<frmLogin> login_;
    QPointer<FormPromise> promise_;
    QPointer<FormComiHead> comiHead_;
    QPointer<FormFTP> transfer_;
};
