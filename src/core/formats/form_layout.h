#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

// A window as the layout store sees it: its name and its position in logical
// twips (15 per logical pixel), relative to the screen for top-level windows
// and to the frame's client area for the window inside the frame.
class LayoutWindow {
public:
    virtual ~LayoutWindow() = default;
    [[nodiscard]] virtual QString layoutName() const = 0;
    [[nodiscard]] virtual int left() const = 0;
    [[nodiscard]] virtual int top() const = 0;
    [[nodiscard]] virtual bool visible() const = 0;
    virtual void move(int left, int top) = 0;
};

// A layout file larger than this is not one this program wrote.
inline constexpr qsizetype kMaxLayoutFileBytes = qsizetype(1) << 20;

// Where each window was left, kept in the layout file "Tavrel.lof": one line
// per window, "name",left,top, CP932 with CR LF line ends. Only positions are
// kept, never sizes.
//
// The store holds device twips: 15 per device pixel, that is logical twips
// times the screen's device pixel ratio. A window thus comes back at the same
// place on the same screen whatever the desktop's scale was when it was left;
// kept in logical twips, a place left at 100 % would lie twice as far across
// the screen at 200 %, off its right edge. At 100 % both are the same, so
// files from earlier versions read as they always did.
class CFormLayout {
public:
    struct Entry {
        QString name;
        int left = 0;
        int top = 0;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    void setFormatFile(const QString& path) { path_ = path; }
    [[nodiscard]] const QString& path() const { return path_; }

    // Appends the file's lines to the store. False for a missing file or a
    // line that is not a name and two numbers; what was read before stays.
    // A file over kMaxLayoutFileBytes is not read at all.
    // A name that is already stored is skipped and reading goes on.
    [[nodiscard]] bool readFile();
    // The same, over the file's bytes.
    [[nodiscard]] bool readBytes(const QByteArray& bytes);
    // Writes the store to the file, replacing it.
    [[nodiscard]] bool writeFile() const;
    // 1-based position of `name` in the store, 0 when absent. Names compare
    // exactly, with case.
    [[nodiscard]] int exists(const QString& name) const;
    // Takes the positions of the open windows (hidden ones too), given in the
    // order they were created; windows stored earlier but not open now keep
    // their entries, after those of the open windows. `ratio` is the
    // screen's device pixels per logical pixel.
    void update(const std::vector<const LayoutWindow*>& openWindows, double ratio = 1.0);
    // Moves every open window with a stored position there, unless that
    // position, in logical twips, is 0 or less, or within 100 twips of the
    // screen's right or bottom edge, or beyond. The screen's size is given in
    // logical twips.
    void layoutFormAll(const std::vector<LayoutWindow*>& openWindows, int screenWidth, int screenHeight,
                       double ratio = 1.0) const;

    [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }

private:
    QString path_;
    std::vector<Entry> entries_;
};

// Twips per pixel at 96 dots per inch.
constexpr int twipsPerPixel = 15;

// Where a window whose outer frame is `frame` goes so that all of it, title
// bar included, lies on one of `screens` (their usable areas): where it is
// when one holds it already, else moved the least onto the screen it overlaps
// most, or onto the nearest when it overlaps none. A frame larger than that
// screen keeps its top left corner, where its title bar is, on the screen.
[[nodiscard]] QPoint onNearestScreen(const QRect& frame, const std::vector<QRect>& screens);

// A window placed earlier: where its layout put its frame, and how far it was
// then moved to lie on a screen.
struct PlacedFrame {
    QRect intended;
    QPoint shift;
};
// How far a window whose layout puts its frame at `frame` moves with those
// placed before it that were moved onto a screen: one that stood left of such
// a window in its row ends at least `gap` pixels left of it, and so on for
// each side. At a larger scale windows grow while their corners stay, and
// those by the screen's edge are pulled onto it; their neighbours move with
// them rather than lie over them.
[[nodiscard]] QPoint shiftWithNeighbours(const QRect& frame, const std::vector<PlacedFrame>& placed, int gap);
