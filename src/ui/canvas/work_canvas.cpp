/*
 * Hosts the page view: a viewport widget holding the surface PicPic, which is moved to scroll,
 * with two scroll bars laid out beside it. Session signals drive repainting: a new page image is
 * shown and the bars recomputed, and a working page or selection change runs RedrawWorkCanvas,
 * which clears the persistent layer and repaints the zoomed page, directions, selection, numbers
 * and proposals. Surface mouse events are turned into page coordinates for the session, and the
 * right button also pans. JPEG files chosen or dropped load through the decoded-image cache. If
 * the page already has an image, a pop-up menu asks whether to start a new page or replace it.
 */
#include "ui/canvas/work_canvas.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <optional>

#include "core/detect/proposal_drawing.h"
#include "core/geometry/rounding.h"
#include "core/regions/region_drawing.h"
#include "core/regions/region_numbers.h"
#include "ui/canvas/canvas_navigation.h"
#include "ui/canvas/region_keys.h"

namespace {

const QColor ViewportColour(224, 224, 224);
constexpr int ScrollSmallStep = 10;
// The mode that asks with the pop-up menu; it is also the default pendingMode_, so closing the
// menu without a choice loads nothing, since continuePicLoad acts only on 0 and 1.
constexpr int MenuCancelled = 99;

// One scroll bar from the surface's and the viewport's extent in its
// direction: the scroll position to keep, or nothing when the surface fits.
std::optional<int> adjustBar(QScrollBar& bar, int surfaceExtent, int viewExtent, int surfaceOffset) {
    // Negative when the surface is smaller, so the range floors at 0. Example: surface 1200, view
    // 800 gives range 0..400, and surface offset -150 gives value 150.
    const int maximum = surfaceExtent - viewExtent;
    bar.setRange(0, std::max(0, maximum));
    // An equal extent keeps the bar enabled with range 0..0 and returns 0.
    if (surfaceExtent < viewExtent) {
        bar.setEnabled(false);
        return std::nullopt;
    }
    bar.setSingleStep(ScrollSmallStep);
    bar.setPageStep(viewExtent);
    // The surface offset is the negated scroll position, clamped so that an offset of +30 gives 0.
    bar.setValue(std::clamp(-surfaceOffset, 0, maximum));
    bar.setEnabled(true);
    return bar.value();
}

// A pan step in one direction: clamped so that a surface larger than the
// viewport never leaves a gap, unclamped for a smaller one.
int panTo(double candidate, int surfaceExtent, int viewExtent) {
    if (surfaceExtent <= viewExtent) return roundHalfEven(candidate);
    // Example: surface 1000, view 600: a candidate of 20 gives 0, -450 gives -400, and -123.5
    // rounds half to even to -124.
    if (candidate > 0) return 0;
    if (candidate < viewExtent - surfaceExtent) return viewExtent - surfaceExtent;
    return roundHalfEven(candidate);
}

// Only the ending is compared, ignoring case, so "a.JPEG" matches through the four-character test;
// an empty path never matches.
bool isJpegName(const QString& path) {
    return path.right(3).compare(QStringLiteral("jpg"), Qt::CaseInsensitive) == 0 ||
           path.right(4).compare(QStringLiteral("jpeg"), Qt::CaseInsensitive) == 0;
}

}  // namespace

