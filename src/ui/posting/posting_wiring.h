#pragma once

struct EffectList;
struct FtpSettings;
class PostingFlow;
class Shell;

// Makes the posting path and lets the banner capture fill its banner
// picture. When the settings name an FTP server, the control panel's
// "アップロード" and "バナー" and the data menu's two transfer entries
// start it; without one they stay disabled.
PostingFlow* attachPosting(Shell& shell, FtpSettings& settings, const EffectList& effects);
