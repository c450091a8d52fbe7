/*
 * Checks what the experiment setup does for a product, an age and a group, and what the experience
 * tracking reports. The first test runs a table of cases with FixedGroup answering for the
 * framework, then reads the results from the tracking context, the settings and the badges. The
 * ExperienceTracking tests call the tracking by hand on simulated time and compare the events that
 * come out of the service or the host.
 */
#include "content/product/SkuInfo.h"
#include "engine/async/Time.h"
#include "engine/scene/SceneObject.h"
#include "services/ab-tests/AbTestFramework.h"
#include "services/settings/PlatformAppSettingsController.h"
#include "services/tracking/TrackingContexts.h"
#include "services/tracking/TrackingEventFactory.h"
#include "single-user/experience/VanillaExperiments.h"
#include "single-user/rewards/BadgeMappingManager.h"
#include "single-user/tracking/VanillaExperienceTracking.h"
#include "single-user/vocabulary/ModeEvents.h"
#include "support/framework/AgentHost.h"

namespace Testing {
namespace {

using namespace QudaPlatform;
using testing::ElementsAre;

/// Puts the builder in the same group of every experiment.
struct FixedGroup final : IAbTestFramework {
    explicit FixedGroup(TestType group) : Group(group) {}

    TestType GetTestType(const std::string&, const std::string&) override { return Group; }
    // The braces give an optional without a value, which is not the same as one that holds an
    // empty list.
    std::optional<std::vector<std::string>> GetTestLocales(const std::string&) const override { return {}; }
    void TriggerActionTrackingEvent(const std::string&, const std::string&, const std::string&,
                                    const std::string&) override {}
    // Keeps the details text alone, in call order, so a test can compare the exact list of
    // exposures.
    void TriggerExposureTrackingEvent(const std::string&, const std::string& details, const std::string&) override {
        Exposures.push_back(details);
    }

    TestType Group;
    std::vector<std::string> Exposures;
};

TEST(VanillaExperiments, ApplyOnlyToTheirProductsAndAges) {
    using enum ElementOverviewState;
    // For product 1 the panel override applies from 13 to 17, both included; the rows for 12 and
    // 18 stand just outside. A group of None gives no override even inside that range. Rows that
    // name no badge expect RewardBadgeType::None.
    const struct {
        const char* Product;
        int Age;
        TestType Group;
        std::optional<ElementOverviewState> Panel;
        const char* Segment;
        RewardBadgeType Badge = RewardBadgeType::None;
    } cases[] = {
        {"1", 12, TestType::B, {}, ""},
        {"1", 13, TestType::A, Fullscreen, "A"},
        {"1", 17, TestType::B, Open, "B"},
        {"1", 17, TestType::None, {}, ""},
        {"1", 18, TestType::A, {}, ""},
        {"900311", 6, TestType::None, {}, "None"},
        {"900301", 6, TestType::A, {}, "A", RewardBadgeType::Sidekick},
        {"900301", 6, TestType::B, {}, "B"},
    };
    for (const auto& row : cases) {
        // The trace shows the row's index. The pointer subtraction works because row is a
        // reference into the array; a copy would break it.
        SCOPED_TRACE(&row - cases);
        const auto sku = Make<SkuInfo>(row.Product);
        sku->Suitability = row.Age;
        // Tracking and settings are made anew for each row, so no context or override carries over
        // from the row before.
        const auto tracking = Make<TrackingService>();
        const auto settings = Make<PlatformAppSettingsController>(PersistenceFactory::CreateNoPersistence());
        const auto badges =
            VanillaExperiments::SetupVanillaAbTests(*sku, *Make<FixedGroup>(row.Group), *tracking, *settings);

        const auto group = tracking->TryGetContext<AbGroupTrackingContext>();
        EXPECT_EQ(group ? group->Segment : "", row.Segment);
        EXPECT_EQ(settings->OverrideElementOverviewPreferredState, row.Panel);
        EXPECT_EQ(badges->GetBadgeType("Step #AE"), row.Badge);
    }

    // Both products go through the same call, and the exact list shows that 900311 alone is
    // reported as exposed.
    const auto tests = Make<FixedGroup>(TestType::B);
    for (const char* product : {"1", "900311"})
        VanillaExperiments::HandleAnimatedBuildingABTest(*Make<SkuInfo>(product), *tests);
    EXPECT_THAT(tests->Exposures, ElementsAre("Sku: 900311, animated building disabled"));
}

struct ExperienceTracking : testing::Test {
    ExperienceTracking() { Time::Simulate(); }
    // The destructor's body runs before the members are destroyed, so the tracking is disposed of
    // while the host and the service it was given still exist.
    ~ExperienceTracking() override { Tracking->Dispose(); }

    // Members are initialised in the order of declaration, so Host and Service must stay above
    // Tracking, which is built from both.
    Ref<AgentHost> Host = Make<AgentHost>();
    Ref<TrackingService> Service = Make<TrackingService>();
    Ref<VanillaExperienceTracking> Tracking = Make<VanillaExperienceTracking>(Host, Service, "900101");
};

TEST_F(ExperienceTracking, AStepsTimeLeavesOutTheTimeAwayAndTakesInAnUnnamedStep) {
    std::vector<float> times;
    Service->TrackingEvent += [&](const TrackingEvent& event) {
        times.push_back(std::stof(event.Event.TrackingData()["time_spent"].AsString()));
    };
    const auto& focusChanged = FindComponent<ApplicationFocusHandler>()->OnFocusChanged;

    Tracking->TrackTimeSpentBetweenMissions("sm01", "Car");
    Time::Advance(2s);
    focusChanged(false);
    Time::Advance(60s);
    focusChanged(true);
    // Three steps give two times. The first sends nothing and leaves its second to the next one,
    // so Step 1 reports 2 + 1 + 1 = 4, without the 60 seconds away. Step 2 reports its own 1.
    for (const char* step : {"", "Step 1", "Step 2"}) {
        Time::Advance(1s);
        Tracking->TrackTimeSpentInStep("sm01", "Car", step, {}, false);
    }
    EXPECT_THAT(times, ElementsAre(4, 1));
}

TEST_F(ExperienceTracking, OnlyTheCardsReportWithoutAModel) {
    const auto sent = Host->Collect<TrackingCustomEventArgument>();
    const auto report = [&](EventArgument&& event) { Tracking->TrackScreenEvent(event); };
    // Four reports give three events: the first round sends one from the cards, the second one
    // from the cards and one from the main view.
    for (const char* model : {"", "sm01"}) {
        report(ChooseYourPathTrackingEventArgument(model, 1, ProgressType::InProgress));
        report(HomeOfYourModelTrackingMainViewEventArgument(model, 1, ProgressType::InProgress));
    }
    EXPECT_THAT(Map(*sent, &TrackingCustomEventArgument::EventIdentifier),
                ElementsAre("custom-cyp_vanilla_submodel", "custom-cyp_vanilla_path", "custom-hoym_vanilla_main_view"));
}

} // namespace
} // namespace Testing
