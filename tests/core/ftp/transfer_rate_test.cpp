#include "core/ftp/transfer_rate.h"

#include <gtest/gtest.h>

// The rate waits for a quarter second of samples, then is given at most
// every quarter second, over the last ten seconds only.
TEST(TransferRate, IsGivenOverTheRecentPastAndNotMoreOftenThanItCanBeRead) {
    TransferRate rate;
    EXPECT_EQ(rate.sample(0, 0), std::nullopt);
    EXPECT_EQ(rate.sample(100, 1000), std::nullopt);           // too soon to tell
    EXPECT_EQ(rate.sample(250, 2500), std::optional<qint64>(10000));
    EXPECT_EQ(rate.sample(400, 4000), std::nullopt);           // the figure still stands
    EXPECT_EQ(rate.sample(500, 5000), std::optional<qint64>(10000));
    // A stall: after ten seconds the fast start no longer counts.
    EXPECT_EQ(rate.sample(10400, 5000), std::optional<qint64>(100));
    EXPECT_EQ(rate.sample(20000, 5000), std::optional<qint64>(0));
}
