/*
 * Reads and writes the work as JSON. readWorkJson streams through JsonPull: each object reader
 * checks its type, enters, loops over keys, checks each with knownKey against a fixed list and a
 * bitmask of keys already seen, reads the value with a typed reader, then calls broken() to tell a
 * normal end from a syntax error. Pages go to onPage one at a time as they finish, so the device
 * form never holds all of them; the byte-array form collects them. writeWorkJson builds the text
 * by hand, leaving out default values, one direction per line.
 */
#include "core/formats/work_json.h"

#include <QBuffer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/formats/cp932.h"
#include "core/formats/json_pull.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Pairs a JSON key with the PostingInfo string it fills, written through the member pointer.
struct TextKey {
    const char* key;
    QString PostingInfo::*member;
};

// readPostingInfo's kKeys starts with these thirteen in the same order, so a key's index there is
// its index here; postingInfoLines writes the first three by hand and the rest from index 3.
const std::array<TextKey, 13> kPostingTexts = {{
    {"title", &PostingInfo::title},
    {"loginName", &PostingInfo::loginName},
    {"magazine", &PostingInfo::magazine},
    {"genreOther", &PostingInfo::genreOther},
    {"authorName", &PostingInfo::authorName},
    {"authorUrl", &PostingInfo::authorUrl},
    {"spare1", &PostingInfo::spare1},
    {"comment", &PostingInfo::comment},
    {"spare2", &PostingInfo::spare2},
    {"spare3", &PostingInfo::spare3},
    {"spare4", &PostingInfo::spare4},
    {"spare5", &PostingInfo::spare5},
    {"spare6", &PostingInfo::spare6},
}};

// Pairs a JSON key with the PostingInfo byte field it fills.
struct ByteKey {
    const char* key;
    std::uint8_t PostingInfo::*member;
};

// These follow the text keys in kKeys, so key index k selects entry k - 13.
const std::array<ByteKey, 2> kPostingBytes = {{
    {"proFlag", &PostingInfo::proFlag},
    {"genreCode", &PostingInfo::genreCode},
}};

// Where a value sits in the work JSON ("pages[3].directions[0].kind"). It is
// spelt out only for a message: a large work has hundreds of thousands of
// values, and naming each one while reading cost more than the reading.
class Place {
public:
    explicit Place(QLatin1StringView root, qsizetype index = -1) : key_(root), index_(index) {}
    // A child holds its parent by address, so it must not outlive the Place it was made from; the
    // readers build each child inside the call that owns the parent.
    Place(const Place& parent, QLatin1StringView key) : parent_(&parent), key_(key) {}
    Place(const Place& parent, QLatin1StringView key, qsizetype index)
        : parent_(&parent), key_(key), index_(index) {}

    // Walks up the parents recursively: root "pages" with index 3, child "directions" with index 0
    // and child "kind" give "pages[3].directions[0].kind".
    QString text() const {
        QString out;
        if (parent_) out = parent_->text() + u'.';
        out += key_;
        if (index_ >= 0) out += u'[' + QString::number(index_) + u']';
        return out;
    }

    Failure failure(const QString& what) const { return Failure{text() + QStringLiteral(": ") + what}; }

private:
    const Place* parent_ = nullptr;
    QLatin1StringView key_;
    qsizetype index_ = -1;
};

Failure notJson(const JsonPull::SyntaxError& error) {
    return Failure{QStringLiteral("not JSON (at byte %1: %2)").arg(error.offset).arg(error.reason)};
}

// After a call of the pull reader answered false: the syntax error, if the
// document is broken there.
std::optional<Failure> broken(const JsonPull& in) {
    // No error means the false answer was the normal end of the object or array.
    if (in.error()) return notJson(*in.error());
    return std::nullopt;
}

// A value of another kind than the place needs, unless the document itself
// is broken there.
Failure wrongKind(const JsonPull& in, const Place& place, const QString& what) {
    // A syntax error takes precedence, since the peeked kind is unreliable once the document is
    // broken.
    return in.error() ? notJson(*in.error()) : place.failure(what);
}

