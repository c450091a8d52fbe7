/*
 * Plays two products in explore mode on a manager that the test drives directly, with the host
 * supplying taps, waits and the picture. Handlers on the manager's events fill three locals, and
 * the waits poll these until four steps have been seen and the exit has ended. The handlers must
 * be attached before the start, or early saves and steps would go uncounted.
 */
#include "support/host/Journey.h"

#include "services/events/PlatformDebugRequests.h"
#include "services/tracking/TrackingContext.h"
#include "single-user/experience/VanillaExperienceAppSettings.h"
#include "single-user/experience/VanillaManager.h"
#include "single-user/progress/SkuProgressSettings.h"

namespace Testing {
namespace {

using namespace QudaPlatform;

/// No launch selects explore mode, so this makes the manager itself, in the loaded library.
struct Explore : Journey, testing::WithParamInterface<std::string> {};

TEST_P(Explore, OnceStartedPlaysByItselfSavesNothingAndEndsWithItsStepView) {
    // Called for its effect alone: the manager made below needs the library that the host loads.
    Host();
    const auto settings = std::make_shared<VanillaExperienceAppSettings>();
    settings->ExperienceOverwrite = ExperienceOverwrite::Explore;
    settings->LoadScenesAdditively = true;
    const auto manager = Make<VanillaManager>(LoadArgs{.SkuId = GetParam(), .FranchiseOverride = "None"}, settings);

    int saves = 0;
    // A set, so a step that is reported twice counts once towards the four.
    std::set<std::string> steps;
    bool hasEnded = false;
    manager->SkuProgressUpdated += [&] { ++saves; };
    manager->TrackEvent += [&](const TrackingEvent& event) {
        if (event.Event.Identifier().find("timespentinstep_autoplay") != std::string::npos)
            steps.insert(event.Event.TrackingData()["step_name"].AsString());
    };
    manager->ExperienceExitEndEvent += [&] {
        hasEnded = true;
        return Task<>();
    };
    manager->StartExperienceAsync().Forget();

    // The test's one tap; the step names awaited next have to come from autoplay.
    Host().Tap("PlayPause");
    Host().WaitUntil([&] { return steps.size() >= 4; }, "four steps");
    Picture("explore-" + GetParam());
    const DebugAnswer subModel = manager->HandleDebugRequest(DebugRequestCurrentSubModel());
    EXPECT_TRUE(DebugRequestResult<Ref<SubModelInfo>>::In(subModel));

    manager->HandleDebugRequest(ExitTimelineDebugRequest());
    Host().WaitUntil([&] { return hasEnded; }, "the exit");
    // Counted after the exit has ended, so a save made on the way out would show too.
    EXPECT_EQ(saves, 1) << "only the store's own, when it loads";
}

INSTANTIATE_TEST_SUITE_P(Products, Explore, testing::Values("900101", "900905"),
                         [](const auto& test) { return test.index == 0 ? "OnePath" : "MergedPaths"; });

} // namespace
} // namespace Testing
