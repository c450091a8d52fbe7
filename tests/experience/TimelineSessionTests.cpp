/*
 * Runs a tracked build session against simulated time, taps and pause signals, and checks which
 * exits it reports and what it leaves in storage. The fixture starts the session and gathers the
 * exit type of each reported record, so a test compares the whole list at its end. The idle limit
 * is static and shared by the process, which is why the fixture sets it before the session starts.
 */
#include "experience/TimelineSession.h"

#include "engine/device/Device.h"
#include "engine/storage/Preferences.h"
#include "support/engine/Frames.h"
#include "support/engine/Gestures.h"
#include "timeline/data/TimelineStep.h"

#include <gmock/gmock.h>

namespace QudaPlatform {
namespace {

using namespace Testing;
using testing::ElementsAre;
using Stored = PlayerPrefsTimelineSessionPersistence;

struct BuildSession : testing::Test {
    BuildSession() {
        // A session lowers the process's idle limit for good, so an earlier test's would stay.
        TimelineSession::ForegroundTimeoutInSeconds = 600;
        Session = TimelineSession::Factory::StartTracking("900101", "Car", "VX1", "Body", nullptr);
        Session->OnSKUExit += [this](const TimelineSessionRecord& record) {
            Exits.push_back(record.ExitType);
            Latest = record;
        };
    }

    Ref<TimelineSession> Session;
    std::vector<ExitType> Exits;
    TimelineSessionRecord Latest;
};

TEST_F(BuildSession, EndsAfterEachIdleStretchUntilTheUserLeaves) {
    // Against the limit of 600 seconds, 590 and 20 pass without an exit, while 700 and 601 each
    // give one.
    for (const Seconds idle : {590s, 700s, 20s, 601s}) {
        Time::Advance(idle);
        Tap(Vector2(10, 10));
    }
    Session->ManualExit();
    // This stretch is over the limit too, but after the manual exit it adds no record.
    Time::Advance(700s);
    Tap(Vector2(10, 10));
    EXPECT_THAT(Exits, ElementsAre(ExitType::ForegroundIdle, ExitType::ForegroundIdle, ExitType::ManualExit));
}

TEST_F(BuildSession, IsStoredWhilePausedAndEndsAfterALongAbsence) {
    // The time passes before the pause. At 605 seconds the stored record says ForegroundIdle, yet
    // the one exit reported after resuming is BackgroundIdle; the 30 second round reports none.
    const std::pair<Seconds, ExitType> pauses[] = {{30s, ExitType::AppClosed}, {605s, ExitType::ForegroundIdle}};
    for (const auto& [idle, storedType] : pauses) {
        Time::Advance(idle);
        FrameLoop::PauseChanged()(true);
        Preferences::Reload();
        EXPECT_EQ(Stored::TryLoad().value().ExitType, storedType);
        FrameLoop::PauseChanged()(false);
        EXPECT_FALSE(Stored::TryLoad());
    }
    EXPECT_THAT(Exits, ElementsAre(ExitType::BackgroundIdle));
}

TEST_F(BuildSession, OneThatWasCutShortIsReportedOnce) {
    const Ref<MediaStep> step = Make<MediaStep>("film", nullptr);
    step->IndexInCurrentTimeline() = 4;
    Device::SetBatteryLevel(0.125f);
    Session->SetTotalStepCount(9);
    Session->SetStepInfo(*step);
    FrameLoop::PauseChanged()(true);

    const JsonValue arguments = *TimelineSession::Factory::TryLoadPreviousBuildContextEvent().value().Arguments;
    EXPECT_EQ(arguments["exit_type"], "AppClosed");
    // A level of 0.125 is 12.5 percent, reported as the whole number 12.
    EXPECT_EQ(arguments["battery_level_end"], 12);
    EXPECT_EQ(arguments["start_step_index"], 0);
    EXPECT_EQ(arguments["end_step"], step->Id());
    EXPECT_EQ(arguments["end_step_index"], 4);
    EXPECT_EQ(arguments["step_count"], 9);
    // The first load used up the stored record.
    EXPECT_FALSE(TimelineSession::Factory::TryLoadPreviousBuildContextEvent());
}

TEST_F(BuildSession, TheScreensSleepTimeoutShortensTheIdleLimit) {
    Screen::SetSleepTimeout(120);
    TimelineSession::Factory::Create({});
    EXPECT_EQ(TimelineSession::ForegroundTimeoutInSeconds, 120);
}

} // namespace
} // namespace QudaPlatform
