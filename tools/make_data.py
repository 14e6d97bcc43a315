#!/usr/bin/env python3
"""Draws the data that ships beside the program: the settings file, the
direction-list icons, the frame's background picture and the tool palette's
button set. Standard library only; run it again after changing a drawing:

    python3 tools/make_data.py
"""
import math
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")


class Canvas:
    def __init__(self, w, h, bg):
        self.w, self.h = w, h
        self.px = [[bg] * w for _ in range(h)]

    def set(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        r = (width - 1) / 2.0
        for i in range(steps + 1):
            t = i / steps
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for dy in range(-int(math.ceil(r)), int(math.ceil(r)) + 1):
                for dx in range(-int(math.ceil(r)), int(math.ceil(r)) + 1):
                    if dx * dx + dy * dy <= r * r + 0.5:
                        self.set(x + dx, y + dy, c)

    def box(self, x0, y0, x1, y1, c, width=1):
        self.polyline([(x0, y0), (x1, y0), (x1, y1), (x0, y1), (x0, y0)], c, width)

    def polyline(self, pts, c, width=1):
        for (a, b), (p, q) in zip(pts, pts[1:]):
            self.line(a, b, p, q, c, width)

    def circle(self, cx, cy, r, c, width=1):
        pts = [(cx + r * math.cos(2 * math.pi * i / 64), cy + r * math.sin(2 * math.pi * i / 64))
               for i in range(65)]
        self.polyline(pts, c, width)

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def fill_polygon(self, pts, c):
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            yc = y + 0.5
            xs = []
            for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(int(math.ceil(a - 0.5)), int(math.floor(b - 0.5)) + 1):
                    self.set(x, y, c)

    def blit(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                self.set(ox + x, oy + y, other.px[y][x])

    def save_bmp(self, path):
        row_bytes = (self.w * 3 + 3) & ~3
        data = bytearray()
        for y in range(self.h - 1, -1, -1):
            row = bytearray()
            for r, g, b in self.px[y]:
                row += bytes((b, g, r))
            row += b"\0" * (row_bytes - len(row))
            data += row
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(header + info + data)


WHITE = (255, 255, 255)
FACE = (222, 222, 216)
DARK = (96, 96, 96)
SHADOW = (150, 150, 146)
INK = (24, 56, 140)
DOWN_FACE = (196, 212, 238)
GREY_INK = (160, 160, 156)

# ---------------------------------------------------------------- icons


def icon_stop_time():
    c = Canvas(32, 32, WHITE)
    c.disc(16, 16, 14, (200, 40, 40))
    c.disc(16, 16, 11, WHITE)
    c.rect(11, 10, 14, 22, (200, 40, 40))
    c.rect(18, 10, 21, 22, (200, 40, 40))
    return c


def icon_move_time():
    c = Canvas(32, 32, WHITE)
    green = (30, 140, 60)
    c.disc(16, 16, 14, green)
    c.disc(16, 16, 11, WHITE)
    c.fill_polygon([(9, 13), (17, 13), (17, 8), (25, 16), (17, 24), (17, 19), (9, 19)], green)
    return c


def icon_special_move():
    c = Canvas(32, 32, WHITE)
    orange = (230, 130, 20)
    pts = []
    for i in range(10):
        r = 14 if i % 2 == 0 else 6
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((16 + r * math.cos(a), 16.5 + r * math.sin(a)))
    c.fill_polygon(pts, orange)
    c.polyline(pts + pts[:1], (150, 70, 0))
    return c


def icon_trash():
    c = Canvas(32, 32, WHITE)
    grey = (90, 96, 104)
    c.rect(6, 7, 25, 9, grey)
    c.rect(12, 4, 19, 6, grey)
    c.fill_polygon([(8, 11), (24, 11), (22, 29), (10, 29)], grey)
    for x in (12, 16, 20):
        c.line(x, 14, x, 26, (200, 204, 210), 2)
    return c


# Five-by-seven letters for the background's name plate.
LETTERS = {
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
}


def back_base():
    w, h = 480, 160
    c = Canvas(w, h, WHITE)
    for y in range(h):
        for x in range(w):
            t = x / w
            c.px[y][x] = (int(60 + 40 * t), int(80 + 50 * t), int(120 + 60 * t))
    # Film-strip frames along the bottom: the pages of a paced comic.
    for i in range(8):
        c.box(12 + i * 58, 112, 58 + i * 58, 148, (200, 214, 236), 2)
    scale = 8
    x = 24
    for ch in "TAVREL":
        for row, bits in enumerate(LETTERS[ch]):
            for col, bit in enumerate(bits):
                if bit == "#":
                    c.rect(x + col * scale, 24 + row * scale, x + col * scale + scale - 2,
                           24 + row * scale + scale - 2, (238, 242, 250))
        x += 6 * scale + 4
    return c


# ---------------------------------------------------------------- palette

SIZE = 32


def glyph_rect_drag(c, col):
    c.box(6, 8, 22, 22, col, 2)
    c.line(18, 18, 27, 27, col, 2)
    c.fill_polygon([(27, 27), (21, 26), (26, 21)], col)


def glyph_fixed_rect(c, col):
    c.box(7, 9, 25, 23, col, 2)
    for x, y in ((7, 9), (25, 9), (25, 23), (7, 23)):
        c.rect(x - 2, y - 2, x + 2, y + 2, col)


def glyph_circle(c, col):
    c.circle(16, 16, 10, col, 2)


def glyph_polygon(c, col):
    pts = [(6, 12), (15, 5), (26, 11), (23, 25), (10, 24), (6, 12)]
    c.polyline(pts, col, 2)
    for x, y in pts[:-1]:
        c.disc(x, y, 2, col)


def glyph_point_move(c, col):
    c.polyline([(5, 24), (13, 9), (25, 24)], col, 2)
    c.rect(10, 6, 16, 12, col)
    c.line(16, 6, 25, 3, col, 1)
    c.fill_polygon([(27, 2), (22, 2), (25, 6)], col)


def glyph_move(c, col):
    c.line(16, 5, 16, 27, col, 2)
    c.line(5, 16, 27, 16, col, 2)
    for tip in ([(16, 3), (12, 8), (20, 8)], [(16, 29), (12, 24), (20, 24)],
                [(3, 16), (8, 12), (8, 20)], [(29, 16), (24, 12), (24, 20)]):
        c.fill_polygon(tip, col)


# (name, tooltip, glyph). All six form one radio group; the first is down at
# start because the palette starts with the rectangle tool.
BUTTONS = [
    ("RectDrag", "レクト判定", glyph_rect_drag),
    ("FixedRect", "四角", glyph_fixed_rect),
    ("Circle", "丸", glyph_circle),
    ("Polygon", "ポリゴン", glyph_polygon),
    ("PointMove", "ポイント移動", glyph_point_move),
    ("Move", "移動", glyph_move),
]


def face(glyph, state):
    c = Canvas(SIZE, SIZE, {0: FACE, 1: DOWN_FACE, 2: FACE}[state])
    g = Canvas(SIZE, SIZE, None)
    glyph(g, {0: INK, 1: INK, 2: GREY_INK}[state])
    shift = 1 if state == 1 else 0
    for y in range(SIZE):
        for x in range(SIZE):
            if g.px[y][x] is not None:
                c.set(x + shift, y + shift, g.px[y][x])
    light, dark = (WHITE, DARK) if state != 1 else (DARK, WHITE)
    if state == 2:
        light, dark = SHADOW, SHADOW
    c.line(0, 0, SIZE - 1, 0, light)
    c.line(0, 0, 0, SIZE - 1, light)
    c.line(0, SIZE - 1, SIZE - 1, SIZE - 1, dark)
    c.line(SIZE - 1, 0, SIZE - 1, SIZE - 1, dark)
    return c


def button_set():
    sprite = Canvas(SIZE * 3, SIZE * len(BUTTONS), FACE)
    lines = ["Tavrel tool palette: point tools",
             "line 6: sprite picture; then the button count and, per button:",
             "name, tooltip, state (0 up 1 down 2 disabled), group, width, height,",
             "left, top, up x, up y, down x, down y, disabled x, disabled y",
             "",
             "tool.bmp",
             str(len(BUTTONS))]
    for i, (name, tip, glyph) in enumerate(BUTTONS):
        for state in range(3):
            sprite.blit(face(glyph, state), state * SIZE, i * SIZE)
        left = 4 + (i % 2) * (SIZE + 2)
        top = 4 + (i // 2) * (SIZE + 2)
        initial = 1 if i == 0 else 0
        y = i * SIZE
        lines.append(f'"{name}","{tip}",{initial},1,{SIZE},{SIZE},{left},{top},0,{y},{SIZE},{y},{2 * SIZE},{y}')
    return sprite, ("\r\n".join(lines) + "\r\n").encode("cp932")


SETTINGS = """\
; Tavrel settings. Folders are relative to the program folder.
[Icons]
ICON_DIR=icons
ICON_SPECIAL_MOVE=special_move.bmp
ICON_MOVE_TIME=move_time.bmp
ICON_STOP_TIME=stop_time.bmp
ICON_TRASH=trash.bmp

[MoveData]
MOVE_DATA_DIR=moveData

[FTP]
server=
browser=explorer
"""


def main():
    with open(os.path.join(ROOT, "Tavrel.ini"), "wb") as f:
        f.write(SETTINGS.replace("\n", "\r\n").encode("ascii"))
    icons = os.path.join(ROOT, "icons")
    icon_stop_time().save_bmp(os.path.join(icons, "stop_time.bmp"))
    icon_move_time().save_bmp(os.path.join(icons, "move_time.bmp"))
    icon_special_move().save_bmp(os.path.join(icons, "special_move.bmp"))
    icon_trash().save_bmp(os.path.join(icons, "trash.bmp"))
    back_base().save_bmp(os.path.join(icons, "back_base.bmp"))
    sprite, definition = button_set()
    sprite.save_bmp(os.path.join(ROOT, "BtnUse", "tool.bmp"))
    with open(os.path.join(ROOT, "BtnUse", "tool.TXT"), "wb") as f:
        f.write(definition)


if __name__ == "__main__":
    main()
