#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// A window as the layout store sees it: its name and its position in twips
// (15 per pixel), relative to the screen for top-level windows and to the
// frame's client area for the window inside the frame.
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
    // their entries, after those of the open windows.
    void update(const std::vector<const LayoutWindow*>& openWindows);
    // Moves every open window with a stored position there, unless that
    // position is 0 or less, or within 100 twips of the screen's right or
    // bottom edge, or beyond.
    void layoutFormAll(const std::vector<LayoutWindow*>& openWindows, int screenWidth, int screenHeight) const;

    [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }

private:
    QString path_;
    std::vector<Entry> entries_;
};

// Twips per pixel at 96 dots per inch.
constexpr int twipsPerPixel = 15;
