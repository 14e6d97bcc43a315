#pragma once

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <memory>
#include <vector>

#include "core/detect/pages_to_fill.h"
#include "core/detect/picture_panels.h"

class Prompter;
class QWidget;
class Session;

// "すべてのページで検出": every page with a picture and without regions is
// searched for panels on a worker thread while a progress dialog shows how
// far it got; the regions found go into the work on the UI thread, all pages
// as one undo step, when the run ends. Cancelling stops before the next
// picture and keeps the pages searched so far, so one undo takes them back.
// Pictures that cannot be read are named in one message at the end.
class AllPagesDetection : public QObject {
    Q_OBJECT
public:
    AllPagesDetection(Session& session, Prompter& prompter, QWidget* window);
    ~AllPagesDetection() override;

    // Starts a run in `order`; says so and does nothing when no page wants panels.
    void start(ReadingOrder order);
    [[nodiscard]] bool running() const { return progress_ != nullptr; }
    // The progress dialog of the run, while it runs.
    [[nodiscard]] QProgressDialog* progress() const { return progress_; }
    // Whether the worker thread is still on a picture (after a cancel, until
    // the picture it was on is done).
    [[nodiscard]] bool searching() const;

    static inline const QString NothingToDoMessage =
        QStringLiteral("コマを検出するページがありません。画像があって領域のないページで検出します。");
    static inline const QString UnreadableMessage = QStringLiteral(
        "次のページの画像を読み込めないため、コマを検出できませんでした。ほかのページは検出しました。");

signals:
    // The run ended and what it found is in the work.
    void finished();

private:
    void take(int index, const PicturePanels& panels);
    void finish();

    Session& session_;
    Prompter& prompter_;
    QWidget* window_;
    std::vector<PageToFill> pages_;
    QStringList failures_;
    int searched_ = 0;
    std::shared_ptr<std::atomic_bool> stop_;
    QPointer<QProgressDialog> progress_;
    QPointer<QThread> thread_;
};
