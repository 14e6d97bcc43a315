/*
 * Runs detection on each path in turn on its own thread, emitting detected per index and then
 * finished.
 */
#include "ui/detect/panel_detection_worker.h"

PanelDetectionWorker::PanelDetectionWorker(QStringList paths, ReadingOrder order,
                                           std::shared_ptr<const std::atomic_bool> stop)
    : paths_(std::move(paths)), order_(order), stop_(std::move(stop)) {}

void PanelDetectionWorker::run() {
    // The stop flag is checked before each picture, so a stop takes effect once the current
    // picture is done.
    for (int i = 0; i < paths_.size() && !*stop_; ++i) emit detected(i, detectPanelsIn(paths_[i], order_));
    emit finished();
}
