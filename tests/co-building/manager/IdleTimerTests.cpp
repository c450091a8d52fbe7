/*
 * Takes the idle timer and the frame-synced timers through minutes of simulated time. The idle
 * timer sends its events to a mediator, here the Owner, which keeps the popup requests, counts the
 * final idles and can disable the timer from within such an event. A first span without
 * interaction leads to the popup, and a second one to the final idle. The tests interrupt, force,
 * disable or dismiss at chosen moments and compare the counts.
 */
#include <gmock/gmock.h>

#include "agents/popups/IPopupManagerControl.h"
#include "co-building/manager/BuilderIdleTimer.h"
#include "support/engine/Frames.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

/// Stands where the session manager stands: it hears the timer's events.
struct Owner final : Object, IMediator {
    void Notify(EventArgument& event) override {
        if (const auto* popup = event.As<PopupEventArgument>()) Popups.push_back(popup->PopupArguments);
        if (event.Is<BuilderIdleFinalTimerElapsed>()) {
            ++FinalIdles;
            // Runs while the timer is still delivering its event, so the timer has to bear being
            // disabled from within its own callback.
            if (DisableAtFinalIdle) Timer->SetEnabled(false);
        }
    }

    std::vector<PopupArguments> Popups;
    int FinalIdles = 0;
    bool DisableAtFinalIdle = false;
    Ref<BuilderIdleTimer> Timer;
};

struct IdleTimers : testing::Test {
    // The timer needs its listener when it is made, so the listener gets the timer only
    // afterwards.
    IdleTimers() { Listener->Timer = Timer; }
    ~IdleTimers() override { Timer->Dispose(); }

    // Declared before the timer, whose initializer uses it: members are initialized in the order
    // of their declaration.
    Ref<Owner> Listener = Make<Owner>();
    // The spans are in milliseconds: 300 seconds to the popup, then 120 to the final idle.
    Ref<BuilderIdleTimer> Timer = Make<BuilderIdleTimer>(Handle<IMediator>(Listener), 300000.0f, 120000.0f);
};

TEST_F(IdleTimers, AskForThePopupAfterFiveMinutesAndReportTheFinalIdleOnEveryFrameAfterTwoMore) {
    // 897 seconds pass in all without a popup, because each interruption comes one second before
    // the span ends and starts it again.
    for (int minute = 0; minute < 3; ++minute) {
        RunFor(299s);
        Timer->Interrupt();
    }
    EXPECT_TRUE(Listener->Popups.empty());

    RunFor(300s);
    RunFrames(2);
    ASSERT_EQ(Listener->Popups.size(), 1u);
    EXPECT_EQ(Listener->Popups[0].PopupName, "IdleSembraPopup");
    EXPECT_FALSE(Listener->Popups[0].ExitApp);
    EXPECT_EQ(Timer->State(), BuilderIdleTimer::CheckState::IdleKick);

    // An interaction while the popup is up starts the two minutes again, and leaves the popup.
    RunFor(100s);
    Timer->Interrupt();
    // 200 seconds have now passed since the popup, more than the 120 allowed, but only 100 since
    // the interruption. The next 21 make 121.
    RunFor(100s);
    EXPECT_EQ(Listener->FinalIdles, 0);
    RunFor(21s);
    const int heard = Listener->FinalIdles;
    EXPECT_GT(heard, 0);
    RunFrames(10);
    EXPECT_EQ(Listener->FinalIdles, heard + 10);

    // The popup's button puts the timer back to Idle, which ends the reports on every frame.
    Listener->Popups[0].OnPrimaryButtonClicked();
    EXPECT_EQ(Timer->State(), BuilderIdleTimer::CheckState::Idle);
    RunFrames(10);
    EXPECT_EQ(Listener->FinalIdles, heard + 10);
}

TEST_F(IdleTimers, StopAtTheFirstFinalIdleWhenTheOwnerDisablesThem) {
    Listener->DisableAtFinalIdle = true;
    // One second more than both spans together, 300 and 120, so that several frames follow the
    // first final idle.
    RunFor(421s);
    EXPECT_EQ(Listener->FinalIdles, 1);
    RunFor(60s);
    EXPECT_EQ(Listener->FinalIdles, 1);
}

TEST_F(IdleTimers, GoOnFromTheirCountsWhenEnabledAgain) {
    RunFor(200s);
    Timer->SetEnabled(false);
    // The disabled time does not count: 200 and 99 seconds make 299, just short of the popup, and
    // two more make 301.
    RunFor(500s);
    EXPECT_TRUE(Listener->Popups.empty());
    Timer->SetEnabled(true);
    RunFor(99s);
    EXPECT_TRUE(Listener->Popups.empty());
    RunFor(2s);
    EXPECT_EQ(Listener->Popups.size(), 1u);
}

TEST_F(IdleTimers, SwallowTheInteractionThatForcedTheIdle) {
    Timer->ForceIdle();
    RunFor(100s);
    // This interruption is swallowed: 100 and 21 seconds add up to 121, so the final idle comes as
    // if nothing had happened.
    Timer->Interrupt();
    RunFor(21s);
    EXPECT_EQ(Listener->Popups.size(), 1u);
    EXPECT_GT(Listener->FinalIdles, 0);

    const int heard = Listener->FinalIdles;
    // The second interruption counts and starts the span again, so the reports stop.
    Timer->Interrupt();
    RunFrames(5);
    EXPECT_EQ(Listener->FinalIdles, heard);
    // With the popup already up, forcing reports the final idle at once, before another frame has
    // run.
    Timer->ForceIdle();
    EXPECT_EQ(Listener->FinalIdles, heard + 1);
}

TEST(SyncedTimers, CountFrameTimeOnceOrOverAndOver) {
    int repeats = 0, once = 0, never = 0;
    const auto repeating = Make<VexelSyncedTimer>(5.0f, [&] { ++repeats; }, true);
    const auto oneShot = Make<VexelSyncedTimer>(5.0f, [&] { ++once; }, false);
    const auto idle = Make<VexelSyncedTimer>(5.0f, [&] { ++never; }, true);
    repeating->Start();
    oneShot->Start();
    RunFor(4.9s);
    EXPECT_EQ(repeats + once, 0);
    // 4.9 and 25.2 seconds make 30.1, which holds six periods of 5 for the repeating timer, while
    // the other stops after its first.
    RunFor(25.2s);
    EXPECT_EQ(repeats, 6);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(oneShot->IsRunning());
    EXPECT_TRUE(oneShot->IsElapsed());
    // This timer was made but never started, so the passing frames do not move it.
    EXPECT_EQ(never, 0);
    for (const auto& timer : {repeating, oneShot, idle}) timer->Dispose();
}

} // namespace
} // namespace QudaPlatform::CoBuilding
