#pragma once

#include <QObject>
#include <QPointer>

#include "core/ftp/publish_target.h"
#include "core/posting/posting_procedures.h"
#include "core/regions/banner_target.h"
#include "ui/posting/password_keyring.h"
#include "ui/posting/publish_login.h"

struct FtpSettings;
class FormComiHead;
class FormFTP;
class FormPromise;
class frmLogin;

// The posting path's windows and procedures: the posting terms, the login,
// the posting settings with the banner picture, and the transfer window,
// each made on first use and afterwards only hidden; and the transfers to
// the author's own server as the publish settings say. One upload at a
// time: from the first question of a transfer to the end of its run,
// `uploadsRunning` tells the commands that would start another to wait.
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
    // "公開設定": true when the author changed them.
    bool editPublishSettings();
    // Whether the publish settings name a server to upload to.
    [[nodiscard]] bool hasServer() const;
    [[nodiscard]] bool uploading() const { return uploading_; }

    frmLogin* login();
    FormPromise* promise();
    FormComiHead* comiHead();
    // The transfer window once one was shown.
    [[nodiscard]] FormFTP* transferWindow() const;

    bool showLogin() override;
    [[nodiscard]] QImage bannerPicture() override;
    void startPosting(const QString& folder) override;
    void startPublishing(const QString& folder) override;
    void setBannerPicture(const QImage& picture) override;

signals:
    void uploadsRunning(bool running);

private:
    // The dialogs fill in a copy of the work's posting information, which
    // goes into the work once one of them is accepted.
    void startDraft();
    void commitDraft();
    // False, having said why, when no upload can start now.
    bool readyToUpload();
    void setUploading(bool on);
    // Completes `target` with what its login needs, then uploads `folder`.
    void publish(const QString& folder, const PublishTarget& target, bool withPassword);
    void runTransfer(const QString& folder, const PublishTarget& target, bool notify);
    void transferEnded();

    PostingContext context_;
    PostingInfo draft_;
    FtpSettings& settings_;
    QWidget* owner_;
    PasswordKeyring keyring_;
    PublishLogin publishLogin_;
    bool uploading_ = false;
    QPointer<frmLogin> login_;
    QPointer<FormPromise> promise_;
    QPointer<FormComiHead> comiHead_;
    QPointer<FormFTP> transfer_;
};
