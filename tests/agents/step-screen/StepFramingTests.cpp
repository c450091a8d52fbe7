/*
 * Walks through the building steps of the sample products and checks that no visible brick is
 * hidden by the step screen's own controls. For each step it waits until the new bricks rest,
 * projects the box of each brick through the step camera and compares the resulting rectangle with
 * the free part of the screen. That free part is worked out anew for each step, because it depends
 * on the panel's state and on whether the step belongs to a multi-build. Each path runs on a phone
 * and on a tablet.
 */
#include "agents/multi-build/MultiBuildPreviewPresentation.h"
#include "agents/parts-panel/ElementOverviewPresentation.h"
#include "engine/device/Device.h"
#include "engine/graphics/Camera.h"
#include "samples/products/Catalogue.h"
#include "scene/BoundsUtils.h"
#include "scene/SceneBrick.h"
#include "support/agents/StepScreenStage.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/SubBuildInfo.h"
#include "timeline/data/ViewInfo.h"
#include "visualizer/navigation/StepNavigationPresentation.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace Testing {
namespace {

// One way through a product. The list below selects a path either by Name, with SubModel left at
// 0, or by SubModel with no name given.
struct Path {
    std::string Product;
    std::string Name;
    int SubModel = 0;
    bool OnTablet = false;
};

// GoogleTest finds this overload through the namespace of Path and uses it to print the parameter
// of a failed test; without it the raw bytes would be printed.
void PrintTo(const Path& path, std::ostream* out) { *out << path.Product << " " << path.Name; }

class StepFraming : public GraphicsTest, public testing::WithParamInterface<Path> {
protected:
    // SetUp runs before the test body, so the device is in place before the stage is built.
    void SetUp() override {
        if (GetParam().OnTablet) Device::Describe(Device::SimulatedTablet());
    }
};

/// The rectangle of a brick on the screen, from every corner of its box.
Rect ScreenRectOf(const Camera& eye, SceneBrick* brick) {
    // Starting from the infinities lets the first corner set both ends. Corners seen at x = 40, 10
    // and 25 leave low.x at 10 and high.x at 40.
    Vector2 low = Vector2::PositiveInfinity;
    Vector2 high = Vector2::NegativeInfinity;
    // All corners are projected because the camera may look from any angle, and a different corner
    // can then be the outermost one. The rectangle surrounds the box and not the brick's outline,
    // so it may be somewhat larger than what is drawn.
    for (const Vector3 corner :
         BoundsUtils::GetBounds(SceneBrickList{brick}, BoundsUtils::BoundType::MeshBounds).Corners()) {
        const Vector2 seen = eye.WorldToScreenPoint(corner).XY();
        low = Vector2::Min(low, seen);
        high = Vector2::Max(high, seen);
    }
    return Rect::FromMinMax(low, high);
}

/// Where the step screen lets the model be seen: not under the open parts panel, the slider's row, a multi-build's
/// bar, Back nor Next.
struct View {
    Rect Free;
    std::vector<std::pair<std::string, Rect>> Covers;

    View(const StepScreenStage& stage, const BiStep& step) {
        const Vector2 screen{float(Screen::Width()), float(Screen::Height())};
        const bool isPanelOpen = stage.Panel().State() == ElementOverviewState::Open;
        const bool isMultiBuild = step.ParentSubBuild && step.ParentSubBuild->IsMultiBuild();
        // The panel takes room on the left, the slider's row at the bottom and the multi-build's
        // bar at the top, with y counted upwards. With paddings of 300, 80 and 50 on a screen of
        // 1000 by 600, the free view runs from (300, 80) to (1000, 550).
        Free = Rect::FromMinMax(isPanelOpen ? ElementOverviewPresentation::GetCameraPadding() : 0,
                                StepNavigationPresentation::GetCameraPadding(ProgressVisuals::ProgressSlider), screen.x,
                                screen.y - (isMultiBuild ? MultiBuildPreviewPresentation::GetCameraPadding() : 0));
        // The slider's row holds Back and Next, but they stand a little taller than it.
        Covers = {{"Next", Testing::ScreenRectOf(stage.Navigation().GetNextButtonRectTransform())},
                  {"Back", Testing::ScreenRectOf(stage.Navigation().GetPreviousButtonRectTransform())}};
    }

