/*
 * Runs the troubleshooter view against a scripted server, a real timeline and a 3D view, and
 * checks what it does to the timeline it shares with the step view. A test fills the timeline with
 * BuiltUpTo, calls Open, or Create for the hidden view, acts through taps, keys or direct calls,
 * and then looks at the cursor, the bricks and the events the host recorded. While the
 * troubleshooter shows, the timeline holds its steps instead of the step view's; closing has to
 * put those back. Many tests therefore note the timeline's state before opening and compare it
 * afterwards.
 */
#include "co-building/connection/IConnectionManager.h"
#include "co-building/protocol/BuildStep.h"
#include "co-building/timeline/TimelineStepExtensions.h"
#include "co-building/timeline/VarnelInstructionsTimeline.h"
#include "co-building/troubleshooter/ITroubleshooterNavigationControl.h"
#include "co-building/troubleshooter/TroubleshooterContentItem.h"
#include "co-building/troubleshooter/TroubleshooterNavigationPresentation.h"
#include "co-building/troubleshooter/TroubleshooterTimelineViewControl.h"
#include "directing/contracts/IElementOverviewControl.h"
#include "engine/device/Device.h"
#include "engine/graphics/Display.h"
#include "engine/input/EventSystem.h"
#include "engine/input/ScreenSearch.h"
#include "samples/products/Catalogue.h"
#include "scene/SceneBrick.h"
#include "support/agents/StepScreenStage.h"
#include "support/co-building/CoBuildingScreens.h"
#include "support/co-building/ScriptedCoBuildingServer.h"
#include "timeline-data/side-data/StoryItemData.h"
#include "timeline/TimelineContext.h"
#include "timeline/cameras/StepCameraProcessor.h"
#include "timeline/data/SubBuildInfo.h"
#include "timeline/data/TimelineData.h"
#include "timeline/data/ViewInfo.h"
#include "timeline/playback/EnrichmentProcessor.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
using Samples::Sku::FUNFAIR;

/// The troubleshooter of one builder in a started session on the funfair's carousel, made as the session manager
/// makes it, over the building phase's one 3D view; the builder has built the carousel's first steps.
struct TroubleshooterView : testing::Test {
    // The order matters: the screens are registered with the host before anything is created from
    // it, and the visualizer gets its bricks before a view uses it. BuildOrder covers the first
    // root sub-build, and the tests name steps by their place in it.
    TroubleshooterView() {
        UseCoBuildingScreens(*Stage.Host, Sounds);
        Device->Connection->SetConnectionMonitor(false);
        Device->JoinStartedSession("party-1", "b-1");
        Timeline = Make<VarnelInstructionsTimeline>(Stage.Sample.Context);
        Visualizer = Stage.Host->Create<IStepVisualizerControl>(CreateStepVisualizerOptions{});
        Visualizer->Setup(Map(Stage.Sample.Data->BricksMap, [](const auto& entry) { return entry.second; }));
        BuildOrder = TimelineDataUtils::GetAllSteps(Stage.Sample.Data->RootSubBuilds.front().Get());
    }

    /// The steps up to that place of the carousel's building order have come from the server.
    void BuiltUpTo(int place) {
        // The place itself is included, so BuiltUpTo(5) adds six steps. A place beyond the
        // building order throws.
        for (int i = 0; i <= place; ++i) {
            auto step = std::make_shared<BuildStep>();
            step->StepId = BuildOrder.at(i)->Id();
            step->MultiBuildIndex = -1;
            Timeline->AddNewBuildStep(step);
        }
        // The cursor goes to the timeline's own last entry and not to the place, because a
        // timeline can hold media steps between the building steps.
        Timeline->SetCursor(Timeline->StepCount() - 1);
    }

    // Leaves the view hidden, as a new one starts out; Open is what shows it. The view works on
    // the Timeline set at this moment, so a test that replaces Timeline has to create a view
    // again.
    void Create() {
        CreateTroubleshooterTimelineViewOptions options;
        Stage.Fill(options);
        options.Timeline = Timeline;
        options.ConnectionManager = Device->Manager;
        options.StepVisualizer = Visualizer;
        options.FranchiseManager = Themes;
        options.AudioManager = Sounds;
        View = Stage.Host->Create<ITroubleshooterTimelineViewControl>(options).As<TroubleshooterTimelineViewControl>();
        Stage.Screen = View;
        RunFrames(2);
    }

