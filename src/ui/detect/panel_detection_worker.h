#pragma once

#include <QObject>
#include <QStringList>
#include <atomic>
#include <memory>

#include "core/detect/picture_panels.h"

// Reads and detects page pictures one after another on a thread of its own,
// so that the windows go on painting meanwhile. It stops between pictures
// once `stop` is set.
class PanelDetectionWorker : public QObject {
    Q_OBJECT
public:
    PanelDetectionWorker(QStringList paths, ReadingOrder order, std::shared_ptr<const std::atomic_bool> stop);

    void run();

signals:
    // Picture `index` of the list was read and searched, or could not be read.
    void detected(int index, const PicturePanels& panels);
    void finished();

private:
    QStringList paths_;
    ReadingOrder order_;
    std::shared_ptr<const std::atomic_bool> stop_;
};
