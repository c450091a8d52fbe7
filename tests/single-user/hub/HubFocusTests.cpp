#include "engine/math/Quaternion.h"
#include "instructions/model/Arena.h"
#include "instructions/model/Brick.h"
#include "scene/SceneBrick.h"
#include "scene/ScenePart.h"
#include "single-user/hub/HoymPathData.h"
#include "single-user/progress/SkuProgressController.h"
#include "single-user/vocabulary/ModeEvents.h"
#include "support/engine/Gestures.h"
#include "support/single-user/HubStage.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/ViewInfo.h"
#include "ui-kit/display/DisplayUtility.h"
#include "visualizer/navigation/SliderControl.h"

namespace QudaPlatform {
namespace {

using namespace Testing;

/// The tower of three storeys without scenery: the foot, the middle and the top, each a path.
struct HubFocus : testing::Test {
    /// Once the intro is over and a hotspot stands on each path.
    void OpenOnTheOverview() {
        Hub.Open();
        if (!RunUntil([&] { return Hub.Hotspots().size() == 3; }, 10s)) throw std::runtime_error("No hotspots.");
        RunFor(1s);
    }
    void FocusOnTheFoot() {
        if (Hoym::NameOf(*Foot) != "Foot") throw std::logic_error("The paths are in another order.");
        Tap(ScreenCenterOf(Hub.Hotspots().at("Foot")));
        RunFor(1s);
    }
    /// The camera reaches `home` within 5 s, and the three hotspots stand only once it is there.
    testing::AssertionResult ComesHomeBeforeItsHotspots(const Vector3& home) {
        bool cameBackEarly = false;
        const bool arrived = RunUntil(
            [&] {
                const bool isHome = Vector3::Distance(home, Hub.Eye().Position()) < 0.01f;
                cameBackEarly |= !Hub.Hotspots().empty() && !isHome;
                return isHome && Hub.Hotspots().size() == 3;
            },
            5s);
        if (!arrived) return testing::AssertionFailure() << "the camera was not home with three hotspots within 5 s";
        if (cameBackEarly) return testing::AssertionFailure() << "hotspots stood before the camera was home";
        return testing::AssertionSuccess();
    }
    const SharedSceneBrickList& Finished() const { return Context->Overview.ViewInfo->ActiveBricks; }
    SceneBrickList FootBricks() const { return Hoym::Among(Finished(), Foot->SceneBricks); }

