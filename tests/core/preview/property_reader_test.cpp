#include "core/preview/property_reader.h"

#include "core/formats/cp932.h"
#include "support/temp_dir.h"

#include <QSaveFile>

#include <gtest/gtest.h>

namespace {

QByteArray lines(const QStringList& list) {
    return *cp932::encode(list.join("\r\n") + "\r\n");
}

// Replaces the file by a new one, as a writer that renames over it does: a
// reader still holding the old file goes on reading the old text.
void replaceFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    ASSERT_TRUE(file.commit());
}

class PropertyReaderTest : public ::testing::Test {
protected:
    TempDir dir;
    PropertyReader reader;
};

TEST_F(PropertyReaderTest, GoesOnFromWhereTheLastMatchEndedAndWrapsOnce) {
    const QString path = dir.write("p.prop", lines({"a=1", "b=2", "a=3"}));
    EXPECT_EQ(reader.readPropertyValue(path, "a", false), "1");
    EXPECT_TRUE(reader.isOpen());
    EXPECT_EQ(reader.readPropertyValue(path, "a", false), "3");
    // Nothing after the last line: the search starts again at the top.
    EXPECT_EQ(reader.readPropertyValue(path, "a", false), "1");
    EXPECT_EQ(reader.readPropertyValue(path, "b", false), "2");
    // A key that precedes the position is found by going round.
    EXPECT_EQ(reader.readPropertyValue(path, "b", false), "2");
    EXPECT_EQ(reader.readPropertyValue(path, "a", false), "3");
    EXPECT_EQ(reader.readPropertyValue(path, "missing", false), "");
    EXPECT_TRUE(reader.isOpen());
}

TEST_F(PropertyReaderTest, RewindStartsAtTheTopOfAFreshlyOpenedFileAndClosesIt) {
    const QString path = dir.write("p.prop", lines({"a=1", "b=2", "a=3"}));
    EXPECT_EQ(reader.readPropertyValue(path, "a", false), "1");
    EXPECT_EQ(reader.readPropertyValue(path, "a", true), "1");
    EXPECT_FALSE(reader.isOpen());
    EXPECT_EQ(reader.readPropertyValue(path, "a", true), "1");

    // Without rewind the reader keeps the file it opened; with it, the
    // file is opened again and its new text is read.
    EXPECT_EQ(reader.readPropertyValue(path, "b", false), "2");
    replaceFile(path, lines({"a=new", "b=new"}));
    EXPECT_EQ(reader.readPropertyValue(path, "a", false), "3");
    EXPECT_EQ(reader.readPropertyValue(path, "b", true), "new");
}

TEST_F(PropertyReaderTest, MatchesTheKeyAsTheStartOfALineThatHoldsAnEqualsSign) {
    const QString path =
        dir.write("p.prop", lines({"lp.phases.0.poly", "lp.phases.0.poly.cord=1,2,3,4", "lp.phases.10.time=7",
                                   "lp.phases.1.time=5", "title=a=b", "name=漫画 ｶﾅ"}));
    EXPECT_EQ(reader.readPropertyValue(path, "lp.phases.0.poly", true), "1,2,3,4");
    EXPECT_EQ(reader.readPropertyValue(path, "lp.phases.1.time", true), "5");
    EXPECT_EQ(reader.readPropertyValue(path, "title", true), "a=b");
    EXPECT_EQ(reader.readPropertyValue(path, "name", true), "漫画 ｶﾅ");
    EXPECT_EQ(reader.readPropertyValue(path, "Title", true), "");
}

TEST_F(PropertyReaderTest, AMissingFileReadsAsEmptyText) {
    const QString path = dir.write("p.prop", lines({"a=1"}));
    EXPECT_EQ(reader.readPropertyValue(dir.file("none.prop"), "a", false), "");
    EXPECT_EQ(reader.readPropertyValue(path, "a", false), "1");
    // Another file closes the one held open.
    const QString other = dir.write("q.prop", lines({"a=2"}));
    EXPECT_EQ(reader.readPropertyValue(other, "a", false), "2");
    ASSERT_TRUE(QFile::remove(other));
    EXPECT_EQ(reader.readPropertyValue(other, "a", true), "");
    EXPECT_FALSE(reader.isOpen());
}

}  // namespace