// Which of `keys` the member's key is. A key the object may not hold, or
// one it holds twice, fails: a work is read as it streams past, so a later
// value could not replace what was already taken.
template <std::size_t N>
std::optional<Failure> knownKey(const std::string& key, const std::array<std::string_view, N>& keys,
                                const Place& object, std::uint32_t& seen, std::size_t& index) {
    // A linear search; the longest list here has fifteen keys.
    const auto it = std::find(keys.begin(), keys.end(), std::string_view(key));
    const auto name = [&] { return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())); };
    if (it == keys.end()) return object.failure(QStringLiteral("unknown key \"%1\"").arg(name()));
    index = static_cast<std::size_t>(it - keys.begin());
    // Bit `index` of `seen` marks a key taken, so a list may hold at most 32 keys; in a direction
    // "value" is index 1 and sets bit value 2.
    if (seen & (1u << index)) return object.failure(QStringLiteral("key \"%1\" given twice").arg(name()));
    seen |= 1u << index;
    return std::nullopt;
}

// An integer in the range of T. A number written with a fraction or an
// exponent counts when its value is whole ("1e3", "2.0").
template <typename T>
std::optional<Failure> readInteger(JsonPull& in, const Place& place, T& out) {
    constexpr auto lo = std::numeric_limits<T>::min();
    constexpr auto hi = std::numeric_limits<T>::max();
    const auto notAnInteger = [&] {
        return QStringLiteral("not an integer from %1 to %2").arg(qint64(lo)).arg(qint64(hi));
    };
    JsonPull::Number n;
    if (in.peek() != JsonPull::Kind::Number) return wrongKind(in, place, notAnInteger());
    if (!in.readNumber(n)) return broken(in);
    // For a uint8 field "255" is taken and "256" is refused.
    if (n.integer && n.whole >= lo && n.whole <= hi) {
        out = static_cast<T>(n.whole);
        return std::nullopt;
    }
    // "2.0" has floor 2.0 equal to itself and is taken as 2; "1.5" fails here and is refused
    // below.
    if (!n.integer && std::floor(n.value) == n.value && n.value >= double(lo) && n.value <= double(hi)) {
        out = static_cast<T>(n.value);
        return std::nullopt;
    }
    return place.failure(notAnInteger());
}

std::optional<Failure> readText(JsonPull& in, const Place& place, QString& out) {
    if (in.peek() != JsonPull::Kind::String) return wrongKind(in, place, QStringLiteral("not a string"));
    std::string text;
    if (!in.readString(text)) return broken(in);
    out = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return std::nullopt;
}

// peek() does not consume, so the kind is checked before entering.
std::optional<Failure> enterObject(JsonPull& in, const Place& place) {
    if (in.peek() != JsonPull::Kind::Object) return wrongKind(in, place, QStringLiteral("not an object"));
    in.enterObject();
    return std::nullopt;
}

std::optional<Failure> enterArray(JsonPull& in, const Place& place) {
    if (in.peek() != JsonPull::Kind::Array) return wrongKind(in, place, QStringLiteral("not an array"));
    in.enterArray();
    return std::nullopt;
}

std::optional<Failure> readPostingInfo(JsonPull& in, PostingInfo& info) {
    static constexpr std::array<std::string_view, 15> kKeys = {
        "title",  "loginName", "magazine", "genreOther", "authorName", "authorUrl", "spare1",   "comment",
        "spare2", "spare3",    "spare4",   "spare5",     "spare6",     "proFlag",   "genreCode"};
    // Keeps the two tables and this key list in step, so every key index maps to exactly one
    // field.
    static_assert(kKeys.size() == kPostingTexts.size() + kPostingBytes.size());
    const Place at("postingInfo"_L1);
    if (auto f = enterObject(in, at)) return f;
    // Absent keys keep their defaults; a second "postingInfo" key is refused by knownKey, so this
    // reset never wipes values already read.
    info = PostingInfo{};
    std::uint32_t seen = 0;
    std::size_t k = 0;
    for (std::string key; in.nextKey(key);) {
        if (auto f = knownKey(key, kKeys, at, seen, k)) return f;
        if (k < kPostingTexts.size()) {
            const TextKey& text = kPostingTexts[k];
            if (auto f = readText(in, Place(at, QLatin1StringView(text.key)), info.*text.member)) return f;
        } else {
            const ByteKey& byte = kPostingBytes[k - kPostingTexts.size()];
            if (auto f = readInteger(in, Place(at, QLatin1StringView(byte.key)), info.*byte.member)) return f;
        }
    }
    // nextKey answers false both at the closing brace and on a syntax error; broken() tells which.
    return broken(in);
}