WorkCanvas::WorkCanvas(Session& session, Prompter& prompter, QWidget* parent)
    : QWidget(parent), session_(session), prompter_(prompter) {
    setObjectName(QStringLiteral("WorkCanvas"));

    PicMain = new QWidget(this);
    PicMain->setObjectName(QStringLiteral("PicMain"));
    PicMain->setAutoFillBackground(true);
    QPalette viewportPalette = PicMain->palette();
    viewportPalette.setColor(QPalette::Window, ViewportColour);
    PicMain->setPalette(viewportPalette);
    PicMain->setAcceptDrops(true);
    // This filter lets eventFilter handle drag and drop on the viewport.
    PicMain->installEventFilter(this);

    // The surface is built on ZHi itself, not on a copy, and it is a child of the viewport, so
    // moving it scrolls inside the viewport's clip.
    PicPic = new CanvasSurface(ZHi, PicMain);
    PicPic->installEventFilter(this);
    PicPic->setMouseHandler([this](MouseAction action, int button, int shift, QPointF position) {
        surfaceMouse(action, button, shift, position);
    });
    // The session closes the polygon and reports whether it did; false makes the second click an
    // ordinary press.
    PicPic->setDoubleClickHandler([this] { return session_.closePolygon(*PicPic); });
    // Clicking the canvas gives it the keyboard for the editing keys.
    PicPic->setFocusPolicy(Qt::ClickFocus);
    // The filter is parented to the canvas; it only sees keys once a click has given the surface
    // focus.
    PicPic->installEventFilter(new RegionKeys(session_, *PicPic, this));

    HScr = new QScrollBar(Qt::Horizontal, this);
    HScr->setObjectName(QStringLiteral("HScr"));
    VScr = new QScrollBar(Qt::Vertical, this);
    VScr->setObjectName(QStringLiteral("VScr"));
    // A scroll value v places the surface at -v. SclResize blocks these signals while it sets
    // values and moves the surface itself.
    connect(HScr, &QScrollBar::valueChanged, this, [this](int value) { PicPic->move(-value, PicPic->y()); });
    connect(VScr, &QScrollBar::valueChanged, this, [this](int value) { PicPic->move(PicPic->x(), -value); });
    new CanvasNavigation(*this);

    zoomSettle_ = new QTimer(this);
    zoomSettle_->setSingleShot(true);
    zoomSettle_->setInterval(ZoomSettleMs);
    // Only a quick view still showing is made smooth: a redraw or a clear
    // since the last step has already replaced it.
    connect(zoomSettle_, &QTimer::timeout, this, [this] {
        if (PicPic->showsQuickView()) ZPicHi();
    });

    PMenu = new QMenu(this);
    PMenu->setObjectName(QStringLiteral("PMenu"));
    // The index of each entry is the mode continuePicLoad gets: 0 new page, 1 replace; the
    // separator gets no action, and Cancel's 3 loads nothing.
    const QString entries[] = {QStringLiteral("新規ページ"), QStringLiteral("差し替え"), QString(),
                               QStringLiteral("キャンセル")};
    for (int i = 0; i < 4; ++i) {
        if (entries[i].isEmpty()) {
            PMenu->addSeparator();
            continue;
        }
        // Each action captures its own index, so triggering one records only that mode.
        connect(PMenu->addAction(entries[i]), &QAction::triggered, this, [this, i] { pendingMode_ = i; });
    }
    // The menu hides before the chosen entry reports itself, so the answer is
    // read once both have happened.
    connect(
        PMenu, &QMenu::aboutToHide, this, [this] { continuePicLoad(pendingMode_); }, Qt::QueuedConnection);

    // A new picture is shown first, then the regions over it.
    connect(&session_, &Session::pageImageChanged, this, [this] {
        // The order matters: setting the picture resizes the surface before the bars are computed
        // from it.
        showPageImage();
        SclResize();
    });
    connect(&session_, &Session::workingPageChanged, this, [this] {
        // The redraw sets the surface size before Form_Resize centres it.
        RedrawWorkCanvas();
        Form_Resize();
    });
    connect(&session_, &Session::selectionChanged, this, [this] { RedrawWorkCanvas(); });
}

void WorkCanvas::setZoom(float zoom) {
    // Out-of-range values clamp: 12 becomes 8 and 0.05 becomes 0.1.
    ZHi = std::clamp(zoom, MinimumZoom, MaximumZoom);
    emit zoomChanged(ZHi);
    // Moving to (0,0) first makes the bars rebuilt by Form_Resize start at the top-left corner.
    PicPic->move(0, 0);
    RedrawWorkCanvas();
    Form_Resize();
}

void WorkCanvas::zoomAbout(float zoom, QPointF viewportPoint) {
    const float next = std::clamp(zoom, MinimumZoom, MaximumZoom);
    // An unchanged zoom does nothing: no signal, no redraw and no timer restart.
    if (next == ZHi) return;
    // The page point is taken with the old zoom. Example: viewport point (300,200), surface at
    // (-100,0), zoom 2 gives page (200,100); at zoom 4 the top-left becomes (-500,-200).
    const QPointF pagePoint = (viewportPoint - QPointF(PicPic->pos())) / ZHi;
    ZHi = next;
    emit zoomChanged(ZHi);
    {
        // zooming_ is set only for this redraw, so ZPicHi asks for fast scaling, and the old value
        // comes back at the end of the block.
        const QScopedValueRollback quick(zooming_, true);
        RedrawWorkCanvas();
    }
    const QPointF topLeft = viewportPoint - pagePoint * ZHi;
    PicPic->move(qRound(topLeft.x()), qRound(topLeft.y()));
    // The same clamps as the scroll bars; a page smaller than the viewport is centred.
    Form_Resize();
    // Each step restarts the single-shot timer, so smoothing waits until no step has come for
    // ZoomSettleMs.
    zoomSettle_->start();
}

