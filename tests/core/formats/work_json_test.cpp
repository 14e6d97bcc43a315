/*
 * Tests reading and writing the work as JSON. readWorkJson() takes the text and a base folder and
 * fills a WorkData with posting information and pages. It resolves relative image paths against
 * the base, stores spare text as encoded bytes, and fills absent fields with defaults.
 * writeWorkJson() produces text that reads back equal to the data it was given. Errors name the
 * path to the offending field, such as pages[0].directions[0].value.
 */
#include "core/formats/work_json.h"

#include <gtest/gtest.h>

namespace {

// One page holds a timing direction (kind 41, value 1000) and a region direction whose points end
// where they began.
const char* const kExample = R"({"postingInfo": {"title": "表題", "proFlag": 1, "genreCode": 99},
 "pages": [{"imagePath": "p1.jpg", "spareText": "",
            "directions": [{"kind": 41, "value": 1000},
                           {"kind": 0, "value": 0, "points": [[0,0],[200,0],[200,100],[0,100],[0,0]]}]}]})";

TEST(WorkJson, ReadsTheExampleWithDefaults) {
    const auto work = readWorkJson(kExample, "/base/folder");
    ASSERT_TRUE(work.ok()) << work.error().toStdString();
    const WorkData& data = work.value();
    EXPECT_EQ(data.postingInfo.title, QStringLiteral("表題"));
    EXPECT_EQ(data.postingInfo.proFlag, 1);
    EXPECT_EQ(data.postingInfo.genreCode, 99);
    EXPECT_TRUE(data.postingInfo.comment.isEmpty());
    ASSERT_EQ(data.pages.size(), 1u);
    const Page& page = data.pages[0];
    EXPECT_EQ(page.imagePath, QStringLiteral("/base/folder/p1.jpg"));
    // The count is two, one for each direction read.
    EXPECT_EQ(page.directionCount, 2);
    EXPECT_EQ(page.directions[0], Direction::timing(KindStopTime, 1000));
    EXPECT_FALSE(page.directions[0].points.has_value());
    EXPECT_EQ(page.directions[1], Direction::region({{0, 0}, {200, 0}, {200, 100}, {0, 100}, {0, 0}}));
}

TEST(WorkJson, ExplicitFieldsAndAbsolutePaths) {
    const auto work = readWorkJson(R"({"pages": [{"imagePath": "/abs/p.jpg", "spareText": "予備",
        "directions": [{"kind": 0, "points": [[1,2]], "pointCount": -40, "moveTime": 700, "stopTime": -1},
                       {"kind": 0, "points": []}]}]})",
                                   "/base");
    ASSERT_TRUE(work.ok()) << work.error().toStdString();
    const Page& page = work.value().pages[0];
    EXPECT_EQ(page.imagePath, QStringLiteral("/abs/p.jpg"));
    // The spare text is kept as encoded bytes, not as a QString.
    EXPECT_EQ(page.spareText, QByteArray("\x97\x5C\x94\xF5"));
    EXPECT_EQ(page.directions[0].pointCount, -40);
    EXPECT_EQ(page.directions[0].moveTime, 700);
    EXPECT_EQ(page.directions[0].stopTime, -1);
    // An empty points array is kept as present but empty, which is distinct from points being
    // absent.
    ASSERT_TRUE(page.directions[1].points.has_value());
    EXPECT_TRUE(page.directions[1].points->empty());
}

// Whole values in any spelling are accepted: 1e3 gives 1000, -0 gives 0, 2.0 gives 2 and 70E-1
// gives 7.
TEST(WorkJson, WholeNumbersCountInAnySpelling) {
    const auto read = readWorkJson(
        R"({"pages": [{"directions": [{"value": 1e3, "kind": -0, "moveTime": 2.0, "stopTime": 70E-1}]}]})",
        "/base");
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    const Direction& d = read.value().pages.at(0).directions.at(0);
    EXPECT_EQ(d.value, 1000);
    EXPECT_EQ(d.kind, 0);
    EXPECT_EQ(d.moveTime, 2);
    EXPECT_EQ(d.stopTime, 7);
}

TEST(WorkJson, WrittenJsonReadsBackTheSame) {
    auto work = readWorkJson(kExample, "/base");
    ASSERT_TRUE(work.ok());
    WorkData data = work.value();
    data.pages[0].directions[1].moveTime = 5;
    data.pages[0].directions[1].pointCount = 4;
    data.pages[0].spareText = "abc";
    data.postingInfo.comment = QStringLiteral("line \"quoted\"\n２行目");
    // A different base folder reads back the same data because the image path is already absolute
    // after the first read.
    const auto back = readWorkJson(writeWorkJson(data), "/elsewhere");
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    EXPECT_EQ(back.value(), data);
}

TEST(WorkJson, MistakesAreReportedWithTheirPlace) {
    struct Case {
        const char* json;
        const char* place;
    };
    // Each expected fragment must appear in the message. It is the field path with its indexes,
    // the duplicated or unknown key, or a byte offset for malformed JSON. A lone surrogate escape
    // fails as JSON, while an emoji in spare text fails on the field itself.
    const Case cases[] = {
        {"not json", "not JSON"},
        {R"({"pages": [] )", "not JSON (at byte 13: "},
        {R"({"pages": [{"directions": [{"value": 123456789012345678901234567890}]}]})",
         "pages[0].directions[0].value: not an integer"},
        {R"({"pages": [{"directions": [{"stopTime": 5, "stopTime": 7}]}]})",
         "pages[0].directions[0]: key \"stopTime\" given twice"},
        {R"({"pages": [], "pages": []})", "work: key \"pages\" given twice"},
        {R"({"pages": [{"imagePath": "\ud800"}]})", "not JSON"},
        {"[]", "not an object"},
        {R"({"postingInfo": {}})", "pages"},
        {R"({"pages": [], "extra": 1})", "extra"},
        {R"({"postingInfo": {"titel": "x"}, "pages": []})", "titel"},
        {R"({"postingInfo": {"proFlag": 256}, "pages": []})", "postingInfo.proFlag"},
        {R"({"pages": [{"directions": [{"kind": 40000}]}]})",
         "pages[0].directions[0].kind: not an integer from -32768 to 32767"},
        {R"({"pages": [{"directions": [{"value": 1.5}]}]})", "pages[0].directions[0].value"},
        {R"({"pages": [{"directions": [{"value": "10"}]}]})", "pages[0].directions[0].value"},
        {R"({"pages": [{"directions": [{"points": [[1]]}]}]})", "pages[0].directions[0].points[0]"},
        {R"({"pages": [{"directions": [{"points": [[1, 2], [3, 4294967296]]}]}]})",
         "pages[0].directions[0].points[1].y"},
        {R"({"pages": [{"imagePath": 5}]})", "pages[0].imagePath"},
        {R"({"pages": [{"spareText": "😀"}]})", "pages[0].spareText"},
        {R"({"pages": [7]})", "pages[0]"},
    };
    for (const Case& c : cases) {
        const auto result = readWorkJson(c.json, "/base");
        ASSERT_FALSE(result.ok()) << c.json;
        EXPECT_TRUE(result.error().contains(QString::fromUtf8(c.place))) << result.error().toStdString();
    }
}

}  // namespace