    /// What the session manager does on the troubleshooter button.
    void Open() {
        Create();
        bool restored = false;
        View->Restore([&] { restored = true; }, false);
        RunFrames(2);
        ASSERT_TRUE(restored);
        View->ShowSubBuilds(Timeline->GetCurrentStep());
        RunFrames(3);
    }

    // Searches inactive objects as well, so it also finds the strip while the troubleshooter is
    // hidden.
    TroubleshooterNavigationPresentation& Strip() const {
        return *Stage.Host->Root->GetComponentInChildren<TroubleshooterNavigationPresentation>(true);
    }
    ITroubleshooterNavigationControl& Navigation() const { return *Stage.Child<ITroubleshooterNavigationControl>(); }

    /// Every brick of the current step's view is on show, and none that comes later.
    bool ShowsCurrentStep() const {
        // A step that is not a BiStep, such as a film, has no bricks of its own to compare, so the
        // answer is false.
        const auto* step = dynamic_cast<BiStep*>(Timeline->GetCurrentStep());
        if (!step) return false;
        const ViewInfo& view = *step->CurrentView;
        return std::ranges::all_of(Stage.Sample.Data->SceneBricksList, [&](const Handle<SceneBrick>& brick) {
            // A brick passes if it is hidden exactly when the view does not list it as active.
            // Ghostable bricks may be in either state and are let through.
            return Contains(view.GhostableBricks, brick) || brick->IsHidden() != Contains(view.ActiveBricks, brick);
        });
    }

    /// The bricks of the overview that show solid.
    int Solid() const {
        return static_cast<int>(
            std::ranges::count_if(View->OverviewStep()->CurrentView->ActiveBricks,
                                  [](const auto& brick) { return !brick->IsHidden() && !brick->IsGhosted(); }));
    }

    /// The strip lies on screen; its thumbnails stand in one row inside it, one beside another, each with its picture,
    /// and the one of the chosen step is framed; the close button can be tapped.
    void ExpectAWholeStrip(bool tablet, int chosen) const {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
        const auto& strip = *Stage.Host->Root->GetComponentInChildren<TroubleshooterNavigationPresentation>(true);
        const Rect band = ScreenRectOf(strip.ScrollView()->GetSceneObject());
        // The far corner is drawn in by a pixel, so that a strip ending right at the edge of the
        // screen still counts as inside.
        EXPECT_TRUE(screen.Contains(band.Min()) && screen.Contains(band.Max() - Vector2{1, 1}))
            << "the strip is on screen";
        std::vector<Rect> thumbnails;
        int framed = 0;
        for (const auto& item : strip.ScrollView()->Viewport()->ActiveItems()) {
            EXPECT_NE(item->SnapshotImage()->GetTexture(), nullptr) << "thumbnail " << item->ItemIndex;
            const Rect rect = ScreenRectOf(item->GetSceneObject());
            // One pixel of slack, here and below, for positions that do not fall on whole pixels.
            EXPECT_GE(rect.y, band.y - 1) << "thumbnail " << item->ItemIndex << " stands below the strip";
            EXPECT_LE(rect.y + rect.height, band.y + band.height + 1) << "thumbnail " << item->ItemIndex;
            if (item->IsSelected()) {
                ++framed;
                EXPECT_EQ(item->ItemIndex, chosen);
                EXPECT_TRUE(screen.Contains(rect.Center())) << "the chosen step's thumbnail is on screen";
            }
            thumbnails.push_back(rect);
        }
        EXPECT_GE(thumbnails.size(), 3u);
        EXPECT_EQ(framed, 1) << "one thumbnail is framed";
        // The active thumbnails need not come in screen order, as they are reused while scrolling.
        // Sorted by their left edge, comparing neighbours is enough to find an overlap.
        std::ranges::sort(thumbnails, {}, &Rect::x);
        for (size_t i = 1; i < thumbnails.size(); ++i) {
            EXPECT_LE(thumbnails[i - 1].x + thumbnails[i - 1].width, thumbnails[i].x + 1) << "thumbnails overlap";
            EXPECT_NEAR(thumbnails[i].Center().y, thumbnails[0].Center().y, 1) << "thumbnails stand in one row";
        }
        // A missing button makes at(0) throw, which fails the test as well.
        EXPECT_TRUE(IsTappable(Engine::ScreenSearch::FindActive("MediumTonalRightArrowButton").at(0)))
            << "the close button";
    }

