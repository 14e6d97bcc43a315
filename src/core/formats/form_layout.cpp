/*
 * Keeps window positions for the layout file and places windows on screens. CFormLayout holds an
 * ordered list of named entries, and each method finds a name through the 1-based index from
 * exists. readFile and readBytes append entries from a comma-separated CP932 file, and writeFile
 * saves the list back. update replaces the entries with the open windows' positions scaled by the
 * device pixel ratio. layoutFormAll moves windows back, dividing by that same ratio.
 * onNearestScreen and shiftWithNeighbours work on pixel rectangles alone and share no state with
 * the store.
 */
#include "core/formats/form_layout.h"

#include "core/formats/cp932.h"
#include "core/formats/delimited_fields.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// std::round takes halves away from zero; for example, 15 twips at ratio 0.5 is 7.5, which gives
// 8.
int scaled(int twips, double factor) {
    const double value = std::round(twips * factor);
    // A damaged file may hold any 32-bit number; it stays one.
    return static_cast<int>(std::clamp(value, double(std::numeric_limits<int>::min()),
                                       double(std::numeric_limits<int>::max())));
}

// How far a frame must move along one axis to lie between `low` and `high`
// (its size `length`); a frame longer than the room keeps its start at `low`.
int shiftInto(int start, int length, int low, int high) {
    // With start 1900, length 300 and room 0..1920, the result is 1920-2200 = -280, which puts the
    // frame at 1620..1920. With length 2000 the room is too small, so the result is 0-1900 and the
    // start lands at 0.
    if (length > high - low || start < low) return low - start;
    return start + length > high ? high - (start + length) : 0;
}

long long distanceSquared(const QRect& a, const QRect& b) {
    // The gap along each axis is 0 when the rectangles overlap on it. Because right() and bottom()
    // are inclusive, rectangles that touch give a gap of 1.
    const long long dx = std::max({0, b.left() - a.right(), a.left() - b.right()});
    const long long dy = std::max({0, b.top() - a.bottom(), a.top() - b.bottom()});
    return dx * dx + dy * dy;
}

long long overlap(const QRect& a, const QRect& b) {
    const QRect both = a & b;
    return both.isEmpty() ? 0 : static_cast<long long>(both.width()) * both.height();
}

}  // namespace

bool CFormLayout::readFile() {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.read(kMaxLayoutFileBytes + 1);
    // Reading one byte past the limit lets an oversized file be spotted by its length and rejected
    // without parsing.
    return bytes.size() <= kMaxLayoutFileBytes && readBytes(bytes);
}

bool CFormLayout::readBytes(const QByteArray& bytes) {
    const QStringList fields = readDelimitedFields(cp932::decodeFile(bytes));
    // Line breaks are not checked: the flat field list is cut every three fields. A leftover one
    // or two fields fail, and the entries already pushed stay.
    for (qsizetype i = 0; i < fields.size(); i += 3) {
        if (i + 2 >= fields.size()) return false;
        const std::optional<int> left = delimitedInteger(fields[i + 1]);
        const std::optional<int> top = delimitedInteger(fields[i + 2]);
        // Fractions are rounded halves to even, so "12.5" stores 12 and "13.5" stores 14.
        if (fields[i].isEmpty() || !left || !top) return false;
        // When a name repeats, its first position wins.
        if (exists(fields[i]) == 0) entries_.push_back({fields[i], *left, *top});
    }
    return true;
}

bool CFormLayout::writeFile() const {
    QString text;
    for (const Entry& e : entries_)
        text += QStringLiteral("\"%1\",%2,%3\r\n").arg(e.name).arg(e.left).arg(e.top);
    const std::optional<QByteArray> bytes = cp932::encode(text);
    // If any name cannot be encoded in CP932, nothing is written and the old file stays.
    if (!bytes) return false;
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(*bytes);
    // QSaveFile replaces the file only on a successful commit; otherwise the old file remains.
    return file.commit();
}

int CFormLayout::exists(const QString& name) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
    return it == entries_.end() ? 0 : static_cast<int>(it - entries_.begin()) + 1;
}

