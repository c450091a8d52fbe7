/*
 * Checks event tracking, step timing, frame-rate figures and A/B test groups by catching what the
 * services hand out. The tracking tests attach a handler that copies events into one shared list,
 * then compare the JSON read from them. The timing tests move the clock and the frame loop by
 * hand, so their figures can be worked out exactly. Each group query builds a new framework, which
 * leaves the stored preferences as the link between one query and the next.
 */
#include "instructions/model/Brick.h"
#include "services/ab-tests/AbTestFramework.h"
#include "services/tracking/MediaEvents.h"
#include "services/tracking/PerformanceMonitor.h"
#include "services/tracking/StepTimeTracker.h"
#include "services/tracking/TrackingEventFactory.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "support/engine/Frames.h"

#include <gmock/gmock.h>

#include "engine/scene/SceneObject.h"
#include "engine/storage/Preferences.h"

namespace QudaPlatform {
namespace {

using namespace Testing;
using testing::ElementsAre;

/// Emptied as each test that reads it starts: the tests before it in the process may have added to it.
std::vector<TrackingEvent> sent;

// Events of several services land in the one list in the order they were sent, so a test must
// empty it before counting.
Ref<TrackingService> Listening(Ref<TrackingService> service) {
    service->TrackingEvent += [](const TrackingEvent& event) { sent.push_back(event); };
    return service;
}

std::string DataOf(const TrackingContext& record) { return record.TrackingData().ToString(); }

TEST(Tracking, SendsAnEventWithTheStoredContextsAndThenItsOwn) {
    sent.clear();
    const auto tracking = Listening(Make<TrackingService>());
    const auto product = std::make_shared<ProductTrackingContext>("900101");
    tracking->SetContext(product);
    // Setting the same object again must not list it twice: the contexts below hold one product.
    tracking->SetContext(product);
    DragState drag{.StartIndex = 5};
    // The drag runs from 5 up to 9, down to 2 and ends at 4. The visits match the furthest reach
    // on each side, 9 - 5 = 4 and 5 - 2 = 3; adding up the moves would give 6 and 7.
    for (const int value : {9, 2, 4}) drag.UpdateDragState(value);
    tracking->TrackEvent(drag.ToSliderDrag(), AbGroupTrackingContext{.Segment = "A"});
    // Changed after sending, yet the contexts below show "B": the product is shared, and its data
    // is read when the JSON is asked for.
    product->Revision = "B";

    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].EventJson(),
              R"({"hasFullIdentifier":true,"identifier":"iglu:com.tavo.orlapglobal/slider-drag/jsonschema/1-0-0",)"
              R"("trackingData":{"from_index":5,"to_index":4,"positive_visits":4,"negative_visits":3}})");
    const JsonValue contexts = JsonValue::Parse(sent[0].ContextsJson());
    EXPECT_THAT(Map(contexts.Items(), [](const JsonValue& context) { return context["trackingData"].ToString(); }),
                ElementsAre(R"({"product_number":"900101","revision":"B"})", R"({"segment":"A"})"));

    // Another object of the same type is added beside the first. Lookup by type keeps giving the
    // earlier one until that is removed.
    tracking->SetContext(std::make_shared<ProductTrackingContext>("900102"));
    EXPECT_EQ(tracking->TryGetContext<ProductTrackingContext>(), product);
    tracking->RemoveContext(product);
    EXPECT_EQ(tracking->TryGetContext<ProductTrackingContext>()->Sku, "900102");
    tracking->RemoveContext<ProductTrackingContext>();
    EXPECT_TRUE(tracking->AllContexts().empty());
}

TEST(Tracking, SendsScreenViewsOnceThereIsAScreenToComeFrom) {
    sent.clear();
    const auto fresh = Listening(Make<TrackingService>());
    // The first two updates send nothing; the third sends one event that names "two" as the screen
    // before it. The service made with a starting screen sends at its first update.
    for (const char* screen : {"one", "two", "three"}) fresh->UpdateScreen(screen);
    Listening(Make<TrackingService>("shop", "host-id"))->UpdateScreen("one");

    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Event.TrackingData()["previousName"], "two");
    EXPECT_EQ(sent[1].Event.TrackingData()["previousId"], "host-id");
    EXPECT_EQ(fresh->TryGetContext<ScreenContext>()->Name, "three");
}