    // Members are made in this order and destroyed in reverse. Server comes before Device, which
    // is made with it, and Stage before everything created on its host.
    ScriptedCoBuildingServer Server;
    StepScreenStage Stage{FUNFAIR};
    Ref<SoundRecorder> Sounds = Make<SoundRecorder>();
    Ref<FranchiseManager> Themes = CoBuildingThemes();
    Ref<TestDevice> Device = Make<TestDevice>(Server, "install-a");
    Ref<VarnelInstructionsTimeline> Timeline;
    Ref<IStepVisualizerControl> Visualizer;
    ZemoraSteps BuildOrder;
    Ref<TroubleshooterTimelineViewControl> View;
};

TEST_F(TroubleshooterView, StartsHiddenAndListsTheCurrentSubBuildsStepsUpToTheCurrentOne) {
    BuiltUpTo(5);
    Create();
    EXPECT_FALSE(View->IsActive());
    EXPECT_FALSE(DebugRequestResult<bool>::In(View->HandleDebugRequest(DebugRequestIsTroubleshooterActive{})));

    bool restored = false;
    View->Restore([&] { restored = true; }, true);
    RunFrames(2);
    EXPECT_TRUE(restored);
    // The padding is checked before ShowSubBuilds: making room for the strip belongs to Restore.
    EXPECT_EQ(Stage.Sample.Context->StepCameraProcessor->GetPadding(), View->GetCameraOffsets())
        << "the strip's room at the bottom";
    View->ShowSubBuilds(Timeline->GetCurrentStep());
    RunFrames(3);
    EXPECT_TRUE(DebugRequestResult<bool>::In(View->HandleDebugRequest(DebugRequestIsTroubleshooterActive{})));

    ISubBuildInfo* subBuild = TimelineStepExtensions::GetParentSubBuild(BuildOrder[5]);
    EXPECT_EQ(View->CurrentSubBuildId(), subBuild->Id());
    std::vector<std::string> listed;
    for (const Ref<TimelineStep>& step : Timeline->Timeline()) listed.push_back(TimelineStepExtensions::GetId(*step));
    std::vector<std::string> expected;
    // The expected list is the sub-build's own steps, cut off after the current one. Steps of
    // other sub-builds must not appear, even where the timeline held them before.
    for (const Ref<ZemoraStep>& step : TimelineDataUtils::GetAllSteps(subBuild)) {
        expected.push_back(step->Id());
        if (step->Id() == BuildOrder[5]->Id()) break;
    }
    EXPECT_EQ(listed, expected) << "in building order, the current step last";
    // The list now ends with the current step, so the cursor has to be moved to the last place in
    // it, and the strip has to agree on both the count and the place.
    EXPECT_EQ(Timeline->Cursor(), Timeline->StepCount() - 1);
    EXPECT_EQ(Strip().ScrollView()->StepCount(), Timeline->StepCount());
    EXPECT_EQ(Strip().ScrollView()->GetProgressValue(), Timeline->StepCount() - 1);
    EXPECT_EQ(Stage.Panel().PreferredState(), ElementOverviewState::Hidden);
}

