#include "agents/video-player/VideoPlayerPresentation.h"
#include "engine/graphics/Camera.h"
#include "engine/math/Quaternion.h"
#include "instructions/model/Arena.h"
#include "instructions/model/Brick.h"
#include "scene/SceneBrick.h"
#include "single-user/hub/HoymPathData.h"
#include "single-user/progress/SkuProgressController.h"
#include "single-user/vocabulary/ModeEvents.h"
#include "support/engine/Gestures.h"
#include "support/single-user/HubStage.h"
#include "timeline/data/ViewInfo.h"

namespace QudaPlatform {
namespace {

using namespace Testing;
using testing::ElementsAre;

/// Where the camera stood at a moment of the intro, and how many hotspots were up.
struct Moment {
    double Time = 0;
    Vector3 Position;
    size_t Hotspots = 0;
};

std::vector<Moment> Watch(const HubStage& hub, Seconds length) {
    std::vector<Moment> moments;
    const double start = Time::Now();
    while (Time::Now() - start < length.count()) {
        moments.push_back({Time::Now() - start, hub.Eye().Position(), hub.Hotspots().size()});
        RunFrames(1);
    }
    return moments;
}

float Height(const Moment& moment, Vector3 ground) { return moment.Position.y - ground.y; }

TEST(HubStartup, WithoutSceneryTheCameraDropsOntoTheModelAndSwingsRoundBeforeTheHotspotsComeUp) {
    HubStage hub(Sku::LINEAR_FLOW);
    hub.Open();
    const std::vector<Moment> moments = Watch(hub, 5s);

    const Vector3 home = moments.back().Position;
    const Vector3 pivot = hub.Visualizer().GetCameraData()->rotationPoint;
    const Vector3 landing = pivot + Quaternion::AngleAxis(-45, Vector3::Up) * (home - pivot);

    // It waits high above the place where it lands, a quarter of the way round...
    EXPECT_LT(Vector3::Distance(moments.front().Position, landing + Vector3::Up * 75), 0.01f);
    const auto landed = std::ranges::find_if(
        moments, [&](const Moment& moment) { return Vector3::Distance(moment.Position, landing) < 0.01f; });
    ASSERT_NE(landed, moments.end());
    EXPECT_NEAR(landed->Time, 1.6, 0.2);
    // ...comes straight down...
    for (auto moment = moments.begin() + 1; moment != landed; ++moment) {
        EXPECT_LE(Height(*moment, home), Height(*(moment - 1), home) + 0.001f);
        EXPECT_NEAR(moment->Position.x, landing.x, 0.01f);
        EXPECT_NEAR(moment->Position.z, landing.z, 0.01f);
    }
    EXPECT_GT(Height(moments[30], home), 70) << "Half a second in, it still waits.";
    // ...and swings level round the model into the view of the finished model.
    const auto arrived = std::ranges::find_if(
        landed, moments.end(), [&](const Moment& moment) { return Vector3::Distance(moment.Position, home) < 0.01f; });
    ASSERT_NE(arrived, moments.end());
    for (auto moment = landed; moment != arrived; ++moment) {
        EXPECT_NEAR(Height(*moment, home), 0, 0.01f);
        EXPECT_NEAR(Vector3::Distance(moment->Position, pivot), Vector3::Distance(home, pivot), 0.01f);
    }
    // The hotspots wait for the end of the whole move, 2 + 1.6 + 0.5 s.
    const auto up = std::ranges::find_if(moments, [](const Moment& moment) { return moment.Hotspots > 0; });
    ASSERT_NE(up, moments.end());
    EXPECT_GE(up, arrived);
    EXPECT_NEAR(up->Time, 4.1, 0.1);

    // Then the whole model stands, with a hotspot beside the bricks of each path.
    const auto context = hub.Context();
    const SharedSceneBrickList& finished = context->Overview.ViewInfo->ActiveBricks;
    EXPECT_TRUE(std::ranges::all_of(finished, &SceneBrick::IsVisible));
    const auto hotspots = hub.Hotspots();
    ASSERT_THAT(hotspots, testing::SizeIs(3));
    for (const Hoym::Node* path : context->HotspotInfos)
        EXPECT_TRUE(hub.IsBesideItsBricks(*path, finished)) << Hoym::NameOf(*path);
}

/// Which model is on show, frame by frame, until the hotspots come up and leaving out the frames in between: the index
/// of the view whose bricks are all visible, and no other of the views' bricks.
std::vector<int> ModelsShown(const HubStage& hub, const std::vector<const ViewInfo*>& views) {
    std::vector<int> shown;
    const double start = Time::Now();
    while (hub.Hotspots().empty() && Time::Now() - start < 30) {
        for (int index = 0; index < Count(views); ++index) {
            const auto& own = views[index]->ActiveBricks;
            const bool isShown = std::ranges::all_of(views, [&](const ViewInfo* view) {
                return std::ranges::all_of(view->ActiveBricks, [&](const SceneBrick* brick) {
                    return brick->IsVisible() == Contains(own, brick);
                });
            });
            if (isShown && (shown.empty() || shown.back() != index)) shown.push_back(index);
        }
        RunFrames(1);
    }
    return shown;
}

TEST(HubStartup, TheOpeningFilmStandsInPlaceFromItsFirstFrame) {
    HubStage hub(Sku::WORKSHOP);
    hub.Open();
    const RectTransform* container = hub.View().FullscreenContainer();
    bool filmShown = false;
    float lowest = 0;
    // The sample film runs for about three seconds; a slide in would take the first half second.
    for (const double start = Time::Now(); Time::Now() - start < 1;) {
        filmShown = filmShown || hub.View().GetComponentInChildren<VideoPlayerPresentation>();
        lowest = std::min(lowest, container->AnchoredPosition().y);
        RunFrames(1);
    }
    EXPECT_TRUE(filmShown);
    EXPECT_EQ(lowest, 0) << "The film slid in from below.";
}

TEST(HubStartup, AnOpenStoryChoiceMorphsFromTheFinishedModelThroughEachChoiceAndBackEachTime) {
    HubStage hub(Sku::WORKSHOP);
    Require(hub.Options.SKUProgressController->GetSubModelProgress(hub.Sample.SubModel)).hasPlayedSoahVideo = true;
    const auto context = hub.Context();
    ASSERT_THAT(context->ChoicesViewApplicationData, testing::SizeIs(2));
    std::vector<const ViewInfo*> views{context->Overview.ViewInfo};
    for (const ChoiceViewApplicationData& choice : context->ChoicesViewApplicationData)
        views.push_back(choice.EOAHView);

    hub.Open();
    EXPECT_THAT(ModelsShown(hub, views), ElementsAre(0, 1, 2, 0));

    // Once more for a new context of the same model, which has nothing of the first morph left in it.
    hub.Hub->RefreshContext(hub.Sample.SubModel);
    RunFrames(1);
    ASSERT_TRUE(hub.Hotspots().empty());
    hub.Hub->IntroCameraAnimation();
    EXPECT_THAT(ModelsShown(hub, views), ElementsAre(0, 1, 2, 0));
}

/// Makes the finished model's copies of these bricks other bricks, of ids that no path knows.
void Disown(MekLib::Arena& arena, SceneBrickSpan finished, const SceneBrickList& bricks) {
    for (SceneBrick* brick : Hoym::Among(finished, bricks)) {
        MekLib::Brick* other = brick->Brick->Clone(arena);
        other->PersistentId = arena.NewText("other-" + brick->Brick->PersistentId.value_or(""));
        brick->Brick = other;
    }
}

std::vector<std::string> Names(const std::map<std::string, Hotspot*>& hotspots) {
    return Map(hotspots, [](const auto& entry) { return entry.first; });
}

TEST(HubStartup, APathWithoutBricksInTheFinishedModelIsLeftOutAndTheLaterOnesKeepTheirHotspots) {
    MekLib::Arena arena;
    HubStage hub(Sku::LINEAR_FLOW);
    const auto context = hub.Context();
    const SharedSceneBrickList& finished = context->Overview.ViewInfo->ActiveBricks;
    // The paths come top first. The middle's steps show only its own bricks, and the finished model has none of them.
    const Hoym::Node& middle = *context->HotspotInfos.at(1);
    ASSERT_EQ(Hoym::NameOf(middle), "Middle");
    const SceneBrickList& foot = middle.Predecessors.at(0)->SceneBricks;
    for (ZemoraStep* step : middle.Steps)
        step->CurrentView->ActiveBricks = Hoym::Except(step->CurrentView->ActiveBricks, foot);
    Disown(arena, finished, Hoym::Except(middle.SceneBricks, foot));
    const auto missing = hub.Host->Collect<MissingBricksInEOAHEventArgument>();

    hub.Open();
    ASSERT_TRUE(RunUntil([&] { return !hub.Hotspots().empty(); }, 10s));
    EXPECT_THAT(Names(hub.Hotspots()), ElementsAre("Foot", "Top"));
    ASSERT_FALSE(missing->empty());
    EXPECT_EQ(missing->front().Message, "Missing bricks in EOAH for path Middle");
}

TEST(HubStartup, WithNoPathInTheFinishedModelTheIntroAndTheStartUpKeepToTheFinishedModel) {
    MekLib::Arena arena;
    HubStage hub(Sku::LINEAR_FLOW);
    const auto context = hub.Context();
    const SharedSceneBrickList& finished = context->Overview.ViewInfo->ActiveBricks;
    for (const Hoym::Node* path : context->HotspotInfos) Disown(arena, finished, path->SceneBricks);
    const auto missing = hub.Host->Collect<MissingBricksInEOAHEventArgument>();

    hub.Open();
    RunFor(5s);
    EXPECT_THAT(*missing, testing::SizeIs(testing::Ge(3)));
    // The overview, with nothing to tap on it, and no path focused.
    EXPECT_TRUE(hub.Hotspots().empty());
    EXPECT_FALSE(FindTappable("BuildButton"));
    EXPECT_TRUE(FindTappable("HomeButton"));
    EXPECT_TRUE(std::ranges::all_of(finished, &SceneBrick::IsVisible));
    EXPECT_LT(Quaternion::Angle(hub.Eye().Rotation(), hub.Visualizer().GetCameraData()->rotation), 0.1f);
}

TEST(HubStartup, AReplacedHubNoLongerHearsOfANewTheme) {
    HubStage hub(Sku::LINEAR_FLOW);
    hub.Open();
    RunFor(5s);

    // As the hub's handler replaces it; whoever still holds the old one keeps only an object whose views are gone.
    const Ref<IHomeOfYourModelControl> old = hub.Hub;
    old->Hide();
    hub.Host->Children->RemoveChild(old);
    old->Dispose();
    EXPECT_FALSE(hub.Host->Themes->FranchiseChanged.HasSubscribers());
    hub.Hub = hub.Host->Create<IHomeOfYourModelControl>(hub.Options);
    RunFrames(1);
    EXPECT_NO_THROW(hub.Host->Themes->SetFranchiseData(Make<FranchiseFactory>()->Default()));
    RunFor(1s);
}

} // namespace
} // namespace QudaPlatform