void WorkCanvas::fitToWindow() {
    const QImage page = pageAtNaturalSize();
    if (page.isNull()) return;
    // The smaller ratio makes both sides fit the viewport, which excludes the scroll bars.
    // Example: page 2000×1000 in 800×600 gives min(0.4, 0.6) = 0.4.
    setZoom(std::min(float(PicMain->width()) / float(page.width()),
                     float(PicMain->height()) / float(page.height())));
}

QImage WorkCanvas::pageAtNaturalSize() {
    const QString& path = session_.work().workingPage.imagePath;
    // An empty path or a path that is not a file gives a null image without touching the cache.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return {};
    return cache_.decoded(path).image;
}

void WorkCanvas::RedrawWorkCanvas() {
    // Each redraw starts again from a clear layer. Later draws cover earlier ones: page, committed
    // directions, selection, numbers, proposals.
    PicPic->clearPersistent();
    ZPicHi();
    const WorkingPage& page = session_.work().workingPage;
    for (int i = 0; i < page.directionCount; ++i) DrawDirection(*PicPic, page, i, CommittedStyle);
    DrawSelectedOutline(*PicPic, session_.selectedOutline(), SelectedStyle);
    if (showRegionNumbers_) DrawRegionNumbers(*PicPic, page);
    if (proposals_) DrawPanelProposals(*PicPic, *proposals_);
}

void WorkCanvas::showProposals(const PanelProposals& proposals) {
    // The pointer is kept but not owned; each call adds two more connections.
    proposals_ = &proposals;
    connect(&proposals, &PanelProposals::changed, this, &WorkCanvas::RedrawWorkCanvas);
    connect(&proposals, &PanelProposals::currentChanged, this, &WorkCanvas::RedrawWorkCanvas);
}

void WorkCanvas::setShowRegionNumbers(bool show) {
    // Setting the current value again causes no redraw.
    if (show == showRegionNumbers_) return;
    showRegionNumbers_ = show;
    RedrawWorkCanvas();
}

void WorkCanvas::ZPicHi() {
    // The hourglass while the page image is read and scaled.
    const BusyScope busy(prompter_);
    const QString& path = session_.work().workingPage.imagePath;
    // Without a path, the surface keeps its size and whatever the caller left on it.
    if (path.isEmpty()) return;
    // An image that is gone or unreadable leaves the surface at its size,
    // showing its background.
    PicW = pageAtNaturalSize();
    if (!PicW.isNull()) {
        // Rounded half to even: a width of 1001 at zoom 0.5 gives 500.5, which becomes 500.
        const QSize zoomed(imageToSurface(PicW.width(), ZHi), imageToSurface(PicW.height(), ZHi));
        // The surface is resized before the page is set, so its size matches the scaled image.
        PicPic->resize(zoomed);
        if (zooming_)
            PicPic->setZoomedPage(QImage(), PicW, CanvasSurface::Scaling::Fast);
        else
            PicPic->setZoomedPage(cache_.zoomed(path, ZHi, zoomed), PicW);
    }
    // The 1:1 image is released so it is not held between redraws.
    PicW = QImage();
}

void WorkCanvas::Form_Resize() {
    const int clientWidth = width();
    const int clientHeight = height();
    // The viewport gives up one bar thickness on each axis; max(0, …) keeps a tiny canvas from
    // giving negative sizes.
    const int viewWidth = std::max(0, clientWidth - ScrollBarThickness);
    const int viewHeight = std::max(0, clientHeight - ScrollBarThickness);
    PicMain->setGeometry(0, 0, viewWidth, viewHeight);
    VScr->setGeometry(viewWidth, 0, ScrollBarThickness, viewHeight);
    HScr->setGeometry(0, viewHeight, viewWidth, ScrollBarThickness);
    // The bars are set first, then centring overrides the position on each axis where the surface
    // is smaller. Example: view 800, surface 501 gives 299 / 2 = 149.5, which becomes 150.
    SclResize();
    int left = PicPic->x();
    int top = PicPic->y();
    if (PicPic->height() < viewHeight) top = roundHalfEven((viewHeight - PicPic->height()) / 2.0);
    if (PicPic->width() < viewWidth) left = roundHalfEven((viewWidth - PicPic->width()) / 2.0);
    PicPic->move(left, top);
}