std::optional<Failure> readPoints(JsonPull& in, const Place& direction, std::vector<Point>& points) {
    if (auto f = enterArray(in, Place(direction, "points"_L1))) return f;
    // Room for the usual outline at once, rather than growing it point by point.
    points.reserve(8);
    // Each point must be an array of exactly two integers: [3,4] is taken, [3] fails at the second
    // nextElement and [3,4,5] fails when a third element is found.
    for (qsizetype i = 0; in.nextElement(); ++i) {
        const Place at(direction, "points"_L1, i);
        const auto notPair = [&] { return wrongKind(in, at, QStringLiteral("not an [x, y] pair")); };
        if (in.peek() != JsonPull::Kind::Array) return notPair();
        in.enterArray();
        Point p;
        if (!in.nextElement()) return notPair();
        if (auto f = readInteger(in, Place(at, "x"_L1), p.x)) return f;
        if (!in.nextElement()) return notPair();
        if (auto f = readInteger(in, Place(at, "y"_L1), p.y)) return f;
        // A false answer with an error set is a syntax error, reported as such by wrongKind.
        if (in.nextElement() || in.error()) return notPair();
        points.push_back(p);
    }
    return broken(in);
}

std::optional<Failure> readDirection(JsonPull& in, const Place& at, Direction& d) {
    // The enumerators follow kKeys' positions, so k compares directly with them.
    enum { Kind, Value, Points, PointCount, MoveTime, StopTime };
    static constexpr std::array<std::string_view, 6> kKeys = {"kind",       "value",    "points",
                                                              "pointCount", "moveTime", "stopTime"};
    if (auto f = enterObject(in, at)) return f;
    std::uint32_t seen = 0;
    std::size_t k = 0;
    for (std::string key; in.nextKey(key);) {
        if (auto f = knownKey(key, kKeys, at, seen, k)) return f;
        // The key view points into the static kKeys storage, so it outlives this Place.
        const Place field(at, QLatin1StringView(kKeys[k].data(), static_cast<qsizetype>(kKeys[k].size())));
        std::optional<Failure> f;
        if (k == Kind) f = readInteger(in, field, d.kind);
        if (k == Value) f = readInteger(in, field, d.value);
        // readPoints adds the "points" step to the place itself; emplace() makes the vector even
        // for "points": [], which then differs from an absent key.
        if (k == Points) f = readPoints(in, at, d.points.emplace());
        if (k == PointCount) f = readInteger(in, field, d.pointCount);
        if (k == MoveTime) f = readInteger(in, field, d.moveTime);
        if (k == StopTime) f = readInteger(in, field, d.stopTime);
        if (f) return f;
    }
    if (auto f = broken(in)) return f;
    // Without a stored count the point list's size is used: five points give 5, no points give 0.
    // directionLine writes pointCount only when it differs from this, so a work read back matches.
    if (!(seen & (1u << PointCount)))
        d.pointCount = static_cast<std::int32_t>(d.points ? d.points->size() : 0);
    return std::nullopt;
}

std::optional<Failure> readDirections(JsonPull& in, const Place& page, std::vector<Direction>& directions) {
    if (auto f = enterArray(in, Place(page, "directions"_L1))) return f;
    for (qsizetype i = 0; in.nextElement(); ++i) {
        Direction d;
        if (auto f = readDirection(in, Place(page, "directions"_L1, i), d)) return f;
        directions.push_back(std::move(d));
    }
    return broken(in);
}