TEST_F(TroubleshooterView, DraggingGhostsTheLaterBricksWithoutMovingTheCursorAndTheReleaseShowsTheStep) {
    BuiltUpTo(8);
    Open();
    const int last = Timeline->StepCount() - 1;
    const int solidAtEnd = Solid();
    EXPECT_GT(solidAtEnd, 0);
    // The first building step after the start of the list. Media steps are passed over because
    // they have no bricks to count. It has to lie before the last step, or dragging there would
    // ghost nothing.
    int target = 1;
    while (!Timeline->Timeline().at(target).As<ZemoraStep>()) ++target;
    ASSERT_LT(target, last);

    const auto drags = Stage.Host->Collect<SliderDragEventArgument>();
    const RectTransform* slider = Strip().ScrollView()->Slider()->SliderContainerRect();
    const auto corners = slider->WorldCorners();
    const auto at = [&](float fraction) {
        return Vector2{corners[0].x + (corners[3].x - corners[0].x) * fraction, (corners[0].y + corners[1].y) / 2};
    };
    // Close to the right end, where the knob stands on the last step, so the press itself chooses
    // no other step.
    Press(at(0.99f));
    // Turns the step back into a place on the slider: for step 1 of a list whose last index is 8,
    // 1 / 8 = 0.125 of the width.
    MoveTo(at(static_cast<float>(target) / static_cast<float>(last)), 20);
    RunFrames(2);
    // What shows solid must be as many bricks as the view itself counts for that step, so this
    // fails if the ghosting lags behind the drag.
    EXPECT_EQ(Solid(), static_cast<int>(View->GetBricksToHighlightInDetailsView(target).size()));
    EXPECT_LT(Solid(), solidAtEnd) << "the later steps' bricks are ghosted";
    EXPECT_EQ(Timeline->Cursor(), last) << "dragging never moves the cursor";
    EXPECT_TRUE(drags->empty()) << "the platform's own slider handling does not hear of it";

    Release();
    RunFor(0.5s);
    // The cursor moves on the release, and just then does the 3D view change to the step's own
    // view.
    EXPECT_EQ(Timeline->Cursor(), target);
    EXPECT_TRUE(ShowsCurrentStep());
}

TEST_F(TroubleshooterView, ATapOnAThumbnailShowsItsStep) {
    BuiltUpTo(8);
    Open();
    TroubleshooterContentItem* target = nullptr;
    // Two places before the last step, where the strip stands, so its thumbnail is near the middle
    // and exists. One further off might have none.
    for (const auto& item : Strip().ScrollView()->Viewport()->ActiveItems())
        if (item->ItemIndex == Timeline->StepCount() - 3) target = item.Get();
    ASSERT_TRUE(target);
    Tap(target);
    // The strip reports the selection when its snap of 0.3 s ends, and the cursor moves after
    // that. Checking sooner would find the old step.
    RunFor(0.5s);
    EXPECT_EQ(Timeline->Cursor(), Timeline->StepCount() - 3);
    EXPECT_TRUE(ShowsCurrentStep());
}

TEST_F(TroubleshooterView, ATapOnTheSliderShowsTheStepUnderTheFinger) {
    BuiltUpTo(8);
    Open();
    int target = 1;
    while (!Timeline->Timeline().at(target).As<ZemoraStep>()) ++target;
    ASSERT_LT(target, Timeline->StepCount() - 1);
    const RectTransform* slider = Strip().ScrollView()->Slider()->SliderContainerRect();
    const auto corners = slider->WorldCorners();
    // The share of the slider's width that belongs to the step, counted from 0 for the first to 1
    // for the last.
    const float fraction = static_cast<float>(target) / static_cast<float>(Timeline->StepCount() - 1);
    Tap(Vector2{corners[0].x + (corners[3].x - corners[0].x) * fraction, (corners[0].y + corners[1].y) / 2});
    // Leaves room for the snap that follows a tap on the slider, and for the 3D view after it.
    RunFor(0.6s);
    EXPECT_EQ(Timeline->Cursor(), target);
    EXPECT_TRUE(ShowsCurrentStep());
}

TEST_F(TroubleshooterView, TheRadialBackdropGivesWayToTheThemesWhenItCloses) {
    BuiltUpTo(5);
    Create();
    View->Restore({}, false);
    RunFrames(3);
    // A spot near the left edge at half height, where backdrop is to be expected and not the
    // model. It is taken between Restore and ShowSubBuilds, since the second of these brings the
    // gradient.
    const Color32 before = PixelAtFraction(Display::Capture(), 0.02f, 0.5f);
    View->ShowSubBuilds(Timeline->GetCurrentStep());
    RunFrames(3);
    const Color32 during = PixelAtFraction(Display::Capture(), 0.02f, 0.5f);
    Tap("MediumTonalRightArrowButton");
    RunFrames(3);
    const Color32 after = PixelAtFraction(Display::Capture(), 0.02f, 0.5f);
    // More than 6 of difference is asked for here, so that slight noise in the picture does not
    // pass for a new backdrop.
    EXPECT_FALSE(AreClose(before, during, 6)) << "the radial gradient replaces the theme's backdrop";
    EXPECT_TRUE(AreClose(before, after)) << "and the theme's comes back";
}

