#include "core/formats/work_json.h"

#include <simdjson.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/formats/cp932.h"

using namespace Qt::Literals::StringLiterals;

namespace {

struct TextKey {
    const char* key;
    QString PostingInfo::*member;
};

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

struct ByteKey {
    const char* key;
    std::uint8_t PostingInfo::*member;
};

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
    Place(const Place& parent, QLatin1StringView key) : parent_(&parent), key_(key) {}
    Place(const Place& parent, QLatin1StringView key, qsizetype index)
        : parent_(&parent), key_(key), index_(index) {}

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

using Json = simdjson::dom::element;

// An integer in the range of T. A number written with a fraction or an
// exponent counts when its value is whole ("1e3", "2.0").
template <typename T>
std::optional<Failure> readInteger(Json v, const Place& place, T& out) {
    constexpr auto lo = std::numeric_limits<T>::min();
    constexpr auto hi = std::numeric_limits<T>::max();
    if (std::int64_t i = 0; v.get_int64().get(i) == simdjson::SUCCESS && i >= lo && i <= hi) {
        out = static_cast<T>(i);
        return std::nullopt;
    }
    if (double d = 0; v.is_double() && v.get_double().get(d) == simdjson::SUCCESS && std::floor(d) == d &&
                      d >= double(lo) && d <= double(hi)) {
        out = static_cast<T>(d);
        return std::nullopt;
    }
    return place.failure(QStringLiteral("not an integer from %1 to %2").arg(qint64(lo)).arg(qint64(hi)));
}

std::optional<Failure> readText(Json v, const Place& place, QString& out) {
    std::string_view text;
    if (v.get_string().get(text) != simdjson::SUCCESS) return place.failure(QStringLiteral("not a string"));
    out = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return std::nullopt;
}

std::optional<Failure> asObject(Json v, const Place& place, simdjson::dom::object& out) {
    if (v.get_object().get(out) != simdjson::SUCCESS) return place.failure(QStringLiteral("not an object"));
    return std::nullopt;
}

std::optional<Failure> asArray(Json v, const Place& place, simdjson::dom::array& out) {
    if (v.get_array().get(out) != simdjson::SUCCESS) return place.failure(QStringLiteral("not an array"));
    return std::nullopt;
}

Failure unknownKey(const Place& place, std::string_view key) {
    return place.failure(QStringLiteral("unknown key \"%1\"")
                             .arg(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()))));
}

// Each reader below walks its object's keys once, in the document's order;
// a key given twice takes its last value.
std::optional<Failure> readPostingInfo(simdjson::dom::object object, const Place& at, PostingInfo& info) {
    for (const simdjson::dom::key_value_pair field : object) {
        const std::string_view key = field.key;
        const Json value = field.value;
        const auto text = std::find_if(kPostingTexts.begin(), kPostingTexts.end(),
                                       [&](const TextKey& k) { return key == k.key; });
        if (text != kPostingTexts.end()) {
            if (auto f = readText(value, Place(at, QLatin1StringView(text->key)), info.*text->member))
                return f;
            continue;
        }
        const auto byte = std::find_if(kPostingBytes.begin(), kPostingBytes.end(),
                                       [&](const ByteKey& k) { return key == k.key; });
        if (byte == kPostingBytes.end()) return unknownKey(at, key);
        if (auto f = readInteger(value, Place(at, QLatin1StringView(byte->key)), info.*byte->member))
            return f;
    }
    return std::nullopt;
}

std::optional<Failure> readPoints(Json value, const Place& direction, std::vector<Point>& points) {
    simdjson::dom::array list;
    if (auto f = asArray(value, Place(direction, "points"_L1), list)) return f;
    points.reserve(list.size());
    qsizetype i = 0;
    for (const Json pair : list) {
        const Place at(direction, "points"_L1, i++);
        simdjson::dom::array xy;
        if (pair.get_array().get(xy) != simdjson::SUCCESS || xy.size() != 2)
            return at.failure(QStringLiteral("not an [x, y] pair"));
        Point p;
        auto coordinate = xy.begin();
        if (auto f = readInteger(*coordinate, Place(at, "x"_L1), p.x)) return f;
        if (auto f = readInteger(*++coordinate, Place(at, "y"_L1), p.y)) return f;
        points.push_back(p);
    }
    return std::nullopt;
}

std::optional<Failure> readDirection(Json value, const Place& at, Direction& d) {
    simdjson::dom::object object;
    if (auto f = asObject(value, at, object)) return f;
    bool pointCountGiven = false;
    for (const auto [key, field] : object) {
        std::optional<Failure> f;
        if (key == "kind") {
            f = readInteger(field, Place(at, "kind"_L1), d.kind);
        } else if (key == "value") {
            f = readInteger(field, Place(at, "value"_L1), d.value);
        } else if (key == "points") {
            d.points.emplace();
            f = readPoints(field, at, *d.points);
        } else if (key == "pointCount") {
            f = readInteger(field, Place(at, "pointCount"_L1), d.pointCount);
            pointCountGiven = true;
        } else if (key == "moveTime") {
            f = readInteger(field, Place(at, "moveTime"_L1), d.moveTime);
        } else if (key == "stopTime") {
            f = readInteger(field, Place(at, "stopTime"_L1), d.stopTime);
        } else {
            f = unknownKey(at, key);
        }
        if (f) return f;
    }
    if (!pointCountGiven) d.pointCount = static_cast<std::int32_t>(d.points ? d.points->size() : 0);
    return std::nullopt;
}