// The page's spare text is kept as the package stores it, in CP932.
std::optional<Failure> readSpareText(JsonPull& in, const Place& place, QByteArray& out) {
    QString spare;
    if (auto f = readText(in, place, spare)) return f;
    const auto bytes = cp932::encode(spare);
    if (!bytes) return place.failure(QStringLiteral("not CP932 text"));
    out = *bytes;
    return std::nullopt;
}

std::optional<Failure> readPage(JsonPull& in, const Place& at, const QDir& base, Page& page) {
    // Only the key position k selects the reader below, so these three must stay in this order.
    static constexpr std::array<std::string_view, 3> kKeys = {"imagePath", "spareText", "directions"};
    if (auto f = enterObject(in, at)) return f;
    std::uint32_t seen = 0;
    std::size_t k = 0;
    for (std::string key; in.nextKey(key);) {
        if (auto f = knownKey(key, kKeys, at, seen, k)) return f;
        std::optional<Failure> f;
        if (k == 0) f = readText(in, Place(at, "imagePath"_L1), page.imagePath);
        if (k == 1) f = readSpareText(in, Place(at, "spareText"_L1), page.spareText);
        if (k == 2) f = readDirections(in, at, page.directions);
        if (f) return f;
    }
    if (auto f = broken(in)) return f;
    // A relative path is resolved against the base folder and cleaned: base "/w" and
    // "img/../p1.jpg" give "/w/p1.jpg"; an empty path stays empty.
    if (!page.imagePath.isEmpty()) page.imagePath = QDir::cleanPath(base.absoluteFilePath(page.imagePath));
    // The count always follows the directions actually read.
    page.directionCount = static_cast<std::int32_t>(page.directions.size());
    return std::nullopt;
}

// A page reaches onPage only once fully read, but a failure on a later page comes after earlier
// pages were already delivered.
std::optional<Failure> readPages(JsonPull& in, const QDir& base, const std::function<void(Page&&)>& onPage) {
    if (auto f = enterArray(in, Place("pages"_L1))) return f;
    for (qsizetype i = 0; in.nextElement(); ++i) {
        Page page;
        if (auto f = readPage(in, Place("pages"_L1, i), base, page)) return f;
        onPage(std::move(page));
    }
    return broken(in);
}

// Lets QJsonDocument do the escaping by wrapping the text in a one-element array and stripping the
// brackets: a"b becomes ["a\"b"] and then "a\"b".
QString quoted(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// One direction on one line, keys in their stored order.
QString directionLine(const Direction& d) {
    // kind and value are always written; the other keys only when they differ from what reading
    // would assume when absent.
    QString line = QStringLiteral("{\"kind\": %1, \"value\": %2").arg(d.kind).arg(d.value);
    if (d.points) {
        QStringList points;
        for (const Point& p : *d.points) points << QStringLiteral("[%1,%2]").arg(p.x).arg(p.y);
        line += QStringLiteral(", \"points\": [%1]").arg(points.join(QLatin1Char(',')));
    }
    if (d.pointCount != static_cast<std::int32_t>(d.points ? d.points->size() : 0))
        line += QStringLiteral(", \"pointCount\": %1").arg(d.pointCount);
    if (d.moveTime != 0) line += QStringLiteral(", \"moveTime\": %1").arg(d.moveTime);
    if (d.stopTime != 0) line += QStringLiteral(", \"stopTime\": %1").arg(d.stopTime);
    return line + QLatin1Char('}');
}

// The posting fields that are not at their defaults, in their stored order.
QStringList postingInfoLines(const PostingInfo& info) {
    QStringList lines;
    const auto text = [&](const char* key, const QString& value) {
        if (!value.isEmpty()) lines << QStringLiteral("\"%1\": %2").arg(QLatin1String(key), quoted(value));
    };
    const auto byte = [&](const char* key, std::uint8_t value) {
        if (value != 0) lines << QStringLiteral("\"%1\": %2").arg(QLatin1String(key)).arg(value);
    };
    text("title", info.title);
    text("loginName", info.loginName);
    byte("proFlag", info.proFlag);
    text("magazine", info.magazine);
    byte("genreCode", info.genreCode);
    for (std::size_t i = 3; i < kPostingTexts.size(); ++i)
        text(kPostingTexts[i].key, info.*kPostingTexts[i].member);
    return lines;
}

}  // namespace

