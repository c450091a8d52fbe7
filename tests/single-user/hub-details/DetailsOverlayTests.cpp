/*
 * Drives the details overlay for one path through a services host and checks what a player sees
 * and what gets reported. A path without progress shows bag icons, one with progress shows a
 * slider, and a locked one shows neither. Open sets the path, shows the overlay and lets its
 * animations finish, after which the tests read the scene below Host->Root, the collected events
 * and the tracking data.
 */
#include "single-user/hub-details/IHoYMDetailsViewUIControl.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "ui-kit/button/ConfigurableButton.h"
#include "visualizer/navigation/SliderBagMarkers.h"
#include "visualizer/navigation/SliderControl.h"

namespace QudaPlatform {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Progress that has been started, with no saved step set. It is what makes the overlay show its
// slider in place of the bag icons.
CompoundPathProgressSettings Begun() {
    auto path = std::make_shared<PathProgressSettings>();
    path->started = true;
    path->totalSteps = 10;
    return CompoundPathProgressSettings(path);
}

// Pairs each number with twice its position, keeping the given order: {6, 1, 2} becomes (0, 6),
// (2, 1), (4, 2).
std::vector<std::pair<int, int>> BagsNumbered(std::vector<int> numbers) {
    std::vector<std::pair<int, int>> bags;
    for (const int number : numbers) bags.emplace_back(Count(bags) * 2, number);
    return bags;
}

struct DetailsOverlay : GraphicsTest {
    // The path is set before the overlay is shown, and the second that follows lets the fade end,
    // so that tests start from a settled state.
    Ref<IHoYMDetailsViewUIControl> Open(CreateHoYMDetailsViewUIOptions options, int stepIndex, bool locked = false) {
        const auto overlay = Host->Create<IHoYMDetailsViewUIControl>(std::move(options));
        overlay->ShowPath(stepIndex, locked);
        overlay->Show();
        RunFor(1s);
        return overlay;
    }
    // Searches inactive objects too, as several tests need the slider in order to assert that it
    // is hidden.
    SliderControl& Slider() const { return Require(Host->Root->GetComponentInChildren<SliderControl>(true)); }
    bool Shows(const char* name) const { return FindTappable(name) != nullptr; }
    /// Text and tilt of each bag icon of a path without progress.
    std::vector<std::pair<std::string, int>> BagIcons() const {
        // Hidden icons are left out. Angles are read from 0 to 360, so a tilt of 5 degrees to the
        // other side appears as 355.
        std::vector<std::pair<std::string, int>> icons;
        for (const Transform* icon : Host->Root->FindDescendant("BagIcons")->Children())
            if (icon->GetSceneObject()->ActiveSelf())
                icons.emplace_back(icon->GetComponent<SliderUIBagIcon>()->GetBagText(),
                                   Math::RoundToInt(icon->LocalEulerAngles().z));
        return icons;
    }