TEST(Tracking, WritesDataMapsByTheirRules) {
    // An empty text is written as it is, but an empty list becomes null. Fields left unset, as in
    // the two events after this, are left out.
    EXPECT_EQ(DataOf(ButtonClick{.Label = "", .Classes = std::vector<std::string>{}}),
              R"({"label":"","classes":null})");
    EXPECT_EQ(DataOf(PlayEvent{}), "{}");
    EXPECT_EQ(DataOf(QualityChangeEvent{.Automatic = true}), R"({"automatic":true})");
    EXPECT_EQ(TrackingContext(TutorialResultContext{}).TrackingData()["result"], "Skip");

    int index = 0;
    // Update runs at each reading of the data, so the first reading has index 1 and no build
    // state, and the second has index 2 with it.
    const TrackingContext step = StepTrackingContext{.Update = [&](StepTrackingContext& context) {
        context.Index = ++index;
        if (index == 2) context.MultiBuildState = {{{"wheel", 3, 1, 4}}};
    }};
    EXPECT_FALSE(step.TrackingData().Contains("multi_build_state"));
    // Kept in a variable because another reading would run Update again and move the index on.
    const JsonValue second = step.TrackingData();
    EXPECT_EQ(second["index"], 2);
    EXPECT_EQ(second["multi_build_state"].Items().at(0)["total"], 4);
}

TEST(Tracking, ABrickHasAColourOnlyWhenAllItsSurfacesShareIt) {
    using Tavo::MekLib::SurfaceDescription;
    Tavo::MekLib::Arena arena;
    Tavo::MekLib::Brick brick;
    Tavo::MekLib::Part first, second;
    // The list holds pointers, so surfaces given to the parts later are seen through the brick.
    brick.Parts = arena.NewList({&first, &second});
    EXPECT_EQ(BrickTrackingContext::CreateFromBrick(brick).ColorId, -1);
    // The first part still has no surfaces and does not count against the shared colour; with no
    // surfaces at all the answer was -1.
    second.Surfaces = arena.NewList<SurfaceDescription>({{21}, {21}});
    EXPECT_EQ(BrickTrackingContext::CreateFromBrick(brick).ColorId, 21);
    first.Surfaces = arena.NewList<SurfaceDescription>({{23}});
    EXPECT_EQ(BrickTrackingContext::CreateFromBrick(brick).ColorId, -1);
}

TEST(Tracking, CustomEventsFillInWhatIsMissing) {
    using namespace TrackingEventFactory;
    const auto input = TrackInputWithoutResponse("900101", "", "Roof", "7", "", 1, 2);
    // An empty model name is replaced by "N/A", while an empty ui_context stays empty.
    EXPECT_EQ(input.Arguments->ToString(), R"({"product_number":"900101","chosen_model_name":"N/A","path_name":"Roof",)"
                                           R"("step_name":"7","ui_context":"","swipe_count":1,"tap_count":2})");
    EXPECT_TRUE(ShouldAppendSku(input));
    EXPECT_FALSE(ShouldAppendSku(TrackHelpFeatureTimeSpent("ruler", 2)));
    EXPECT_EQ(TrackingConnectionErrorEvent("900101", "").EventIdentifier, "quda-connectionerror-sku");
}

template <class First, class Second>
concept Comparable = requires(const First& first, const Second& second) { first == second; };
// Checked while compiling: events of one type can be compared, and mixing the two types must not
// compile.
static_assert(Comparable<TimeSpentInStep, TimeSpentInStep>);
static_assert(!Comparable<TimeSpentInStep, TimeSpentInStepAutoplay>);

