// When "Convert As You Change" converts: coalesced, after the last change,
// never faster than the result is painted.
#include "ui/conversion_scheduler.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace morvalen::testing {
namespace {

class ConversionSchedulerTest : public ::testing::Test {
protected:
    int conversions = 0;
    int liveConversions = 0;  // of those, the ones served when idle
    bool resultWillBePainted = true;
    ConversionScheduler scheduler{[this](bool live) {
        ++conversions;
        liveConversions += live ? 1 : 0;
        return resultWillBePainted;
    }};
};

TEST_F(ConversionSchedulerTest, ABurstOfRequestsConvertsOnceWhenTheEventLoopRuns) {
    for (int i = 0; i < 5; ++i) scheduler.Request();
    EXPECT_EQ(conversions, 0);
    EXPECT_TRUE(scheduler.Pending());
    QCoreApplication::processEvents();
    EXPECT_EQ(conversions, 1);
    EXPECT_EQ(liveConversions, 1);
    EXPECT_FALSE(scheduler.Pending());
    QCoreApplication::processEvents();
    EXPECT_EQ(conversions, 1);
}

// Changes made while a result waits to be painted are converted once, right
// after the paint: at most one conversion per repaint, the last change never lost.
TEST_F(ConversionSchedulerTest, WaitsForThePaintThenConvertsTheLastChange) {
    scheduler.Request();
    QCoreApplication::processEvents();
    ASSERT_EQ(conversions, 1);

    scheduler.Request();
    scheduler.Request();
    QCoreApplication::processEvents();
    EXPECT_EQ(conversions, 1);
    EXPECT_TRUE(scheduler.Pending());

    scheduler.ResultPainted();
    QCoreApplication::processEvents();
    EXPECT_EQ(conversions, 2);

    // A paint with nothing pending converts nothing.
    scheduler.ResultPainted();
    QCoreApplication::processEvents();
    EXPECT_EQ(conversions, 2);
}

// A change the source preview has yet to show is shown first: the request
// waits for its paint, and a change made meanwhile is converted with it.
TEST_F(ConversionSchedulerTest, WaitsForTheSourcePreviewToShowTheChange) {
    scheduler.SourceChanged();
    scheduler.Request();
    QCoreApplication::processEvents();
    EXPECT_EQ(conversions, 0);
    scheduler.Request();
    scheduler.SourcePainted();
    QCoreApplication::processEvents();
    EXPECT_EQ(conversions, 1);
    // A request before the change was announced is held too.
    scheduler.ResultPainted();
    scheduler.Request();
    scheduler.SourceChanged();
    QCoreApplication::processEvents();
    EXPECT_EQ(conversions, 1);
    scheduler.SourcePainted();
    QCoreApplication::processEvents();
    EXPECT_EQ(conversions, 2);
    // Convert does not wait.
    scheduler.SourceChanged();
    scheduler.ConvertNow();
    EXPECT_EQ(conversions, 3);
}

TEST_F(ConversionSchedulerTest, AResultThatIsNotGoingToBePaintedIsNotWaitedFor) {
    resultWillBePainted = false;
    for (int i = 1; i <= 3; ++i) {
        scheduler.Request();
        QCoreApplication::processEvents();
        EXPECT_EQ(conversions, i);
    }
}

TEST_F(ConversionSchedulerTest, ConvertNowAndFlushServeThePendingRequestAtOnce) {
    scheduler.Flush();
    EXPECT_EQ(conversions, 0);

    scheduler.Request();
    scheduler.Flush();
    EXPECT_EQ(conversions, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(conversions, 1);

    // Convert clicked with a request pending, even while a paint is awaited.
    scheduler.Request();
    scheduler.ConvertNow();
    EXPECT_EQ(conversions, 2);
    EXPECT_FALSE(scheduler.Pending());
    scheduler.ResultPainted();
    QCoreApplication::processEvents();
    EXPECT_EQ(conversions, 2);
    EXPECT_EQ(liveConversions, 0) << "what a command asks for at once is never a quick conversion";
}

}  // namespace
}  // namespace morvalen::testing
