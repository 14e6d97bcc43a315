#!/usr/bin/env python3
"""Draws the 32 x 32 icons of the shipped effects into data/icons/.

Each icon shows a camera frame and the way the effect moves it. Only the
standard library is used, so the icons can be redrawn on any machine:
    python3 tools/draw_effect_icons.py
"""
import math
import os
import struct
import zlib

SIZE = 32
BACK = (24, 24, 40)
FRAME = (235, 235, 235)
GHOST = (110, 110, 150)
ACCENT = (255, 190, 60)


class Icon:
    def __init__(self):
        self.px = [[BACK for _ in range(SIZE)] for _ in range(SIZE)]

    def dot(self, x, y, colour):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = colour

    def line(self, x0, y0, x1, y1, colour):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.dot(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), colour)

    def frame(self, left, top, right, bottom, colour):
        self.line(left, top, right, top, colour)
        self.line(right, top, right, bottom, colour)
        self.line(right, bottom, left, bottom, colour)
        self.line(left, bottom, left, top, colour)

    def arrow(self, x0, y0, x1, y1, colour):
        self.line(x0, y0, x1, y1, colour)
        angle = math.atan2(y1 - y0, x1 - x0)
        for side in (-0.6, 0.6):
            a = angle + math.pi + side
            self.line(x1, y1, round(x1 + 4 * math.cos(a)), round(y1 + 4 * math.sin(a)), colour)

    def png(self):
        raw = b"".join(b"\x00" + bytes(c for rgb in row for c in rgb) for row in self.px)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def shake():
    i = Icon()
    i.frame(5, 9, 21, 22, GHOST)
    i.frame(10, 9, 26, 22, FRAME)
    for y in (5, 26):
        i.line(4, y, 27, y, ACCENT)
    return i


def strong_shake():
    i = Icon()
    i.frame(3, 11, 19, 24, GHOST)
    i.frame(12, 6, 28, 19, FRAME)
    i.line(2, 3, 8, 7, ACCENT)
    i.line(8, 7, 4, 9, ACCENT)
    i.line(23, 22, 29, 26, ACCENT)
    i.line(29, 26, 25, 29, ACCENT)
    return i


def nod():
    i = Icon()
    i.frame(6, 4, 22, 15, GHOST)
    i.frame(6, 13, 22, 24, FRAME)
    i.arrow(27, 5, 27, 26, ACCENT)
    return i


def bounce():
    i = Icon()
    i.frame(9, 14, 23, 25, FRAME)
    for x in range(3, 30):
        y = 12 - round(9 * abs(math.sin((x - 3) * math.pi / 13)))
        i.dot(x, y, ACCENT)
    return i


def push_right():
    i = Icon()
    i.frame(3, 8, 15, 20, GHOST)
    i.frame(15, 8, 27, 20, FRAME)
    i.arrow(4, 26, 28, 26, ACCENT)
    return i


def recoil():
    i = Icon()
    i.frame(10, 9, 25, 22, FRAME)
    i.frame(4, 9, 19, 22, GHOST)
    i.arrow(18, 4, 4, 4, ACCENT)
    i.arrow(14, 27, 28, 27, ACCENT)
    return i


def circle():
    i = Icon()
    i.frame(10, 11, 21, 20, FRAME)
    for step in range(0, 300):
        a = step * 2 * math.pi / 300
        if a < 5.5:
            i.dot(round(15.5 + 13 * math.cos(a)), round(15.5 + 13 * math.sin(a)), ACCENT)
    i.arrow(27, 9, 28, 14, ACCENT)
    return i


ICONS = {
    "fx_shake.png": shake,
    "fx_strong_shake.png": strong_shake,
    "fx_nod.png": nod,
    "fx_bounce.png": bounce,
    "fx_push_right.png": push_right,
    "fx_recoil.png": recoil,
    "fx_circle.png": circle,
}

if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "icons")
    os.makedirs(out, exist_ok=True)
    for name, draw in ICONS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(draw().png())