std::optional<Failure> readDirections(Json value, const Place& page, std::vector<Direction>& directions) {
    simdjson::dom::array list;
    if (auto f = asArray(value, Place(page, "directions"_L1), list)) return f;
    directions.reserve(list.size());
    qsizetype i = 0;
    for (const Json direction : list) {
        Direction d;
        if (auto f = readDirection(direction, Place(page, "directions"_L1, i++), d)) return f;
        directions.push_back(std::move(d));
    }
    return std::nullopt;
}

// The page's spare text is kept as the package stores it, in CP932.
std::optional<Failure> readSpareText(Json value, const Place& place, QByteArray& out) {
    QString spare;
    if (auto f = readText(value, place, spare)) return f;
    const auto bytes = cp932::encode(spare);
    if (!bytes) return place.failure(QStringLiteral("not CP932 text"));
    out = *bytes;
    return std::nullopt;
}

std::optional<Failure> readPage(Json value, const Place& at, const QDir& base, Page& page) {
    simdjson::dom::object object;
    if (auto f = asObject(value, at, object)) return f;
    for (const auto [key, field] : object) {
        std::optional<Failure> f;
        if (key == "imagePath") {
            f = readText(field, Place(at, "imagePath"_L1), page.imagePath);
        } else if (key == "spareText") {
            f = readSpareText(field, Place(at, "spareText"_L1), page.spareText);
        } else if (key == "directions") {
            page.directions.clear();
            f = readDirections(field, at, page.directions);
        } else {
            f = unknownKey(at, key);
        }
        if (f) return f;
    }
    if (!page.imagePath.isEmpty()) page.imagePath = QDir::cleanPath(base.absoluteFilePath(page.imagePath));
    page.directionCount = static_cast<std::int32_t>(page.directions.size());
    return std::nullopt;
}

std::optional<Failure> readPages(Json value, const QDir& base, std::vector<Page>& pages) {
    simdjson::dom::array list;
    if (auto f = asArray(value, Place("pages"_L1), list)) return f;
    pages.reserve(list.size());
    qsizetype i = 0;
    for (const Json page : list) {
        Page read;
        if (auto f = readPage(page, Place("pages"_L1, i++), base, read)) return f;
        pages.push_back(std::move(read));
    }
    return std::nullopt;
}

// simdjson does not say where a document goes wrong; Qt's parser does, and a
// malformed work is rare enough to be parsed a second time for it.
Failure notJson(const QByteArray& json, simdjson::error_code error) {
    QJsonParseError located;
    QJsonDocument::fromJson(json, &located);
    if (located.error != QJsonParseError::NoError)
        return Failure{
            QStringLiteral("not JSON (at byte %1: %2)").arg(located.offset).arg(located.errorString())};
    return Failure{QStringLiteral("not JSON (%1)").arg(QLatin1StringView(simdjson::error_message(error)))};
}

QString quoted(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// One direction on one line, keys in their stored order.
QString directionLine(const Direction& d) {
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

Outcome<WorkData> readWorkJson(const QByteArray& json, const QString& baseFolder) {
    // simdjson parses a large work many times faster than Qt's JSON DOM; the
    // command that converts a work spent most of its time there.
    simdjson::dom::parser parser;
    Json doc;
    if (const auto error = parser.parse(json.constData(), static_cast<std::size_t>(json.size())).get(doc))
        return notJson(json, error);
    simdjson::dom::object top;
    if (doc.get_object().get(top) != simdjson::SUCCESS)
        return Failure{QStringLiteral("the work JSON is not an object")};

    WorkData data;
    const QDir base(baseFolder);
    bool pagesGiven = false;
    for (const auto [key, value] : top) {
        std::optional<Failure> f;
        if (key == "postingInfo") {
            const Place at("postingInfo"_L1);
            simdjson::dom::object info;
            data.postingInfo = PostingInfo{};
            f = asObject(value, at, info);
            if (!f) f = readPostingInfo(info, at, data.postingInfo);
        } else if (key == "pages") {
            data.pages.clear();
            f = readPages(value, base, data.pages);
            pagesGiven = true;
        } else {
            f = unknownKey(Place("work"_L1), key);
        }
        if (f) return *f;
    }
    if (!pagesGiven) return Failure{QStringLiteral("work: no \"pages\" array")};
    return data;
}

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
    out += data.pages.empty() ? QStringLiteral("]\n}\n") : QStringLiteral("\n  ]\n}\n");
    return out.toUtf8();
}
