#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <functional>

#include "core/directions/effect.h"
#include "core/model/work.h"
#include "core/project/program_folder.h"
#include "core/prompter.h"

// What the upload procedures ask of the windows: the login dialog, the
// banner picture of the posting settings and the transfer window.
class PostingWindows {
public:
    virtual ~PostingWindows() = default;
    // Shows the login dialog until the author confirms or cancels; true
    // when valid input was confirmed (the dialog has set `loginName`).
    virtual bool showLogin() = 0;
    // The banner picture's drawing area; a null picture while no banner
    // was placed.
    [[nodiscard]] virtual QImage bannerPicture() = 0;
    // Uploads `folder` to the posting service: the publish target under
    // the login dialog's user ID and password, followed by the posting
    // notification.
    virtual void startPosting(const QString& folder) = 0;
    // Uploads `folder` as the publish settings say; what the login needs
    // (a password) is asked for on the way.
    virtual void startPublishing(const QString& folder) = 0;
};

// The program's parts the procedures work with.
struct PostingContext {
    const Work& work;
    const EffectList& effects;
    const ProgramFolder& program;
    Prompter& prompter;
    QString tempRoot;                // where upload folders go; empty = the system's temporary folder
    std::function<QDateTime()> now;  // the clock; empty = the current local time
    // Takes the posting information the dialogs filled in into the work.
    std::function<void(const PostingInfo&)> setPostingInfo;
};

// How a procedure ended.
enum class PostingEnd { Stopped, Failed, TransferStarted };

// Converts the stored work into an upload folder of its own, named with the
// time stamp, with the posting information and "Banner.jpg", and posts it.
// Without a banner placed, the author is asked before a blank one is sent.
// The folder is readable by its owner only.
PostingEnd convertAndUpload(PostingContext& context, PostingWindows& windows);

// The export command, with "たいとる" as the page's title when the work has
// none, then an upload of the export folder (without posting information
// or banner).
PostingEnd exportAndUpload(PostingContext& context, PostingWindows& windows);

// Uploads a folder an earlier export made, once it passes the folder check.
PostingEnd sendExportedFolder(PostingContext& context, PostingWindows& windows);