TEST_F(TroubleshooterView, OnceTheSessionIsCompleteItListsEveryStepAndMarksTheLastUntilItCloses) {
    BuiltUpTo(5);
    const std::string me = ServerFrames::Builder("b-1", Device->InstallId, 0);
    // The server sends the session again, now in the state Completed and with this builder in it.
    // That is what makes the manager count it as complete.
    Server.Send(Server.Last(),
                ServerFrames::Message("builderjoinedsession", R"({"Session":)" +
                                                                  ServerFrames::Session("party-1", "Completed", {me}) +
                                                                  R"(,"Builder":)" + me + "}"));
    // The message arrives in its own time. Opening before it has been handled would list a single
    // sub-build.
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->IsComplete(); }));
    Open();
    std::vector<std::string> model, listed;
    for (const Ref<ZemoraStep>& step : Stage.Sample.Data->GetAllSteps()) model.push_back(step->Id());
    // The timeline also holds the story's media, so just its building steps are compared with the
    // model's.
    for (const Ref<TimelineStep>& step : Timeline->Timeline())
        if (step.As<ZemoraStep>()) listed.push_back(TimelineStepExtensions::GetId(*step));
    EXPECT_EQ(listed, model) << "every step of the model, with its story's media between them";
    // The mark sits on the step object, which lives on after the troubleshooter. It has to be
    // taken off on closing, or the step would still count as last elsewhere.
    EXPECT_TRUE(Timeline->GetLastStep()->IsLastInCurrentTimeline());
    Tap("MediumTonalRightArrowButton");
    RunFrames(2);
    EXPECT_FALSE(Timeline->GetLastStep()->IsLastInCurrentTimeline());

    // A step without a sub-build needs none here: the whole model is looked at.
    Stage.Host->EventNames.clear();
    View->Restore({}, false);
    RunFrames(2);
    View->ShowSubBuilds(Make<MediaStep>("Film", std::make_shared<VideoMediaData>()));
    RunFrames(2);
    EXPECT_TRUE(View->CurrentSubBuildId().empty());
    EXPECT_EQ(std::ranges::count(Stage.Host->EventNames, "CloseTroubleshooterEvent"), 0);
    EXPECT_TRUE(Timeline->GetLastStep()->IsLastInCurrentTimeline());
}

TEST_F(TroubleshooterView, TheCloseButtonEndsItFirstAndThenReportsTheTimeSpentAndRestoresTheStepView) {
    BuiltUpTo(5);
    Open();
    // Some time has to pass before the close, or the time spent could come out as 0.
    RunFor(1.5s);
    // Drops what opening raised, so that the order below is that of the closing alone.
    Stage.Host->EventNames.clear();
    const auto exits = Stage.Host->Collect<ExitTroubleshooterNavigationEventArgument>();
    Tap("MediumTonalRightArrowButton");
    RunFrames(2);
    const std::vector<std::string> order(Stage.Host->EventNames.begin(), Stage.Host->EventNames.end());
    const auto close = std::ranges::find(order, "CloseTroubleshooterEvent");
    const auto exit = std::ranges::find(order, "ExitTroubleshooterNavigationEventArgument");
    ASSERT_NE(close, order.end());
    ASSERT_NE(exit, order.end());
    // Both iterators point into the same list, so the smaller one is the event raised first.
    EXPECT_LT(close, exit);
    ASSERT_EQ(exits->size(), 1u);
    EXPECT_GT((*exits)[0].TimeSpent, 0);
    EXPECT_TRUE(View->CurrentSubBuildId().empty());
    EXPECT_EQ(Stage.Panel().PreferredState(), ElementOverviewState::Open);

    // The session's own padding and the inactive state are checked after this call, which is what
    // takes the view off the screen.
    View->HideImmediate();
    EXPECT_EQ(Stage.Sample.Context->StepCameraProcessor->GetPadding(), View->GetSessionCameraOffsets());
    EXPECT_FALSE(View->IsActive());
}