void WorkCanvas::SclResize() {
    // The blockers stop setValue from firing the valueChanged handlers; the surface is moved
    // directly below.
    const QSignalBlocker blockVertical(VScr);
    const QSignalBlocker blockHorizontal(HScr);
    if (const auto top = adjustBar(*VScr, PicPic->height(), PicMain->height(), PicPic->y()))
        PicPic->move(PicPic->x(), -*top);
    if (const auto left = adjustBar(*HScr, PicPic->width(), PicMain->width(), PicPic->x()))
        PicPic->move(-*left, PicPic->y());
}

void WorkCanvas::PanWorkCanvas(MouseAction action, int button, int, double x, double y) {
    switch (action) {
        case MouseAction::Down:
            // The anchor is the negated press point in surface pixels. Because positions are
            // relative to the surface and the surface follows the pointer, each move applies only
            // the motion since the last move.
            panAnchor_ = QPoint(-roundHalfEven(x), -roundHalfEven(y));
            break;
        case MouseAction::Move:
            // A move with no button is a hover, not a pan.
            if (button == ButtonNone) return;
            PicPic->move(panTo(PicPic->x() + panAnchor_.x() + x, PicPic->width(), PicMain->width()),
                         panTo(PicPic->y() + panAnchor_.y() + y, PicPic->height(), PicMain->height()));
            PicPic->erase();
            break;
        case MouseAction::Up:
            break;
    }
}

void WorkCanvas::surfaceMouse(MouseAction action, int button, int shift, QPointF position) {
    // The session gets the unrounded page coordinates; the rounded point feeds the signal and the
    // cursor. Example: zoom 2 at (301,51) gives (150.5, 25.5), which rounds to (150, 26).
    const float x = PtoZ(static_cast<float>(position.x()));
    const float y = PtoZ(static_cast<float>(position.y()));
    const Point pagePoint{roundHalfEven(x), roundHalfEven(y)};
    emit pointerMoved(QPoint(pagePoint.x, pagePoint.y));
    // The session sees every event before panning or the cursor update.
    session_.canvasMouse(action, button, shift, *PicPic, x, y);
    if (action == MouseAction::Move && button == ButtonNone) showGripCursor(pagePoint);
    if (button == ButtonRight) {
        PanWorkCanvas(action, button, shift, position.x(), position.y());
        // After a pan step the bars are recomputed to match the surface's new position.
        if (action == MouseAction::Move) SclResize();
    }
}

void WorkCanvas::showGripCursor(Point p) {
    const bool editing = editsRegions(session_.tools());
    // The grip reach is converted to page pixels, so it covers the same screen distance at any
    // zoom.
    switch (session_.selectedGripAt(p, PtoZ(GripReach)).kind) {
        case OutlineGrip::Kind::Vertex:
            PicPic->setCursor(Qt::SizeAllCursor);
            break;
        case OutlineGrip::Kind::Edge:
            PicPic->setCursor(editing ? Qt::PointingHandCursor : Qt::CrossCursor);
            break;
        case OutlineGrip::Kind::Body:
            PicPic->setCursor(editing ? Qt::OpenHandCursor : Qt::CrossCursor);
            break;
        case OutlineGrip::Kind::None:
            PicPic->setCursor(Qt::CrossCursor);
            break;
    }
}

void WorkCanvas::loadPage(const QString& path, bool asNewPage, bool reportFailure) {
    // The picture is read before anything changes, so a file that cannot be
    // read leaves the working page as it was.
    const PageImageRead read = whileBusy(prompter_, [&] { return cache_.decoded(path); });
    if (!read.ok()) {
        // With reportFailure false, a read failure returns silently.
        if (reportFailure)
            prompter_.message(LoadFailedMessage, Prompter::Buttons::Ok, Prompter::Icon::None, read.error);
        return;
    }
    // The decoded picture is kept, so showing it costs no second read.
    session_.loadPageImage(path, asNewPage);
    // The new page starts at the top-left corner.
    PicPic->move(0, 0);
}

