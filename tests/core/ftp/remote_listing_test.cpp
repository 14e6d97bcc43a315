#include "core/ftp/remote_listing.h"

#include <gtest/gtest.h>

#include "core/formats/cp932.h"

namespace {

using Kind = RemoteEntry::Kind;

const NameDecoder utf8 = [](const QByteArray& b) { return QString::fromUtf8(b); };

TEST(RemoteListing, MachineListingsTellKindSizeAndExactTime) {
    const QByteArray mlsd =
        "type=cdir;perm=el;modify=20240611044516; .\r\n"
        "type=pdir;perm=el;modify=20240611044516; ..\r\n"
        "type=file;size=1234;modify=20240611044516;perm=r; 第1話 表紙.jpg\r\n"
        "Type=DIR;Modify=20240101000000; images\r\n"
        "type=OS.unix=symlink;size=9; link\r\n"
        "type=file;size=7;modify=20240611044516.123; frac.txt\r\n"
        "size=3; untyped\r\n"
        "type=file;size=1; a/b\r\n"
        "no facts here\r\n";
    const RemoteListing entries = parseMachineListing(mlsd, utf8);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, "第1話 表紙.jpg");
    EXPECT_EQ(entries[0].kind, Kind::File);
    EXPECT_EQ(entries[0].size, 1234);
    EXPECT_EQ(entries[0].modified, QDateTime(QDate(2024, 6, 11), QTime(4, 45, 16), Qt::UTC));
    EXPECT_EQ(entries[1].name, "images");
    EXPECT_EQ(entries[1].kind, Kind::Folder);
    EXPECT_EQ(entries[2].kind, Kind::Link);
    EXPECT_FALSE(entries[2].modified.isValid());
    EXPECT_EQ(entries[3].modified, QDateTime(QDate(2024, 6, 11), QTime(4, 45, 16), Qt::UTC));
}

TEST(RemoteListing, LongListingsTellKindAndSizeOnly) {
    const QByteArray list =
        "total 12\r\n"
        "-rw-r--r--   1 owner    group        1234 Jun 11 04:45 my file.jpg\r\n"
        "drwxr-xr-x   2 owner    group        4096 Jan  1  2023 images\r\n"
        "lrwxrwxrwx   1 owner    group           7 Jun 11 04:45 latest -> 0611044516\r\n"
        "-rw-r--r--   1 1000           5 Jun 11 04:45 no-group.txt\r\n"
        "drwxr-xr-x   2 owner    group        4096 Jun 11 04:45 .\r\n"
        "-rw-r--r--+  1 owner    group           3 Jun 11 04:45  leading blank\r\n"
        "garbage line\r\n";
    const RemoteListing entries = parseLongListing(list, utf8);
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].name, "my file.jpg");
    EXPECT_EQ(entries[0].kind, Kind::File);
    EXPECT_EQ(entries[0].size, 1234);
    EXPECT_FALSE(entries[0].modified.isValid()) << "an ls time is no exact time";
    EXPECT_EQ(entries[1].name, "images");
    EXPECT_EQ(entries[1].kind, Kind::Folder);
    EXPECT_EQ(entries[2].name, "latest");
    EXPECT_EQ(entries[2].kind, Kind::Link);
    EXPECT_EQ(entries[3].name, "no-group.txt");
    EXPECT_EQ(entries[3].size, 5);
    EXPECT_EQ(entries[4].name, " leading blank");
}

TEST(RemoteListing, NamesAreDecodedInTheConnectionsEncoding) {
    const QByteArray name = *cp932::encode(QStringLiteral("漫画"));
    const NameDecoder decode = [](const QByteArray& b) { return cp932::decode(b); };
    const RemoteListing machine = parseMachineListing("type=dir; " + name + "\r\n", decode);
    const RemoteListing longer = parseLongListing("drwxr-xr-x 2 o g 0 Jun 11 04:45 " + name + "\n", decode);
    ASSERT_EQ(machine.size(), 1u);
    ASSERT_EQ(longer.size(), 1u);
    EXPECT_EQ(machine[0].name, "漫画");
    EXPECT_EQ(longer[0].name, "漫画");
}

}  // namespace
