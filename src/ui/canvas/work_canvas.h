#pragma once

#include <QPoint>
#include <QWidget>

#include "core/formats/page_image_cache.h"
#include "core/prompter.h"
#include "core/session/session.h"
#include "ui/canvas/canvas_surface.h"

class PanelProposals;
class QMenu;
class QScrollBar;
class QTimer;

// The work canvas: the page image of the working page at the zoom `ZHi` with
// its framing regions over it, scrolled and panned inside a viewport, loading
// page images from the Open dialog or from dropped JPEG files, and handing
// every mouse event on the image to the session's region tools. It repaints
// when the session's working page or page image changes, undo included.
class WorkCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr int ScrollBarThickness = 12;
    static inline const QString JpegFilter = QStringLiteral("JPEGファイル (*.jpg;*.jpeg)|*.jpg;*.jpeg");
    static inline const QString LoadFailedMessage = QStringLiteral("ファイルの読込に失敗しました");
    static inline const QString DropJpegMessage = QStringLiteral("'JPG'ファイルをドラッグしてください。");

    WorkCanvas(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    static constexpr float MinimumZoom = 0.1f;
    static constexpr float MaximumZoom = 8.0f;
    // How long the zoom stays still before the page is scaled smoothly.
    static constexpr int ZoomSettleMs = 150;

    // Zoom factor, from MinimumZoom to MaximumZoom.
    float ZHi = 1.0f;
    // Surface to image, unrounded.
    [[nodiscard]] float PtoZ(float xy) const { return xy / ZHi; }
    // Image to surface, rounded half to even.
    [[nodiscard]] std::int32_t ZtoP(std::int32_t xy) const { return imageToSurface(xy, ZHi); }

    // The zoom menu's action: new zoom, back to the top-left corner, redraw, layout.
    void setZoom(float zoom);
    // A zoom step about a viewport point: the page point under it stays there.
    // The page is shown quickly scaled until the steps stop.
    void zoomAbout(float zoom, QPointF viewportPoint);
    // The zoom that shows the whole page in the viewport.
    void fitToWindow();
    // Repaints the page image and every region of the working page.
    void RedrawWorkCanvas();
    // Whether RedrawWorkCanvas labels each region with its number; a change redraws.
    void setShowRegionNumbers(bool show);
    [[nodiscard]] bool showsRegionNumbers() const { return showRegionNumbers_; }
    // RedrawWorkCanvas draws the pending ones of `proposals` too, and redraws when they change.
    void showProposals(const PanelProposals& proposals);
    // Paints the zoomed page image into the persistent layer.
    void ZPicHi();
    // Lays out viewport and scroll bars, then centres a surface smaller than the viewport.
    void Form_Resize();
    // Recomputes the scroll bars from the surface and viewport sizes.
    void SclResize();
    // The right-button pan; x and y in surface pixels.
    void PanWorkCanvas(MouseAction action, int button, int shift, double x, double y);
    // Loads a page image chosen in the Open dialog, as a new page or replacing the image.
    void LoadPictureWithCD(bool isNew);
    // Loads a page image from a path: mode 0 new page, 1 replace the image, 99
    // ask with the pop-up menu when the page has an image already.
    void SetPicLoad(const QString& FName, int Mode);
    // Shows the working page's image as the page picture, or says it is missing.
    void showPageImage();
    // A dropped file list: the first file is loaded when it is a JPEG file.
    void dropFiles(const QStringList& paths);
    // "全て囲む".
    void EncloseWholeImage();
    // The page picture goes, as resetWorkingPage requires of the canvas.
    void clearPagePicture();
    // "クリア": the persistent drawing goes.
    void clearPersistent();

    [[nodiscard]] CanvasSurface& surface() { return *PicPic; }
    [[nodiscard]] QWidget& viewport() { return *PicMain; }
    [[nodiscard]] QScrollBar& horizontalBar() { return *HScr; }
    [[nodiscard]] QScrollBar& verticalBar() { return *VScr; }
    [[nodiscard]] QMenu& popupMenu() { return *PMenu; }
    [[nodiscard]] RegionInput& regionInput() { return session_.regionInput(); }

signals:
    void zoomChanged(float zoom);
    // The pointer over the page, in page pixels; left when it leaves the canvas.
    void pointerMoved(QPoint imagePoint);
    void pointerLeft();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void surfaceMouse(MouseAction action, int button, int shift, QPointF position);
    // The working page's image at 1:1, or null when it is gone or unreadable.
    [[nodiscard]] QImage pageAtNaturalSize();
    // The pointer's shape tells what a press at page point `p` on the
    // selected region would take.
    void showGripCursor(Point p);
    // Loads `path` as a new page or as the current page's new image, then shows it.
    void loadPage(const QString& path, bool asNewPage, bool reportFailure);
    void continuePicLoad(int mode);
    void scrollTo(int left, int top);

    Session& session_;
    Prompter& prompter_;
    PageImageCache cache_;

    QWidget* PicMain;
    CanvasSurface* PicPic;
    QImage PicW;  // the page image at 1:1 while the zoomed copy is made
    QScrollBar* HScr;
    QScrollBar* VScr;
    QMenu* PMenu;

    QTimer* zoomSettle_;
    bool zooming_ = false;  // while set, ZPicHi leaves the smooth scaling to zoomSettle_
    QPoint panAnchor_;
    QString pendingPicLoad_;  // the path waiting for the pop-up menu's answer
    int pendingMode_ = 99;
    bool showRegionNumbers_ = true;
    const PanelProposals* proposals_ = nullptr;
};
