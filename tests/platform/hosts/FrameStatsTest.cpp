/*
 * Feeds hand-picked times in seconds to FrameStats and checks the delays it reports in
 * milliseconds. Moves wait for the next present, which turns them into delays in order of arrival
 * and leaves none waiting for the present after it.
 */
#include "platform/hosts/FrameStats.h"

#include <gtest/gtest.h>

namespace {

using ui::FrameStats;

TEST(FrameStatsTest, EveryMoveBeforeAPresentCountsFromItsArrival) {
    FrameStats stats;
    stats.moveArrived(1.000);
    stats.moveArrived(1.004);
    stats.presented(1.010);
    stats.moveArrived(1.020);
    stats.presented(1.0225);
    ASSERT_EQ(stats.moveToPresent().size(), 3u);
    EXPECT_NEAR(stats.moveToPresent()[0], 10, 1e-9);
    EXPECT_NEAR(stats.moveToPresent()[1], 6, 1e-9);
    EXPECT_NEAR(stats.moveToPresent()[2], 2.5, 1e-9);
    EXPECT_EQ(stats.framesPresented(), 2);
}

// If the move were still waiting, the present at 2.000 would record a delay of 1000 ms. The frame
// that showed nothing is not counted as presented either.
TEST(FrameStatsTest, MovesThatChangedNothingOnScreenDoNotCount) {
    FrameStats stats;
    stats.moveArrived(1.000);
    stats.frameShowedNothing();
    stats.presented(2.000);
    EXPECT_TRUE(stats.moveToPresent().empty());
    EXPECT_EQ(stats.summary(), "frames presented: 1");
}

// Arrivals are out of order, so the median needs sorting: 10, 2 and 6 give 6. With an even count
// it is the mean of the middle two: 1, 2, 6 and 10 give (2 + 6) / 2 = 4.
TEST(FrameStatsTest, TheSummaryGivesTheMedianAndTheSlowest) {
    FrameStats odd;
    for (double arrival : {1.000, 1.008, 1.004}) odd.moveArrived(arrival);
    odd.presented(1.010);
    EXPECT_EQ(odd.summary(), "frames presented: 1; finger move to present: median 6.00 ms, slowest 10.00 ms over 3 moves");

    FrameStats even;
    for (double arrival : {1.000, 1.008, 1.004, 1.009}) even.moveArrived(arrival);
    even.presented(1.010);
    EXPECT_EQ(even.summary(), "frames presented: 1; finger move to present: median 4.00 ms, slowest 10.00 ms over 4 moves");
}

}  // namespace