// The step view comes back on its own steps and where it was, whichever step the strip showed last, with the step that
// the server gave last at the end: one that came while the step view still showed the one before, as when the
// troubleshooter opens over the step change, and one that came while the troubleshooter showed.
TEST_F(TroubleshooterView, ClosingItLeavesTheStepViewsTimelineWithTheStepThatTheServerGaveLast) {
    // Changes the manager's newest step and leaves the timeline alone. For index 6 the step is
    // then known from the server but missing from the step view, so closing has to add it.
    const auto given = [&](int index) {
        auto step = std::make_shared<BuildStep>();
        step->StepId = BuildOrder[index]->Id();
        step->MultiBuildIndex = -1;
        Device->Manager->CurrentBuildStep = step;
    };
    for (const bool behind : {true, false}) {
        for (const bool meanwhile : {false, true}) {
            SCOPED_TRACE(std::string(behind ? "the step view had not reached the newest step" : "it was on it") +
                         (meanwhile ? ", and another came" : ""));
            // A fresh timeline for each of the four rounds, as the last one may have gained a
            // step.
            Timeline = Make<VarnelInstructionsTimeline>(Stage.Sample.Context);
            BuiltUpTo(5);
            given(5);
            if (behind) Timeline->SetCursor(Timeline->StepCount() - 2);
            // Cursor and steps are copied before Open, because opening puts the sub-build's steps
            // in their place.
            const int cursor = Timeline->Cursor();
            const TimelineSteps steps = Timeline->Timeline();
            Open();
            // Moves the strip off the step it opened on, so that a close which kept the strip's
            // place would be noticed.
            View->InstantBackPressed();
            RunFrames(2);
            if (meanwhile) given(6);

            Tap("MediumTonalRightArrowButton");
            RunFrames(2);
            ASSERT_EQ(std::ranges::count(Stage.Host->EventNames, "CloseTroubleshooterEvent"), 1);
            ASSERT_NE(Timeline->GetLastStep(), nullptr);
            EXPECT_EQ(TimelineStepExtensions::GetId(*Timeline->GetLastStep()), BuildOrder[meanwhile ? 6 : 5]->Id());
            // The comparison below reads as many steps from the timeline as were there before, so
            // it must not be shorter.
            ASSERT_GE(Timeline->StepCount(), static_cast<int>(steps.size()));
            // Step 5 is already in the timeline and must not be added a second time. Step 6, where
            // it came, makes it longer.
            EXPECT_EQ(Timeline->StepCount() > static_cast<int>(steps.size()), meanwhile)
                << "once, and only where it was missing";
            EXPECT_TRUE(std::equal(steps.begin(), steps.end(), Timeline->Timeline().begin())) << "not its own steps";
            EXPECT_EQ(Timeline->Cursor(), cursor) << "the step view comes back where the builder was";
            // The index is kept on the step, and the strip's shorter list numbers the same steps
            // from 0. After closing, each must again match its place in the full list.
            for (int index = 0; index < Timeline->StepCount(); ++index)
                EXPECT_EQ(Timeline->Timeline()[index]->IndexInCurrentTimeline(), index);
            // The next round creates another view on the same host, and its strip and close button
            // have to be the ones that are found.
            View->Dispose();
            Stage.Host->EventNames.clear();
        }
    }
}