    HubStage Hub{Sku::LINEAR_FLOW};
    std::shared_ptr<HomeOfYourModelContext> Context = Hub.Context();
    /// The paths come top first.
    Ref<Hoym::Node> Foot = Context->HotspotInfos.back();
};

/// A point on the screen that is as far from every hotspot as a few candidates allow.
Vector2 AwayFromTheHotspots(const HubStage& hub) {
    const Vector2 screen = DisplayUtility::GetScreenSize().ToVector2();
    Vector2 best;
    float room = -1;
    for (const float x : {0.3f, 0.5f, 0.7f})
        for (const float y : {0.3f, 0.5f, 0.7f}) {
            const Vector2 point{screen.x * x, screen.y * y};
            float nearest = std::numeric_limits<float>::max();
            for (const auto& [name, hotspot] : hub.Hotspots())
                nearest = std::min(nearest, Vector2::Distance(point, ScreenCenterOf(hotspot)));
            if (nearest > room) std::tie(best, room) = std::pair(point, nearest);
        }
    return best;
}

TEST_F(HubFocus, ASwipeTakesTheHotspotsAwayWhileTheFingerIsDownAndLaysThemOutAgainWhenItLifts) {
    OpenOnTheOverview();
    const Quaternion before = Hub.Eye().Rotation();
    const Vector2 start = AwayFromTheHotspots(Hub);

    Press(start);
    MoveTo(start + Vector2(160, 0), 20);
    RunFor(1s);
    EXPECT_TRUE(Hub.Hotspots().empty());
    EXPECT_GT(Quaternion::Angle(before, Hub.Eye().Rotation()), 5);
    Release();
    RunFor(1s);
    // Each beside its bricks as they are seen now.
    const auto hotspots = Hub.Hotspots();
    ASSERT_EQ(hotspots.size(), 3u);
    for (const Hoym::Node* path : Context->HotspotInfos)
        EXPECT_TRUE(Hub.IsBesideItsBricks(*path, Finished())) << Hoym::NameOf(*path);
}

TEST_F(HubFocus, ADoubleTapTurnsTheCameraBackAndTheHotspotsWaitUntilItIsThere) {
    OpenOnTheOverview();
    const Vector3 home = Hub.Eye().Position();
    const Vector2 start = AwayFromTheHotspots(Hub);
    Drag(start, start + Vector2(160, 0));
    RunFor(1s);
    ASSERT_GT(Vector3::Distance(home, Hub.Eye().Position()), 1);
    ASSERT_EQ(Hub.Hotspots().size(), 3u);

    DoubleTap(start);
    EXPECT_TRUE(Hub.Hotspots().empty());
    ASSERT_TRUE(ComesHomeBeforeItsHotspots(home));
    for (const Hoym::Node* path : Context->HotspotInfos)
        EXPECT_TRUE(Hub.IsBesideItsBricks(*path, Finished())) << Hoym::NameOf(*path);
}

TEST_F(HubFocus, ADoubleTapWhileTheCameraGoesBackToTheOverviewStillEndsThereWithTheHotspots) {
    OpenOnTheOverview();
    const Vector3 home = Hub.Eye().Position();
    const Vector2 away = AwayFromTheHotspots(Hub);
    FocusOnTheFoot();

    // A reset would replace the move back, which would then never unlock the overview.
    Tap("DetailsBackButton");
    Tap(away);
    Tap(away);
    ASSERT_GT(Vector3::Distance(home, Hub.Eye().Position()), 1) << "the taps came after the move back";
    ASSERT_TRUE(ComesHomeBeforeItsHotspots(home));

    // The overview answers again: its hotspots focus their paths.
    RunFor(1s);
    FocusOnTheFoot();
    EXPECT_TRUE(Hub.Hotspots().empty());
    EXPECT_NE(FindTappable("DetailsBackButton"), nullptr);
}

TEST_F(HubFocus, ADoubleTapWhileTheCameraZoomsOntoAPathLeavesThePathFramed) {
    OpenOnTheOverview();
    const Vector2 away = AwayFromTheHotspots(Hub);
    FocusOnTheFoot();
    const Vector3 framed = Hub.Eye().Position();
    Tap("DetailsBackButton");
    ASSERT_TRUE(RunUntil([&] { return Hub.Hotspots().size() == 3; }, 5s));
    RunFor(1s);

    Tap(ScreenCenterOf(Hub.Hotspots().at("Foot")));
    Tap(away);
    Tap(away);
    RunFor(2s);
    EXPECT_LT(Vector3::Distance(framed, Hub.Eye().Position()), 0.01f);
    EXPECT_NE(FindTappable("DetailsBackButton"), nullptr);
}

TEST_F(HubFocus, TheSliderMovesTheBorderBetweenTheSolidAndTheGhostedBricksOfTheFocusedPath) {
    // The foot is a plate and two bricks, one a step, and it has been built to its second step.
    const PathProgress record =
        Hub.Options.SKUProgressController->GetPathProgress(Hub.Sample.SubModel, Foot->PathSubBuilds.at(0));
    ASSERT_EQ(Foot->Steps.size(), 3u);
    record->started = true;
    record->totalSteps = 3;
    record->savedStepIndex = 1;
    record->savedStepUuid = Foot->Steps[1]->Id();
    OpenOnTheOverview();
    FocusOnTheFoot();

    const SceneBrickList foot = FootBricks();
    ASSERT_EQ(foot.size(), 3u);
    SceneBrick* const highest =
        *std::ranges::max_element(foot, {}, [](const SceneBrick* brick) { return brick->GetBrickBounds().Center.y; });
    const SceneBrickList others = Hoym::Except(Finished(), foot);
    const auto ghosted = [&] { return Filter(foot, &SceneBrick::IsGhosted); };

    // The slider stands at the saved step: what comes after it is ghosted.
    EXPECT_THAT(ghosted(), testing::ElementsAre(highest));
    SliderControl& slider = Require(Hub.Host->Root->GetComponentInChildren<SliderControl>());
    // At the end, and at 0, which stands for the whole path, all of it is solid.
    for (const int step : {2, 0, 1}) {
        slider.SetProgressValue(step);
        RunFrames(1);
        const SceneBrickList solid = Filter(foot, &SceneBrick::IsVisible);
        EXPECT_EQ(solid.size() + ghosted().size(), 3u) << "step " << step;
        EXPECT_EQ(ghosted(), step == 1 ? SceneBrickList{highest} : SceneBrickList{}) << "step " << step;
        EXPECT_TRUE(std::ranges::all_of(others, &SceneBrick::IsSilhouette)) << "step " << step;
    }
}

/// Gives each part of these bricks a copy of its own under another id, so that no brick elsewhere has its twin.
void Untwin(MekLib::Arena& arena, SceneBrickSpan bricks) {
    for (const SceneBrick* brick : bricks)
        for (ScenePart* part : brick->Parts) {
            MekLib::Part* other = part->PartRef->Clone(arena);
            other->PersistentId = arena.NewText("other-" + part->PartRef->PersistentId);
            part->PartRef = other;
        }
}

TEST_F(HubFocus, WhenNoPartOfTheBricksHasATwinInTheStepTheyStayPutAndTheStepViewOpensAfterTheFades) {
    MekLib::Arena arena;
    for (const ZemoraStep* step : Foot->Steps) {
        Untwin(arena, step->MainView->ActiveBricks);
        for (const int bag : step->Bags()) Hub.Options.SKUProgressController->OpenBag(bag);
    }
    OpenOnTheOverview();
    FocusOnTheFoot();
    const auto poses = Map(Finished(), [](const SceneBrick* brick) { return brick->GetTransform()->Position(); });
    const auto selected = Hub.Host->Collect<HomeOfYourModelPathSelectedEventArgument>();

    // Whether the anchor that bricks fly under was ever there, until the condition holds.
    bool hasFlown = false;
    const auto watchFor = [&](const std::function<bool()>& condition) {
        return RunUntil(
            [&] {
                hasFlown |= SceneObject::Find("Animation camera anchor between views") != nullptr;
                return condition();
            },
            5s);
    };

    Tap("BuildButton");
    const double pressed = Time::Now();
    ASSERT_TRUE(watchFor([&] { return !selected->empty(); }));
    // The fades take 0.6 s; a flight would take 1.2 s more.
    EXPECT_LT(Time::Now() - pressed, 1.0);
    EXPECT_FALSE(hasFlown);
    EXPECT_EQ(selected->front().SubBuildId, Foot->Id);
    EXPECT_GT(Hub.Log.CountOf("Unable to find corresponding part in the target view"), 0);
    EXPECT_EQ(Map(Finished(), [](const SceneBrick* brick) { return brick->GetTransform()->Position(); }), poses);

    // Back from the step view, nothing flies either, and the path is focused again.
    Hub.Hub->Hide();
    Hub.Hub->Show();
    ASSERT_TRUE(watchFor([] { return FindTappable("BuildButton") != nullptr; }));
    EXPECT_FALSE(hasFlown);
    EXPECT_EQ(Map(Finished(), [](const SceneBrick* brick) { return brick->GetTransform()->Position(); }), poses);
}

} // namespace
} // namespace QudaPlatform
