/*
 * Checks how a drag's tag is read as a meaning and how a DragSource travels in QMimeData. The
 * payload carries the process id, so readDragSource returns nothing for data written by another
 * process, for plain text and for a malformed payload.
 */
#include "core/directions/drag_source.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMimeData>

namespace {

TEST(DragSource, MeaningByTag) {
    struct Case {
        const char* tag;
        int element;
        DropMeaning::Kind kind;
        int number;
    };
    // A list item's tag is its index. "m:" needs digits after it, and tags match case-sensitively,
    // so "Move" is unknown.
    const Case cases[] = {
        {"move", -1, DropMeaning::MoveIcon, -1}, {"stop", -1, DropMeaning::StopIcon, -1},
        {"3", 3, DropMeaning::ListItem, 3},      {"m:0", -1, DropMeaning::Effect, 0},
        {"m:12", -1, DropMeaning::Effect, 12},   {"m:", -1, DropMeaning::Unknown, -1},
        {"m:x", -1, DropMeaning::Unknown, -1},   {"Move", -1, DropMeaning::Unknown, -1},
        {"", -1, DropMeaning::Unknown, -1},
    };
    for (const Case& c : cases) {
        const DropMeaning m = dropMeaning({c.tag, c.element});
        EXPECT_EQ(m.kind, c.kind) << c.tag;
        EXPECT_EQ(m.number, c.number) << c.tag;
    }
    EXPECT_EQ(effectTag(3), "m:3");
}

TEST(DragSource, TravelsInMimeDataWithinThisProcessOnly) {
    QMimeData data;
    writeDragSource(data, {"4", 4});
    EXPECT_EQ(readDragSource(data), (DragSource{"4", 4}));

    QMimeData foreign;
    // The same kind of payload, but naming another process's id.
    foreign.setData("application/x-tavrel-drag-source",
                    QByteArray::number(QCoreApplication::applicationPid() + 1) + "\nm:1\n-1");
    EXPECT_EQ(readDragSource(foreign), std::nullopt);

    QMimeData text;
    text.setText("m:1");
    EXPECT_EQ(readDragSource(text), std::nullopt);

    QMimeData broken;
    broken.setData("application/x-tavrel-drag-source", "garbage");
    EXPECT_EQ(readDragSource(broken), std::nullopt);
}

}  // namespace
