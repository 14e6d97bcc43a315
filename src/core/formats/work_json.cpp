#include "core/formats/work_json.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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

// An integer in the range of T.
template <typename T>
std::optional<Failure> readInteger(const QJsonValue& v, const Place& place, T& out) {
    const double d = v.toDouble(std::nan(""));
    if (!v.isDouble() || std::floor(d) != d || d < double(std::numeric_limits<T>::min()) ||
        d > double(std::numeric_limits<T>::max()))
        return place.failure(QStringLiteral("not an integer from %1 to %2")
                                 .arg(qint64(std::numeric_limits<T>::min()))
                                 .arg(qint64(std::numeric_limits<T>::max())));
    out = static_cast<T>(d);
    return std::nullopt;
}

// Reads one JSON object at its place.
class Reader {
public:
    Reader(QJsonObject object, const Place& place) : object_(std::move(object)), place_(place) {}

    std::optional<Failure> unknownKeys(std::initializer_list<QLatin1StringView> known) const {
        const auto present = std::count_if(known.begin(), known.end(),
                                           [&](QLatin1StringView key) { return object_.contains(key); });
        if (present == object_.size()) return std::nullopt;
        for (const QString& key : object_.keys())
            if (std::find(known.begin(), known.end(), key) == known.end())
                return place_.failure(QStringLiteral("unknown key \"%1\"").arg(key));
        return std::nullopt;
    }

    // An integer in the range of T; `fallback` when the key is absent.
    template <typename T>
    std::optional<Failure> integer(QLatin1StringView key, T& out, T fallback) const {
        const QJsonValue v = object_.value(key);
        if (v.isUndefined()) {
            out = fallback;
            return std::nullopt;
        }
        return readInteger(v, Place(place_, key), out);
    }

    std::optional<Failure> text(QLatin1StringView key, QString& out) const {
        const QJsonValue v = object_.value(key);
        if (v.isUndefined()) return std::nullopt;
        if (!v.isString()) return Place(place_, key).failure(QStringLiteral("not a string"));
        out = v.toString();
        return std::nullopt;
    }

    std::optional<Failure> array(QLatin1StringView key, std::optional<QJsonArray>& out) const {
        const QJsonValue v = object_.value(key);
        if (v.isUndefined()) return std::nullopt;
        if (!v.isArray()) return Place(place_, key).failure(QStringLiteral("not an array"));
        out = v.toArray();
        return std::nullopt;
    }

    const Place& place() const { return place_; }

private:
    QJsonObject object_;
    const Place& place_;
};

std::optional<Failure> readPostingInfo(const Reader& r, PostingInfo& info) {
    if (auto f = r.unknownKeys({"title"_L1, "loginName"_L1, "proFlag"_L1, "magazine"_L1, "genreCode"_L1,
                                "genreOther"_L1, "authorName"_L1, "authorUrl"_L1, "spare1"_L1, "comment"_L1,
                                "spare2"_L1, "spare3"_L1, "spare4"_L1, "spare5"_L1, "spare6"_L1}))
        return f;
    for (const TextKey& k : kPostingTexts)
        if (auto f = r.text(QLatin1StringView(k.key), info.*k.member)) return f;
    for (const ByteKey& k : kPostingBytes)
        if (auto f = r.integer<std::uint8_t>(QLatin1StringView(k.key), info.*k.member, 0)) return f;
    return std::nullopt;
}