    Ref<ServicesHost> Host = Make<ServicesHost>();
};

TEST_F(DetailsOverlay, WithoutProgressShowsTheBagsOneByOneOrAsARange) {
    // Up to four bags get an icon each, while five are joined into runs. The tilt follows the
    // number and not the place: odd ones have 5, even ones 355, so 11 in fourth place leans like
    // 9. A range or a lone bag stands straight.
    const std::pair<std::vector<int>, std::vector<std::pair<std::string, int>>> cases[] = {
        {{6, 1, 2, 3, 4}, {{"1 - 4", 0}, {"6", 355}}},
        {{1, 2, 3}, {{"1", 5}, {"2", 355}, {"3", 5}}},
        {{7, 8, 9, 11}, {{"7", 5}, {"8", 355}, {"9", 5}, {"11", 5}}},
        {{5}, {{"5", 0}}},
    };
    for (const auto& [numbers, icons] : cases) {
        const auto overlay = Open({.StepCount = 11, .StepBagData = BagsNumbered(numbers)}, 0);
        // After its wiggle, each icon is back at its tilt.
        RunFor(1s);
        EXPECT_THAT(BagIcons(), ElementsAreArray(icons)) << testing::PrintToString(numbers);
        EXPECT_FALSE(Slider().GetSceneObject()->ActiveSelf());
        // The old overlay has to be gone before the next case, because BagIcons looks its parent
        // up by name.
        overlay->Dispose();
        RunFrames(1);
    }
    // The input needs no order, and the second 4 forms a run of its own instead of vanishing into
    // 1 to 4.
    EXPECT_THAT(GetContinuousSubSequences({1, 2, 3, 4, 6, 9, 10, 4}),
                ElementsAre(std::pair(1, 4), std::pair(4, 4), std::pair(6, 6), std::pair(9, 10)));
}

TEST_F(DetailsOverlay, ALockedPathHasADisabledButtonThatShowsTheLockAndNeitherSliderNorBags) {
    // Progress and bags are both supplied, so it is the lock that keeps the slider and the icons
    // away.
    Open({.CompoundPathProgressSettings = Begun(), .StepCount = 11, .StepBagData = BagsNumbered({1, 2})}, 4, true);
    const auto* build = Host->Root->FindDescendant("BuildButton")->GetComponent<ConfigurableButton>();
    EXPECT_EQ(build->State(), Types::ButtonState::Disabled);
    EXPECT_EQ(build->GetOptions()->icon, Types::Icon::Lock);
    EXPECT_FALSE(Slider().GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(BagIcons().empty());
}

TEST_F(DetailsOverlay, TheSliderReportsItsStepsAndOffersToCompleteAtItsEnd) {
    // Collecting starts before Open, since showing the path at step 10 already reports one move.
    const auto moves = Host->Collect<HoYMDetailViewUISliderChangedArgument>();
    const auto overlay =
        Open({.CompoundPathProgressSettings = Begun(), .StepCount = 11, .StepBagData = BagsNumbered({1, 2})}, 10);
    ASSERT_EQ(moves->size(), 1u);
    EXPECT_EQ(moves->at(0).SliderValue, 10);
    // Built to the end already: the end is ticked, and the button builds.
    EXPECT_TRUE(Slider().IsCheckmarkAtTheEnd());
    EXPECT_TRUE(Shows("BuildButton"));

    // Eleven steps run from 0 to 10, so 11 is dropped without a report. The move to 4 is the
    // second one, and the move to 10 further down the third.
    Slider().SetProgressValue(11);
    Slider().SetProgressValue(4);
    EXPECT_EQ(moves->back().SliderValue, 4);
    EXPECT_EQ(moves->size(), 2u) << "11 lies beyond the end.";
    Slider().SetProgressValue(10);
    EXPECT_TRUE(Shows("CompleteButton"));
    EXPECT_FALSE(Shows("BuildButton"));

    const auto builds = Host->Collect<HoYMBuildButtonClickedArgument>();
    Tap("CompleteButton");
    EXPECT_EQ(builds->size(), 1u);
    EXPECT_TRUE(Slider().IsCheckmarkAtTheEnd());
    EXPECT_TRUE(Shows("BuildButton"));
    EXPECT_EQ(Host->TrackedData("button_click").back()["label"].AsString(), "HoYMDetailsViewButton: CompleteButton");

    // Showing the path again at the same step says nothing.
    overlay->ShowPath(10, false);
    EXPECT_EQ(moves->size(), 3u);
}

TEST_F(DetailsOverlay, TracksWhereADragStartedAndWhereItWent) {
    Open({.CompoundPathProgressSettings = Begun(), .StepCount = 11}, 0);
    Slider().DragStarted(3);
    // The drag gets as far as 7, four steps beyond its start at 3, and never falls below 3. That
    // gives 4 positive and 0 negative visits; turning back from 7 to 5 adds none.
    for (const int step : {5, 7, 5}) Slider().OnProgressChanged(step);
    Slider().DragEnded();
    const JsonValue drag = Host->TrackedData("slider-drag").at(0);
    EXPECT_EQ(drag["from_index"].AsInt(), 3);
    EXPECT_EQ(drag["to_index"].AsInt(), 5);
    EXPECT_EQ(drag["positive_visits"].AsInt(), 4);
    EXPECT_EQ(drag["negative_visits"].AsInt(), 0);
}

TEST_F(DetailsOverlay, ShowingDuringAHideFadesBackInFromWhereItWas) {
    const auto overlay = Open({.CompoundPathProgressSettings = Begun(), .StepCount = 11}, 0);
    auto* group = Host->Root->GetComponentInChildren<CanvasGroup>();
    overlay->Hide();
    // Long enough for the fade to have begun and too short for it to end, so the alpha lies
    // strictly between 0 and 1.
    RunFor(0.3s);
    const float reached = group->Alpha();
    EXPECT_LT(reached, 1);
    EXPECT_GT(reached, 0);
    bool shown = false;
    overlay->Show([&] { shown = true; });
    RunFrames(1);
    // One frame later the alpha is not below the value it had reached, so the fade in does not
    // start over from 0.
    EXPECT_GE(group->Alpha(), reached);
    RunFor(1s);
    EXPECT_TRUE(shown);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    overlay->HideImmediate();
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
}

} // namespace
} // namespace QudaPlatform