    /// What the rectangle meets or where it leaves the free view, or nothing.
    std::string Faults(const Rect& rect) const {
        constexpr float TOLERANCE = 2;
        std::string faults;
        // The tolerance is taken off the rectangle before both checks, so a brick that merely
        // grazes an edge or a button is not reported.
        const Rect inner = rect.Expanded(-TOLERANCE);
        if (inner.x < Free.x || inner.y < Free.y || inner.XMax() > Free.XMax() || inner.YMax() > Free.YMax())
            faults += Format(" leaves the view {0}", Free);
        for (const auto& [name, cover] : Covers)
            if (cover.Overlaps(inner)) faults += " under " + name;
        // Faults are gathered instead of ending at the first one, so a failure names the edge and
        // each covering button together. An empty text means that the brick is in full view.
        return faults;
    }
};

/// Waits until the bricks of the step no longer fly in, and checks that the whole model that it shows is seen.
void ExpectInTheFreeView(const StepScreenStage& stage, const BiStep& step, const std::string& pictureName) {
    // Only the bricks that the step introduces are watched. A step that introduces none gives two
    // empty lists, which are equal, so the wait ends after its first five frames.
    const auto poses = [&] {
        return Map(step.IntroducedBricks(), [](SceneBrick* brick) { return brick->GetTransform()->Position(); });
    };
    auto before = poses();
    EXPECT_TRUE(RunUntil(
        [&] {
            RunFrames(5);
            const auto now = poses();
            // exchange stores the new positions and hands back the previous ones, so each round
            // compares two samples taken five frames apart.
            return std::exchange(before, now) == now;
        },
        5s));
    // Adding 100 keeps the numbers at three digits, so that pictures sort in the order of the
    // steps: cursor 7 gives 107 and cursor 12 gives 112.
    stage.Photograph(Format("{0}-{1}", pictureName, 100 + stage.Cursor()));

    const Camera& eye = Require(stage.Child<IStepVisualizerControl>()->GetStepCamera());
    const View view(stage, step);
    for (SceneBrick* brick : step.CurrentView->ActiveBricks) {
        if (brick->IsHidden()) continue;
        const Rect rect = ScreenRectOf(eye, brick);
        EXPECT_EQ(view.Faults(rect), "") << step.Name() << " (" << stage.Cursor() << "), "
                                         << brick->GetSceneObject()->Name << " at " << rect;
    }
}

TEST_P(StepFraming, EveryStepKeepsTheWholeModelThatItShowsInTheFreeView) {
    StepScreenStage stage(GetParam().Product, GetParam().Name, GetParam().SubModel);
    stage.SkipBags();
    stage.Open();
    // As a child goes, since some cameras belong to the way into a step; then to the steps that that passed over.
    std::set<int> seen;
    const auto look = [&] {
        // A film about a special element may have opened by itself.
        if (SceneObject* close = FindTappable("CloseButton")) {
            Tap(close);
            stage.Settle();
        }
        const BiStep* step = stage.Sample.Step(stage.Cursor());
        // insert reports true only for an index that was not in the set, so a step is checked once
        // even if the cursor rests on it for several taps. Entries for which the sample gives no
        // building step are passed over and not marked as seen.
        if (step && seen.insert(stage.Cursor()).second)
            ExpectInTheFreeView(stage, *step, Format("{0}{1}", GetParam().Name, GetParam().SubModel));
    };
    // The count bounds the walk in case a tap does not move the cursor; normally the break at the
    // last step ends it.
    for (int taps = 0; taps <= stage.LastIndex(); ++taps) {
        stage.Settle();
        look();
        if (stage.Cursor() == stage.LastIndex()) break;
        stage.TapNext();
    }
    // If the taps rested on 0, 1 and 4, this pass jumps to 2 and 3.
    for (int index = 0; index <= stage.LastIndex(); ++index) {
        if (seen.contains(index) || !stage.Sample.Step(index)) continue;
        stage.GoTo(index);
        look();
    }
}

std::vector<Path> EveryPath() {
    const std::vector<Path> paths{{Sku::CAR, "Car"},
                                  {Sku::LIGHTHOUSE, "Harbour"},
                                  {Sku::LIGHTHOUSE, "Cottage"},
                                  {Sku::LIGHTHOUSE, "Lighthouse"},
                                  {Sku::WORKSHOP, "Workshop"},
                                  {Sku::WORKSHOP, "Machine"},
                                  {Sku::WORKSHOP, "Inventor"},
                                  {Sku::WORKSHOP, "Moving in"},
                                  {Sku::WORKSHOP, "Robot"},
                                  {Sku::WORKSHOP, "Rocket"},
                                  {Sku::ANIMALS, "", 0},
                                  {Sku::ANIMALS, "", 1},
                                  {Sku::ANIMALS, "", 2},
                                  {Sku::CO_BUILDING, "", 0},
                                  {Sku::CO_BUILDING, "", 1},
                                  {Sku::FUNFAIR, "", 0},
                                  {Sku::FUNFAIR, "", 1},
                                  {Sku::FUNFAIR, "", 2}};
    std::vector<Path> both;
    // Each path is added twice and only the second copy, the one at the back, is marked as tablet,
    // so 18 paths give 36 tests.
    for (const Path& path : paths) {
        both.push_back(path);
        both.push_back(path);
        both.back().OnTablet = true;
    }
    return both;
}

INSTANTIATE_TEST_SUITE_P(Samples, StepFraming, testing::ValuesIn(EveryPath()), [](const auto& info) {
    std::string name = info.param.Product + info.param.Name;
    // GoogleTest does not accept spaces in test names, so "Moving in" becomes "Movingin". The
    // submodel number and the device keep the names apart for paths that differ in nothing else.
    std::erase(name, ' ');
    return name + std::to_string(info.param.SubModel) + (info.param.OnTablet ? "Tablet" : "Phone");
});

} // namespace
} // namespace Testing
