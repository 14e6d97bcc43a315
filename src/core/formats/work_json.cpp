#include "core/formats/work_json.h"

#include "core/formats/cp932.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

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

// Reads one JSON object, remembering where it is for messages.
class Reader {
public:
    Reader(QJsonObject object, QString where) : object_(std::move(object)), where_(std::move(where)) {}

    std::optional<Failure> unknownKeys(std::initializer_list<QString> known) const {
        for (const QString& key : object_.keys())
            if (std::find(known.begin(), known.end(), key) == known.end())
                return Failure{QStringLiteral("%1: unknown key \"%2\"").arg(where_, key)};
        return std::nullopt;
    }

    // An integer in [low, high]; `fallback` when the key is absent.
    template <typename T>
    std::optional<Failure> integer(const QString& key, T& out, T fallback) const {
        const QJsonValue v = object_.value(key);
        if (v.isUndefined()) {
            out = fallback;
            return std::nullopt;
        }
        const double d = v.toDouble(std::nan(""));
        if (!v.isDouble() || std::floor(d) != d || d < double(std::numeric_limits<T>::min()) ||
            d > double(std::numeric_limits<T>::max()))
            return Failure{QStringLiteral("%1.%2: not an integer from %3 to %4")
                               .arg(where_, key)
                               .arg(qint64(std::numeric_limits<T>::min()))
                               .arg(qint64(std::numeric_limits<T>::max()))};
        out = static_cast<T>(d);
        return std::nullopt;
    }

    std::optional<Failure> text(const QString& key, QString& out) const {
        const QJsonValue v = object_.value(key);
        if (v.isUndefined()) return std::nullopt;
        if (!v.isString()) return Failure{QStringLiteral("%1.%2: not a string").arg(where_, key)};
        out = v.toString();
        return std::nullopt;
    }

    std::optional<Failure> array(const QString& key, std::optional<QJsonArray>& out) const {
        const QJsonValue v = object_.value(key);
        if (v.isUndefined()) return std::nullopt;
        if (!v.isArray()) return Failure{QStringLiteral("%1.%2: not an array").arg(where_, key)};
        out = v.toArray();
        return std::nullopt;
    }

    const QString& where() const { return where_; }

private:
    QJsonObject object_;
    QString where_;
};

std::optional<Failure> readPostingInfo(const Reader& r, PostingInfo& info) {
    std::initializer_list<QString> known = {"title",      "loginName",  "proFlag",   "magazine", "genreCode",
                                            "genreOther", "authorName", "authorUrl", "spare1",   "comment",
                                            "spare2",     "spare3",     "spare4",    "spare5",   "spare6"};
    if (auto f = r.unknownKeys(known)) return f;
    for (const TextKey& k : kPostingTexts)
        if (auto f = r.text(QString::fromLatin1(k.key), info.*k.member)) return f;
    for (const ByteKey& k : kPostingBytes)
        if (auto f = r.integer<std::uint8_t>(QString::fromLatin1(k.key), info.*k.member, 0)) return f;
    return std::nullopt;
}

std::optional<Failure> readPoints(const QJsonArray& list, const QString& where, std::vector<Point>& points) {
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonArray xy = list.at(i).toArray();
        const QString at = QStringLiteral("%1.points[%2]").arg(where).arg(i);
        if (!list.at(i).isArray() || xy.size() != 2)
            return Failure{at + QStringLiteral(": not an [x, y] pair")};
        Point p;
        const Reader r(QJsonObject{{"x", xy.at(0)}, {"y", xy.at(1)}}, at);
        if (auto f = r.integer<std::int32_t>("x", p.x, 0)) return f;
        if (auto f = r.integer<std::int32_t>("y", p.y, 0)) return f;
        points.push_back(p);
    }
    return std::nullopt;
}

std::optional<Failure> readDirection(const Reader& r, Direction& d) {
    if (auto f = r.unknownKeys({"kind", "value", "points", "pointCount", "moveTime", "stopTime"})) return f;
    std::optional<QJsonArray> points;
    if (auto f = r.array("points", points)) return f;
    if (points) {
        d.points.emplace();
        if (auto f = readPoints(*points, r.where(), *d.points)) return f;
    }
    const auto pointsHeld = static_cast<std::int32_t>(d.points ? d.points->size() : 0);
    if (auto f = r.integer<std::int16_t>("kind", d.kind, KindRegion)) return f;
    if (auto f = r.integer<std::int32_t>("value", d.value, 0)) return f;
    if (auto f = r.integer<std::int32_t>("pointCount", d.pointCount, pointsHeld)) return f;
    if (auto f = r.integer<std::int32_t>("moveTime", d.moveTime, 0)) return f;
    return r.integer<std::int16_t>("stopTime", d.stopTime, 0);
}

std::optional<Failure> readPage(const Reader& r, const QDir& base, Page& page) {
    if (auto f = r.unknownKeys({"imagePath", "spareText", "directions"})) return f;
    if (auto f = r.text("imagePath", page.imagePath)) return f;
    if (!page.imagePath.isEmpty()) page.imagePath = QDir::cleanPath(base.absoluteFilePath(page.imagePath));
    QString spare;
    if (auto f = r.text("spareText", spare)) return f;
    const auto spareBytes = cp932::encode(spare);
    if (!spareBytes) return Failure{r.where() + QStringLiteral(".spareText: not CP932 text")};
    page.spareText = *spareBytes;
    std::optional<QJsonArray> directions;
    if (auto f = r.array("directions", directions)) return f;
    for (qsizetype i = 0; directions && i < directions->size(); ++i) {
        const QString at = QStringLiteral("%1.directions[%2]").arg(r.where()).arg(i);
        if (!directions->at(i).isObject()) return Failure{at + QStringLiteral(": not an object")};
        Direction d;
        if (auto f = readDirection(Reader(directions->at(i).toObject(), at), d)) return f;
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

    const Reader top(doc.object(), QStringLiteral("work"));
    if (auto f = top.unknownKeys({"postingInfo", "pages"})) return *f;
    WorkData data;
    const QJsonValue info = doc.object().value("postingInfo");
    if (!info.isUndefined() && !info.isObject()) return Failure{QStringLiteral("postingInfo: not an object")};
    if (auto f = readPostingInfo(Reader(info.toObject(), QStringLiteral("postingInfo")), data.postingInfo))
        return *f;

    std::optional<QJsonArray> pages;
    if (auto f = top.array("pages", pages)) return *f;
    if (!pages) return Failure{QStringLiteral("work: no \"pages\" array")};
    const QDir base(baseFolder);
    for (qsizetype i = 0; i < pages->size(); ++i) {
        const QString at = QStringLiteral("pages[%1]").arg(i);
        if (!pages->at(i).isObject()) return Failure{at + QStringLiteral(": not an object")};
        Page page;
        if (auto f = readPage(Reader(pages->at(i).toObject(), at), base, page)) return *f;
        data.pages.push_back(std::move(page));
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
