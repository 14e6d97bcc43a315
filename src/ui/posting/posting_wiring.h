#pragma once

struct EffectList;
struct FtpSettings;
class PostingFlow;
class Shell;

// Makes the posting path and lets the banner capture fill its banner
// picture. When the publish settings name a server (now, or once the
// author sets one in "公開設定"), the control panel's "アップロード" and
// "バナー" and the data menu's two transfer entries start it; without one
// they stay disabled. While an upload runs, the commands that would start
// another are disabled.
PostingFlow* attachPosting(Shell& shell, FtpSettings& settings, const EffectList& effects);