std::optional<Failure> readPoints(const QJsonArray& list, const Place& direction,
                                  std::vector<Point>& points) {
    points.reserve(static_cast<std::size_t>(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonValue pair = list.at(i);
        const QJsonArray xy = pair.toArray();
        const Place at(direction, "points"_L1, i);
        if (!pair.isArray() || xy.size() != 2) return at.failure(QStringLiteral("not an [x, y] pair"));
        Point p;
        if (auto f = readInteger(xy.at(0), Place(at, "x"_L1), p.x)) return f;
        if (auto f = readInteger(xy.at(1), Place(at, "y"_L1), p.y)) return f;
        points.push_back(p);
    }
    return std::nullopt;
}

std::optional<Failure> readDirection(const Reader& r, Direction& d) {
    if (auto f = r.unknownKeys(
            {"kind"_L1, "value"_L1, "points"_L1, "pointCount"_L1, "moveTime"_L1, "stopTime"_L1}))
        return f;
    std::optional<QJsonArray> points;
    if (auto f = r.array("points"_L1, points)) return f;
    if (points) {
        d.points.emplace();
        if (auto f = readPoints(*points, r.place(), *d.points)) return f;
    }
    const auto pointsHeld = static_cast<std::int32_t>(d.points ? d.points->size() : 0);
    if (auto f = r.integer<std::int16_t>("kind"_L1, d.kind, KindRegion)) return f;
    if (auto f = r.integer<std::int32_t>("value"_L1, d.value, 0)) return f;
    if (auto f = r.integer<std::int32_t>("pointCount"_L1, d.pointCount, pointsHeld)) return f;
    if (auto f = r.integer<std::int32_t>("moveTime"_L1, d.moveTime, 0)) return f;
    return r.integer<std::int16_t>("stopTime"_L1, d.stopTime, 0);
}

std::optional<Failure> readPage(const Reader& r, const QDir& base, Page& page) {
    if (auto f = r.unknownKeys({"imagePath"_L1, "spareText"_L1, "directions"_L1})) return f;
    if (auto f = r.text("imagePath"_L1, page.imagePath)) return f;
    if (!page.imagePath.isEmpty()) page.imagePath = QDir::cleanPath(base.absoluteFilePath(page.imagePath));
    QString spare;
    if (auto f = r.text("spareText"_L1, spare)) return f;
    const auto spareBytes = cp932::encode(spare);
    if (!spareBytes) return Place(r.place(), "spareText"_L1).failure(QStringLiteral("not CP932 text"));
    page.spareText = *spareBytes;
    std::optional<QJsonArray> directions;
    if (auto f = r.array("directions"_L1, directions)) return f;
    for (qsizetype i = 0; directions && i < directions->size(); ++i) {
        const QJsonValue direction = directions->at(i);
        const Place at(r.place(), "directions"_L1, i);
        if (!direction.isObject()) return at.failure(QStringLiteral("not an object"));
        Direction d;
        if (auto f = readDirection(Reader(direction.toObject(), at), d)) return f;
        page.directions.push_back(std::move(d));
    }
    page.directionCount = static_cast<std::int32_t>(page.directions.size());
    return std::nullopt;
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
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return Failure{
            QStringLiteral("not JSON (at byte %1: %2)").arg(error.offset).arg(error.errorString())};
    if (!doc.isObject()) return Failure{QStringLiteral("the work JSON is not an object")};

    const Place work("work"_L1);
    const Reader top(doc.object(), work);
    if (auto f = top.unknownKeys({"postingInfo"_L1, "pages"_L1})) return *f;
    WorkData data;
    const QJsonValue info = doc.object().value("postingInfo"_L1);
    const Place infoPlace("postingInfo"_L1);
    if (!info.isUndefined() && !info.isObject()) return infoPlace.failure(QStringLiteral("not an object"));
    if (auto f = readPostingInfo(Reader(info.toObject(), infoPlace), data.postingInfo)) return *f;

    std::optional<QJsonArray> pages;
    if (auto f = top.array("pages"_L1, pages)) return *f;
    if (!pages) return Failure{QStringLiteral("work: no \"pages\" array")};
    const QDir base(baseFolder);
    data.pages.reserve(static_cast<std::size_t>(pages->size()));
    for (qsizetype i = 0; i < pages->size(); ++i) {
        const QJsonValue page = pages->at(i);
        const Place at("pages"_L1, i);
        if (!page.isObject()) return at.failure(QStringLiteral("not an object"));
        Page read;
        if (auto f = readPage(Reader(page.toObject(), at), base, read)) return *f;
        data.pages.push_back(std::move(read));
    }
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