// What the server gives while the troubleshooter shows, a step as the step view takes it or a rebuild from its history
// after a reconnect, is in the step view's timeline once the troubleshooter has ended, by its close button or as
// another screen takes the 3D view, with the closing step of the sub-build that it ends; the strip meanwhile shows
// what it showed.
TEST_F(TroubleshooterView, WhatTheServerGivesWhileItShowsStaysInTheStepViewsTimeline) {
    // The first step, from place 3 on, after which the timeline adds a closing step of its own.
    // Starting at 3 leaves some steps to build before it.
    const auto closes = std::find_if(BuildOrder.begin() + 3, BuildOrder.end(), [](const Ref<ZemoraStep>& step) {
        return EnrichmentProcessor::ShouldGenerateFakeLastStep(step);
    });
    // The rebuilds go one step beyond the one that ends the sub-build, so there has to be a step
    // after it.
    ASSERT_LT(closes + 1, BuildOrder.end());
    const int ends = static_cast<int>(closes - BuildOrder.begin());
    struct Road {
        const char* Name;
        bool Rebuild;
        bool Closed;
    };
    for (const Road& road : {Road{"a step", false, true}, Road{"a rebuild", true, true},
                             Road{"a rebuild, and the hub takes the 3D view", true, false}}) {
        SCOPED_TRACE(road.Name);
        Timeline = Make<VarnelInstructionsTimeline>(Stage.Sample.Context);
        // Stops one short, so that the step ending the sub-build arrives while the troubleshooter
        // shows.
        BuiltUpTo(ends - 1);
        const int cursor = Timeline->Cursor();
        Open();
        const TimelineSteps shown = Timeline->Timeline();
        // A single step brings just the one that ends the sub-build. A rebuild brings the one
        // after it too: if the ending step is at 7, the history runs from 0 to 8.
        const int last = road.Rebuild ? ends + 1 : ends;
        auto given = std::make_shared<BuildStep>();
        given->StepId = BuildOrder[last]->Id();
        given->MultiBuildIndex = -1;
        Device->Manager->CurrentBuildStep = given;
        if (road.Rebuild) {
            std::vector<HistoricalBuildStep> history;
            // Each step is put in front of the others, so the history has the newest first.
            for (int index = 0; index <= last; ++index) history.emplace(history.begin(), *BuildOrder[index]);
            Timeline->SetHistory(history);
        } else {
            Timeline->AddNewBuildStep(given);
        }
        RunFrames(2);
        // The new step must not reach the strip's list, though both are reached through the same
        // timeline.
        EXPECT_EQ(Timeline->Timeline(), shown) << "the strip's steps";

        if (road.Closed) {
            Tap("MediumTonalRightArrowButton");
        } else {
            // The other way out: the view leaves the screen without its close button, and the step
            // view's steps have to come back all the same.
            View->TransitionOut({}, true);
            View->HideImmediate();
        }
        RunFrames(2);
        std::vector<std::string> built, expected;
        int closing = 0;
        for (const Ref<TimelineStep>& step : Timeline->Timeline()) {
            // Splits the timeline into the steps of the model and the closing steps it adds
            // itself. A building step counts for the order, a CustomBiStep for the closing.
            if (step.As<ZemoraStep>()) built.push_back(TimelineStepExtensions::GetId(*step));
            if (step.As<CustomBiStep>()) ++closing;
        }
        for (int index = 0; index <= last; ++index) expected.push_back(BuildOrder[index]->Id());
        EXPECT_EQ(built, expected);
        EXPECT_EQ(closing, 1) << "the sub-build that ends is closed";
        // A rebuild puts the cursor on the newest step. A single step that arrives leaves it where
        // the builder was.
        EXPECT_EQ(Timeline->Cursor(), road.Rebuild ? Timeline->StepCount() - 1 : cursor);
        for (int index = 0; index < Timeline->StepCount(); ++index)
            EXPECT_EQ(Timeline->Timeline()[index]->IndexInCurrentTimeline(), index);
        View->Dispose();
        Stage.Host->EventNames.clear();
    }
}

TEST_F(TroubleshooterView, TheInstantStepsMoveAtOnceAndAreTrackedAsTheTroubleshooters) {
    BuiltUpTo(8);
    Open();
    const int last = Timeline->StepCount() - 1;
    View->InstantBackPressed();
    // Two frames are enough, where a tap on a thumbnail needs its snap first.
    RunFrames(2);
    EXPECT_EQ(Timeline->Cursor(), last - 1);
    View->InstantNextPressed();
    RunFrames(2);
    EXPECT_EQ(Timeline->Cursor(), last);
    EXPECT_TRUE(ShowsCurrentStep()) << "without a transition to wait for";
    std::vector<std::string> labels;
    // The labels come in the order of the presses, and there must be no others: opening the view
    // tracks no button click.
    for (const JsonValue& click : Stage.Host->TrackedData("button_click")) labels.push_back(click["label"].AsString());
    EXPECT_EQ(labels, (std::vector<std::string>{"vn-troubleshooter-back-event", "vn-troubleshooter-next-event"}));
}

