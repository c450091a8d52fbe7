/*
 * Checks a loop that runs an action once per frame, and a helper that reports the outcome of a
 * task through one of two callbacks.
 */
#include "framework/async/FrameLoopUpdate.h"
#include "framework/async/TaskExtensions.h"
#include "support/engine/Frames.h"

#include <gmock/gmock.h>

namespace QudaPlatform {
namespace {

using namespace Testing;

TEST(FrameLoopUpdate, StoppedAndStartedInOneFrameRunsOneLoop) {
    int turns = 0;
    FrameLoopUpdate update;
    update.StartUpdating([&] { turns += 100; });
    update.StopUpdating();
    update.StartUpdating([&] {
        if (++turns == 3) update.StopUpdating();
    });
    RunFrames(5);
    // A single turn of the first action would add 100, so 3 shows that it did not run and that the
    // second loop could stop itself from inside its action.
    EXPECT_EQ(turns, 3);
}

TEST(ResultWithCallback, CallsTheOneCallbackThatFitsTheOutcome) {
    std::vector<std::string> calls;
    const auto watched = [&](CancellationToken token = {}) {
        const TaskCompletionSource<int> source;
        ResultWithCallback(
            source.GetTask(), [&](int value) { calls.push_back(std::to_string(value)); },
            [&](std::exception_ptr error) { calls.push_back(MessageOf(error)); }, token);
        return source;
    };
    watched().TrySetResult(7);
    watched().TrySetException(std::make_exception_ptr(IOException("full")));
    watched().TrySetCanceled();
    const CancellationTokenSource leaving;
    const auto abandoned = watched(leaving.Token());
    // Cancelling the token before the task finishes silences both callbacks, so 8 is missing from
    // the list. A cancelled task, by contrast, reports an error.
    leaving.Cancel();
    abandoned.TrySetResult(8);
    EXPECT_THAT(calls, testing::ElementsAre("7", "full", "The operation was canceled."));
}

} // namespace
} // namespace QudaPlatform
