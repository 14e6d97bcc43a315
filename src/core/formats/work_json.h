#pragma once

#include "core/formats/data_entry.h"
#include "core/formats/outcome.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>

// The work as JSON (UTF-8), for tools and tests:
//   {"postingInfo": {"title": "...", "proFlag": 1, ...},
//    "pages": [{"imagePath": "p1.jpg", "spareText": "",
//               "directions": [{"kind": 41, "value": 1000},
//                              {"kind": 0, "value": 0, "points": [[0,0],[200,0],[200,100],[0,100],[0,0]]}]}]}
// Every posting field is optional (empty or 0). A direction's "points" absent
// means no point array; "pointCount" defaults to the number of points (else
// 0); "moveTime" and "stopTime" default to 0. A page's direction count is the
// number of its directions.

// Reads a work JSON; a relative image path is taken from `baseFolder`.
// Unknown keys, keys given twice and values out of their field's range fail,
// naming the place; a syntax error names the byte.
[[nodiscard]] Outcome<WorkData> readWorkJson(const QByteArray& json, const QString& baseFolder);

// The same from a device, read a piece at a time: each page goes to `onPage`
// as soon as it is read, so a long work is never held whole. On a failure
// the pages already handed on belong to a work that did not read.
[[nodiscard]] Outcome<PostingInfo> readWorkJson(QIODevice& in, const QString& baseFolder,
                                                const std::function<void(Page&&)>& onPage);

// The work JSON of `data`, image paths as they are; keys at their defaults
// are left out.
[[nodiscard]] QByteArray writeWorkJson(const WorkData& data);
