#!/usr/bin/env python3
"""Writes the seed corpora of the package, data entry and work JSON fuzzers.

The seeds follow the formats as the readers' tests build them: a version-2
and a version-1 data entry, a package holding one, a bare version-1 data file
and a work JSON. Run it from anywhere; it writes into fuzz/seeds/.
"""
import json
import os
import struct

SEEDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds")


def text(value):
    data = value.encode("cp932")
    return struct.pack("<H", len(data)) + data


def direction(kind, value, points=None, move=0, stop=0):
    out = struct.pack("<i", len(points) if points else 0)
    if points is None:
        out += struct.pack("<h", 0)
    else:
        out += struct.pack("<hii", 1, len(points), 0)
        out += b"".join(struct.pack("<ii", x, y) for x, y in points)
    return out + struct.pack("<ihih", value, kind, move, stop)


def page(image, directions):
    out = struct.pack("<hii", 1, len(directions), 0) + b"".join(directions)
    return out + struct.pack("<i", len(directions)) + text(image) + text("")


def pages(image_names):
    square = [(0, 0), (200, 0), (200, 100), (0, 100), (0, 0)]
    records = [
        page(name, [direction(41, 1000), direction(0, 0, square, move=500, stop=3)])
        for name in image_names
    ]
    return struct.pack("<i", len(records)) + b"".join(records)


def data_entry_v2(image_names):
    posting = text("題名") + text("login") + b"\x01" + text("誌") + b"\x02"
    posting += b"".join(text(t) for t in ["", "作者", "http://example.com/", "", "コメント"] + [""] * 5)
    return struct.pack("<I", 0x00A5A502) + posting + pages(image_names)


def data_entry_v1(image_names):
    return struct.pack("<I", 0x00A5A501) + pages(image_names)


def package(entries):
    head = b" %d \r\n" % len(entries) + b"".join(n.encode("cp932") + b"\r\n" for n, _ in entries)
    head += b"".join(struct.pack("<i", len(b)) for _, b in entries)
    return head + b"".join(b for _, b in entries)


def write(target, name, data):
    folder = os.path.join(SEEDS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    images = ["_C_001.jpg", "_C_002.jpg"]
    jpeg = b"\xff\xd8\xff\xe0" + b"\x00" * 12 + b"\xff\xd9"
    v2 = data_entry_v2(images)
    pkg = package([("QXInf.dat", v2), ("_C_001.jpg", jpeg), ("_C_002.jpg", b"")])
    bare = data_entry_v1(["/pictures/p1.jpg"])
    write("fuzz_data_entry", "v2.dat", v2)
    write("fuzz_data_entry", "v1.dat", data_entry_v1(images))
    for target in ("fuzz_package", "fuzz_project_file"):
        write(target, "work.ovr", pkg)
        write(target, "bare_v1.dat", bare)
    work = {
        "postingInfo": {"title": "題名", "proFlag": 1, "genreCode": 2},
        "pages": [
            {"imagePath": "p1.jpg", "spareText": "",
             "directions": [{"kind": 41, "value": 1000},
                            {"kind": 0, "value": 0, "moveTime": 500, "stopTime": 3,
                             "points": [[0, 0], [200, 0], [200, 100], [0, 100], [0, 0]]}]},
        ],
    }
    write("fuzz_work_json", "work.json", json.dumps(work, ensure_ascii=False).encode("utf-8"))


if __name__ == "__main__":
    main()