// The strip has no arrows: the step's keys take its instant steps, and the back key presses its close button.
TEST_F(TroubleshooterView, TheStepKeysTakeItsInstantStepsAndTheBackKeyClosesIt) {
    BuiltUpTo(8);
    Open();
    RunFor(1.5s);
    const int last = Timeline->StepCount() - 1;
    PressKey(KeyCode::LeftArrow);
    RunFor(1s);
    EXPECT_EQ(Timeline->Cursor(), last - 1);
    PressKey(KeyCode::RightArrow);
    RunFor(1s);
    EXPECT_EQ(Timeline->Cursor(), last);
    // The step keys may have raised events too; just those of the back key count below.
    Stage.Host->EventNames.clear();
    PressKey(KeyCode::Escape);
    EXPECT_EQ(std::ranges::count(Stage.Host->EventNames, "CloseTroubleshooterEvent"), 1);
}

TEST_F(TroubleshooterView, NextOnTheLastStepEndsItWithoutReportingTimeSpent) {
    BuiltUpTo(4);
    Open();
    Stage.Host->EventNames.clear();
    // The cursor stands on the last step, so there is nothing to go on to, and the press ends the
    // troubleshooter. The exit event, which carries the time spent, belongs to the close button.
    View->InstantNextPressed();
    RunFrames(2);
    EXPECT_EQ(std::ranges::count(Stage.Host->EventNames, "CloseTroubleshooterEvent"), 1);
    EXPECT_EQ(std::ranges::count(Stage.Host->EventNames, "ExitTroubleshooterNavigationEventArgument"), 0);
}

TEST_F(TroubleshooterView, AStepWithoutASubBuildLeavesTheTimelineAloneAndClosesOutsideACompleteSession) {
    BuiltUpTo(3);
    Create();
    const int before = Timeline->StepCount();
    Stage.Host->EventNames.clear();
    auto film = Make<MediaStep>("Film", std::make_shared<VideoMediaData>());
    View->Restore({}, false);
    RunFrames(2);
    // There is no sub-build to list and the session still runs, so the view asks to be closed. In
    // a complete session the same film keeps it open, since the whole model is listed there.
    View->ShowSubBuilds(film);
    RunFrames(2);
    EXPECT_EQ(Timeline->StepCount(), before);
    EXPECT_EQ(std::ranges::count(Stage.Host->EventNames, "CloseTroubleshooterEvent"), 1);
    EXPECT_TRUE(View->CurrentSubBuildId().empty());
}

TEST_F(TroubleshooterView, LooksRightOnPhoneAndTablet) {
    for (const bool tablet : {false, true}) {
        // The device is set before the view is created, so that the strip is laid out for its
        // screen from the start.
        Device::Describe(tablet ? Device::SimulatedTablet() : Device::SimulatedPhone());
        BuiltUpTo(8);
        Open();
        // The thumbnails' pictures are made over several frames. A photograph taken too soon would
        // show placeholders.
        ASSERT_TRUE(RunUntil(
            [&] {
                for (const auto& item : Strip().ScrollView()->Viewport()->ActiveItems())
                    if (!item->SnapshotImage()->GetTexture()) return false;
                return true;
            },
            10s));
        // Raises the strip's own events by hand, in the order a drag gives them: start, progress,
        // end. That holds the view in the middle of a drag for the first photograph, with no
        // finger on the screen.
        Strip().ScrollView()->SelectionStarted(Timeline->StepCount() - 1);
        Strip().ScrollView()->OnProgressChanged(3);
        RunFrames(3);
        StepScreenStage::Photograph("troubleshooter-scrubbing");
        Strip().ScrollView()->SelectionEndedWithValue(3);
        // Lets the 3D view and the strip settle on step 3 before the second photograph and the
        // check of the strip.
        RunFor(0.5s);
        StepScreenStage::Photograph("troubleshooter-step");
        ExpectAWholeStrip(tablet, 3);
        // Closing gives the steps their own data back, for the next round.
        Tap("MediumTonalRightArrowButton");
        RunFrames(2);
        View->Dispose();
        RunFrames(2);
        // BuiltUpTo adds to whatever the timeline holds, so the next device starts with an empty
        // one.
        Timeline = Make<VarnelInstructionsTimeline>(Stage.Sample.Context);
    }
}

} // namespace
} // namespace QudaPlatform::CoBuilding
