#pragma once

#include "core/model/work.h"
#include "core/preview/canvas_colours.h"
#include "core/preview/phase_player.h"
#include "core/preview/preview_build.h"
#include "core/preview/property_reader.h"
#include "core/prompter.h"
#include "ui/preview/phase_player_driver.h"
#include "ui/preview/preview_canvas.h"
#include "ui/preview/preview_shell.h"

#include <QObject>
#include <QPointer>

class PreviewStage;

struct PreviewServices {
    // The private working folder, or why there is none.
    std::function<Outcome<QString>()> workingFolder;
    PhaseFileWriter writePhases;
    PlayClock clock = steadyPlayClock();
    // Told when a play starts (with the work area's size, the stage the
    // phases are written for) and when it ends.
    std::function<void(bool running, StageSize stage)> running = [](bool, StageSize) {};
    // The working page holds edits that "更新" has not stored.
    std::function<bool()> workingPageUnstored = [] { return false; };
};

// The preview command: plays the current stored page's phases on the canvas
// while everything else is disabled; pressed again it stops the play.
class PreviewController : public QObject {
    Q_OBJECT
public:
    PreviewController(const Work& work, PreviewCanvas& canvas, PreviewShell& shell, Prompter& prompter,
                      PreviewServices services, QObject* parent = nullptr);

    static inline const QString previewCaption = QStringLiteral("プレビュー");
    static inline const QString stopCaption = QStringLiteral("中　止");
    // Only a stored page plays, as stored; said instead of playing anything else.
    static inline const QString unstoredPageMessage = QStringLiteral(
        "このページはまだ更新されていません。「更新」で保存してからプレビューしてください。");

    // The preview button and its menu entry.
    void press();
    [[nodiscard]] bool isRunning() const { return running_; }

    // Phases drawn and skipped by the last play.
    [[nodiscard]] int drawnCount() const { return driver_.drawnCount(); }
    [[nodiscard]] int skippedCount() const { return driver_.skippedCount(); }

signals:
    // The UI is restored after a preview.
    void finished();

private:
    // The working page is not the current stored page as stored.
    [[nodiscard]] bool pageUnstored() const;
    void begin();
    [[nodiscard]] PreviewBuild build(QSize picture);
    void restore();
    void setListedWindowsEnabled(bool enabled);

    const Work& work_;
    PreviewCanvas& canvas_;
    PreviewShell& shell_;
    Prompter& prompter_;
    PreviewServices services_;
    PhasePlayerDriver driver_;
    PropertyReader reader_;
    QPointer<PreviewStage> stage_;
    bool running_ = false;
    CanvasColours rememberedColours_;
};