TEST(StepTime, LeavesOutTheTimeInTheBackgroundAndKeepsItsInstallationId) {
    StepTimeTracker timer;
    auto* focus = SceneObject::Create()->AddComponent<ApplicationFocusHandler>();
    focus->OnFocusChanged += [&](bool isFocused) { isFocused ? timer.Resume() : timer.Pause(); };
    timer.Start();
    // 1 s before the pause and 1.5 s after it make 2.5 s; the hour between them must not count.
    Time::Advance(1s);
    FrameLoop::PauseChanged()(true);
    Time::Advance(1h);
    FrameLoop::PauseChanged()(false);
    Time::Advance(1.5s);

    const auto event = TimeSpentInStep::Create("900101", "Car", "Body", "3", timer.ElapsedSeconds());
    EXPECT_EQ(TrackingContext(event).TrackingData()["time_spent"], "2.5");
    RunFrames();
    Preferences::Reload();
    EXPECT_EQ(DeviceInstallationIdProvider::GetId(), event.Guid);
    EXPECT_EQ(TimeSpentInStep::Create("900101", "Car", "Body", "3", 2.5f), event);
}

TEST(PerformanceMonitor, ReportsTheTenthLowestOfTheLatestThousandFrames) {
    // The session's first sample is of the frame before it, which a process's first session does not have.
    FrameLoop::RunFrame(Seconds(0));
    const auto monitor = Make<PerformanceMonitor>();
    monitor->StartSession();
    EXPECT_EQ(monitor->GetAverageFps(), 0);
    // Samples lag by one frame, so these 15 frames give the empty one and then 5 to 18 fps. The
    // tenth lowest of 5, 6, 7 and so on is 14.
    for (int fps = 5; fps < 20; ++fps) FrameLoop::RunFrame(Seconds(1.0 / fps));
    EXPECT_NEAR(monitor->Get1PercentLowFPS(), 14, 0.01);
    monitor->StopSession();
    monitor->StartSession();
    // The samples are the 19 fps frame left from before and 999 frames at 60. One slow frame does
    // not reach the tenth lowest, and the mean is (19 + 999 * 60) / 1000 = 59.959.
    RunFrames(1000);
    EXPECT_NEAR(monitor->Get1PercentLowFPS(), 60, 0.01);
    EXPECT_NEAR(monitor->GetMinFps(), 19, 0.01);
    EXPECT_NEAR(monitor->GetAverageFps(), 59.96, 0.01);
    EXPECT_GT(monitor->GetMaxMemoryUsageMB(), 1);
}

// Replaces chance with a chosen number, whatever range is asked for, so that a test can stand
// right at the border between groups.
struct FixedDraw : RandomWrapper {
    explicit FixedDraw(int draw) : Draw(draw) {}
    int GetRandomInt(int, int) override { return Draw; }
    int Draw;
};

TestType GroupOf(AbTestConfig test, int draw, const std::string& locale = {}) {
    return Make<AbTestFramework>(AbTestFrameworkConfig{{test}}, AbTestTrackingHandler{}, IAbTestSerializationHandler{},
                                 Make<FixedDraw>(draw))
        ->GetTestType(test.Title, locale);
}

TEST(AbTests, AGroupIsDrawnOnceAndOnlyHiddenWhileTheTestDoesNotApply) {
    // With a chance of 50, a draw of 49 falls in A and a draw of 50 in B.
    EXPECT_EQ(GroupOf({"low", true, 50}, 49), TestType::A);
    EXPECT_EQ(GroupOf({"high", true, 50}, 50), TestType::B);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("ABTestShown_high"), 1);
    EXPECT_EQ(GroupOf({"high", false, 100}, 0), TestType::None);
    EXPECT_EQ(GroupOf({"high", true, 100}, 0, "de"), TestType::None);
    // A draw of 0 against a chance of 100 would give A, so B here can come only from the group
    // stored earlier.
    EXPECT_EQ(GroupOf({"high", true, 100, {"de"}}, 0, "de"), TestType::B);
}

TEST(AbTests, AnActionForAnUnknownTestIsReportedWithNoGroupAndNoChance) {
    std::string report;
    const AbTestTrackingHandler handler{
        [&](const std::string& name, const JsonValue& data) { report = name + data.ToString(); }};
    Make<AbTestFramework>(AbTestFrameworkConfig{}, handler)->TriggerActionTrackingEvent("door", "open", "");
    EXPECT_EQ(
        report,
        R"(custom-ab_test{"test_type":"None","title":"door","a_test_chance":"0","picked_option":"open","details":""})");
}

} // namespace
} // namespace QudaPlatform