Outcome<PostingInfo> readWorkJson(QIODevice& device, const QString& baseFolder,
                                  const std::function<void(Page&&)>& onPage) {
    JsonPull in(device);
    const JsonPull::Kind kind = in.peek();
    // A top-level literal is read so that a malformed one is reported as a syntax error; a
    // well-formed one is refused below as not an object.
    if (kind == JsonPull::Kind::Literal) in.readLiteral();
    if (in.error()) return notJson(*in.error());
    if (kind != JsonPull::Kind::Object) return Failure{QStringLiteral("the work JSON is not an object")};
    in.enterObject();
    static constexpr std::array<std::string_view, 2> kKeys = {"postingInfo", "pages"};
    const Place work("work"_L1);
    const QDir base(baseFolder);
    PostingInfo info;
    std::uint32_t seen = 0;
    std::size_t k = 0;
    for (std::string key; in.nextKey(key);) {
        if (auto f = knownKey(key, kKeys, work, seen, k)) return *f;
        // Index 0 is "postingInfo"; anything else knownKey accepted is "pages".
        if (auto f = k == 0 ? readPostingInfo(in, info) : readPages(in, base, onPage)) return *f;
    }
    // After the closing brace, finish() must also accept the rest of the input.
    if (in.error() || !in.finish()) return notJson(*in.error());
    // Bit 2 is "pages" (index 1); "postingInfo" may be absent and then stays at its defaults.
    if (!(seen & 2u)) return Failure{QStringLiteral("work: no \"pages\" array")};
    return info;
}

// Collects every page into one WorkData; the posting info comes back as the streaming reader's
// result.
Outcome<WorkData> readWorkJson(const QByteArray& json, const QString& baseFolder) {
    QBuffer buffer;
    buffer.setData(json);
    buffer.open(QIODevice::ReadOnly);
    WorkData data;
    auto info = readWorkJson(buffer, baseFolder, [&](Page&& page) { data.pages.push_back(std::move(page)); });
    if (!info.ok()) return Failure{info.error()};
    data.postingInfo = std::move(info.value());
    return data;
}

// The layout is fixed: two-space indents, one page per line and one direction per line. The spare
// text is decoded from CP932 here and re-encoded by readSpareText when read.
QByteArray writeWorkJson(const WorkData& data) {
    QString out = QStringLiteral("{\n  \"postingInfo\": {");
    const QStringList info = postingInfoLines(data.postingInfo);
    if (!info.isEmpty())
        out += QStringLiteral("\n    ") + info.join(QStringLiteral(",\n    ")) + QStringLiteral("\n  ");
    out += QStringLiteral("},\n  \"pages\": [");
    for (std::size_t i = 0; i < data.pages.size(); ++i) {
        const Page& page = data.pages[i];
        out += QStringLiteral("%1\n    {\"imagePath\": %2, \"spareText\": %3, \"directions\": [")
                   .arg(i == 0 ? "" : ",", quoted(page.imagePath), quoted(cp932::decode(page.spareText)));
        QStringList lines;
        for (const Direction& d : page.directions) lines << directionLine(d);
        if (!lines.isEmpty())
            out += QStringLiteral("\n      ") + lines.join(QStringLiteral(",\n      ")) +
                   QStringLiteral("\n    ");
        out += QStringLiteral("]}");
    }
    // A work with no pages closes as "pages": [] on one line.
    out += data.pages.empty() ? QStringLiteral("]\n}\n") : QStringLiteral("\n  ]\n}\n");
    return out.toUtf8();
}
