#include "platform/hosts/FramePacer.h"

#include <gtest/gtest.h>

namespace {

using ui::FramePacer;

constexpr double kInterval = 1.0 / 60;
// Times are differences of seconds: a nanosecond is exact enough.
constexpr double kNanosecond = 1e-9;

TEST(FramePacerTest, TheFirstFrameRunsAtOnce) {
    const FramePacer pacer(kInterval, false);
    EXPECT_LT(pacer.nextFrameStart(true), -1e300);
    EXPECT_LT(pacer.nextFrameStart(false), -1e300);
}

// Without vsync the lead is the whole frame, present included, so the next
// present comes one interval after the last.
TEST(FramePacerTest, WithoutVsyncTheNextPresentComesOneIntervalAfterTheLast) {
    FramePacer pacer(kInterval, false);
    pacer.frameRan(1.0);
    pacer.framePresented(1.0, 1.0003, 1.0005);
    EXPECT_NEAR(pacer.lead(), 0.0005, kNanosecond);
    EXPECT_NEAR(pacer.nextFrameStart(true), 1.0005 + kInterval - 0.0005, kNanosecond);
}

// With vsync the present's wait for the refresh is not work: the lead runs to
// the present call and keeps a margin before the refresh.
TEST(FramePacerTest, WithVsyncTheLeadEndsAtThePresentCallAndKeepsAMargin) {
    FramePacer pacer(kInterval, true);
    pacer.frameRan(1.0);
    pacer.framePresented(1.0, 1.0003, 1.012);
    EXPECT_NEAR(pacer.lead(), 0.0003 + FramePacer::kRefreshMargin, kNanosecond);
    EXPECT_NEAR(pacer.nextFrameStart(true), 1.012 + kInterval - 0.0003 - FramePacer::kRefreshMargin, kNanosecond);
}

TEST(FramePacerTest, TheLeadIsTheSlowestOfTheRecentFrames) {
    FramePacer pacer(kInterval, false);
    double time = 1;
    const auto frame = [&](double work) {
        pacer.frameRan(time);
        pacer.framePresented(time, time + work, time + work);
        time += kInterval;
    };
    frame(0.005);
    for (std::size_t i = 1; i < FramePacer::kRecentFrames; ++i) frame(0.001);
    EXPECT_NEAR(pacer.lead(), 0.005, kNanosecond) << "the slow frame is still among the recent ones";
    frame(0.001);
    EXPECT_NEAR(pacer.lead(), 0.001, kNanosecond);
    frame(0.2);
    EXPECT_NEAR(pacer.lead(), kInterval / 2, kNanosecond) << "at most half an interval";
}

// An animation whose frames repaint nothing must not make the loop spin;
// input still runs by the last present.
TEST(FramePacerTest, AFrameWithoutInputWaitsAnIntervalAfterTheLastStart) {
    FramePacer pacer(kInterval, false);
    pacer.frameRan(1.0);
    pacer.framePresented(1.0, 1.001, 1.001);
    pacer.frameRan(2.0);
    EXPECT_NEAR(pacer.nextFrameStart(false), 2.0 + kInterval, kNanosecond);
    EXPECT_NEAR(pacer.nextFrameStart(true), 1.0 + kInterval, kNanosecond);
}

}  // namespace