void WorkCanvas::LoadPictureWithCD(bool isNew) {
    const QString name = prompter_.openFileName(JpegFilter);
    if (name.isEmpty()) return;
    loadPage(name, isNew, true);
}

void WorkCanvas::SetPicLoad(const QString& FName, int Mode) {
    // A page with no image yet loads the file as a new page without asking.
    if (session_.work().workingPage.imagePath.isEmpty()) {
        loadPage(FName, true, true);
        return;
    }
    pendingPicLoad_ = FName;
    // popup does not block. The answer comes through the queued aboutToHide connection, which
    // passes pendingMode_ on; it is reset here so that dismissing the menu passes 99 and loads
    // nothing.
    if (Mode == MenuCancelled) {
        pendingMode_ = MenuCancelled;
        PMenu->popup(QCursor::pos());
        return;
    }
    continuePicLoad(Mode);
}

void WorkCanvas::continuePicLoad(int mode) {
    // The pending path is cleared before use, so a second call finds it empty and returns.
    const QString path = std::exchange(pendingPicLoad_, QString());
    if (path.isEmpty()) return;
    if (mode == 0) loadPage(path, true, true);
    if (mode == 1) loadPage(path, false, true);
}

void WorkCanvas::showPageImage() {
    PicPic->clearPersistent();
    const QString& path = session_.work().workingPage.imagePath;
    if (path.isEmpty()) {
        PicPic->setPagePicture(QImage());
        return;
    }
    // A missing file and an unreadable file get different messages; both leave the surface with no
    // picture.
    const PageImageCheck check = checkPageImage(path);
    if (!check.exists) {
        PicPic->setPagePicture(QImage());
        prompter_.message(check.message, Prompter::Buttons::Ok, Prompter::Icon::Information);
    } else if (const PageImageRead read = whileBusy(prompter_, [&] { return cache_.decoded(path); });
               read.ok()) {
        PicPic->setPagePicture(read.image);
    } else {
        PicPic->setPagePicture(QImage());
        prompter_.message(LoadFailedMessage, Prompter::Buttons::Ok, Prompter::Icon::None, read.error);
    }
    // Every outcome puts the surface back at the top-left corner.
    PicPic->move(0, 0);
}

void WorkCanvas::dropFiles(const QStringList& paths) {
    if (paths.isEmpty()) return;
    QString path = paths.first();
    // Only the first path counts. A missing file clears it, which then fails the JPEG test and
    // shows DropJpegMessage.
    if (path.isEmpty() || !QFileInfo::exists(path)) path.clear();
    // A dropped JPEG always goes through the menu mode, so the user is asked when the page already
    // has an image.
    if (isJpegName(path))
        SetPicLoad(path, MenuCancelled);
    else
        prompter_.message(DropJpegMessage, Prompter::Buttons::Ok);
}

void WorkCanvas::EncloseWholeImage() { session_.encloseWholeImage(*PicPic); }

void WorkCanvas::clearPagePicture() {
    PicPic->setPagePicture(QImage());
}

void WorkCanvas::clearPersistent() {
    PicPic->clearPersistent();
}

void WorkCanvas::resizeEvent(QResizeEvent*) {
    Form_Resize();
}

bool WorkCanvas::eventFilter(QObject* watched, QEvent* event) {
    // Only events for the viewport and the surface are handled here.
    if (watched != PicMain && watched != PicPic) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Leave:
            // Leaving the viewport alone reports nothing; only leaving the surface emits
            // pointerLeft.
            if (watched == PicPic) emit pointerLeft();
            return QWidget::eventFilter(watched, event);
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            // Any drag carrying URLs is accepted; the file type is checked only on drop. The event
            // is consumed either way.
            if (drag->mimeData()->hasUrls()) drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            QStringList paths;
            // A non-local URL gives an empty path, which dropFiles treats as missing.
            for (const QUrl& url : drop->mimeData()->urls()) paths << url.toLocalFile();
            drop->acceptProposedAction();
            dropFiles(paths);
            return true;
        }
        default:
            return QWidget::eventFilter(watched, event);
    }
}