void CFormLayout::update(const std::vector<const LayoutWindow*>& openWindows, double ratio) {
    // Open windows come first, in the given order, and each one's name is removed from the old
    // list; the leftovers follow in their old order. For example, stored A,B,C with open C,A gives
    // C,A,B. When a name is open twice, the first window's position is kept.
    std::vector<Entry> fresh;
    for (const LayoutWindow* window : openWindows) {
        const QString name = window->layoutName();
        const bool known = std::any_of(fresh.begin(), fresh.end(), [&](const Entry& e) { return e.name == name; });
        if (!known) fresh.push_back({name, scaled(window->left(), ratio), scaled(window->top(), ratio)});
        std::erase_if(entries_, [&](const Entry& e) { return e.name == name; });
    }
    fresh.insert(fresh.end(), entries_.begin(), entries_.end());
    entries_ = std::move(fresh);
}

void CFormLayout::layoutFormAll(const std::vector<LayoutWindow*>& openWindows, int screenWidth, int screenHeight,
                                double ratio) const {
    for (LayoutWindow* window : openWindows) {
        const int at = exists(window->layoutName());
        if (at == 0) continue;
        const Entry& e = entries_[static_cast<std::size_t>(at - 1)];
        // Stored device twips become logical twips; for example, 3000 at ratio 2 gives 1500.
        const int left = scaled(e.left, 1.0 / ratio);
        const int top = scaled(e.top, 1.0 / ratio);
        // The bounds are strict. On a screen 28800 twips wide, a left of 28699 is restored, while
        // 28700 or 0 leaves the window where it is.
        const bool onScreen = top > 0 && top < screenHeight - 100 && left > 0 && left < screenWidth - 100;
        if (onScreen) window->move(left, top);
    }
}

QPoint onNearestScreen(const QRect& frame, const std::vector<QRect>& screens) {
    if (screens.empty()) return frame.topLeft();
    if (std::any_of(screens.begin(), screens.end(), [&](const QRect& s) { return s.contains(frame); }))
        return frame.topLeft();
    // The screen with the most overlap wins, with ties going to the nearer one; a tie on both
    // keeps the earlier screen.
    const QRect* best = &screens.front();
    for (const QRect& s : screens) {
        const long long mine = overlap(frame, s), theirs = overlap(frame, *best);
        if (mine > theirs || (mine == theirs && distanceSquared(frame, s) < distanceSquared(frame, *best))) best = &s;
    }
    // right()+1 and bottom()+1 turn the inclusive edges into the exclusive limits shiftInto
    // expects.
    return frame.topLeft() + QPoint(shiftInto(frame.left(), frame.width(), best->left(), best->right() + 1),
                                    shiftInto(frame.top(), frame.height(), best->top(), best->bottom() + 1));
}

QPoint shiftWithNeighbours(const QRect& frame, const std::vector<PlacedFrame>& placed, int gap) {
    QPoint shift;
    for (const PlacedFrame& p : placed) {
        // Windows the author put over one another stay so.
        if (p.shift.isNull()) continue;
        // The frame is tested against the neighbour's moved position but against the neighbour's
        // intended position for the side. Row checks come before column checks, and each shift
        // only grows away from 0 on its own axis.
        const QRect now = p.intended.translated(p.shift);
        const bool sameRow = frame.top() <= now.bottom() && now.top() <= frame.bottom();
        const bool sameColumn = frame.left() <= now.right() && now.left() <= frame.right();
        // For example, with a frame right of 500, a moved neighbour at left 480 and gap 8:
        // 480-8-1-500 = -29. The frame's right edge moves to 471, leaving pixels 472..479 clear.
        if (sameRow && frame.left() < p.intended.left())
            shift.rx() = std::min(shift.x(), now.left() - gap - 1 - frame.right());
        else if (sameRow && frame.left() > p.intended.left())
            shift.rx() = std::max(shift.x(), now.right() + gap + 1 - frame.left());
        else if (sameColumn && frame.top() < p.intended.top())
            shift.ry() = std::min(shift.y(), now.top() - gap - 1 - frame.bottom());
        else if (sameColumn && frame.top() > p.intended.top())
            shift.ry() = std::max(shift.y(), now.bottom() + gap + 1 - frame.top());
    }
    return shift;
}
