/*
 * Checks what is decided when playback goes from one step to another: the kind of sub-build
 * change, the explosions to show, the camera to use and whether the model counts as rotated. The
 * paths are sketched from short texts, so a test can look up steps and bricks by name and change
 * them before it asks. The remaining tests cover two services that steps rely on, one for bags and
 * loose elements, the other for the animations of light bricks.
 */
#include <gmock/gmock.h>

#include "rendering/cameras/StepCameraData.h"
#include "scene/SceneBrick.h"
#include "support/timeline/SketchedTimeline.h"
#include "timeline/playback/InstructionsTransitionHelper.h"
#include "timeline/playback/TransitionUtility.h"
#include "timeline/services/BagService.h"
#include "timeline/services/LumoProximityBrickService.h"

namespace QudaPlatform {

namespace {

using namespace Testing;
using namespace Sketch;
using testing::ElementsAre;
using Helper = InstructionsTransitionHelper;

// Plays as a, l1, l2, r1_M0, r1_M1, mount, z: the sub-builds come before the step that mounts
// them. The repeat builds "right" a second time with brick "s" in place of "r", which is where the
// suffixes _M0 and _M1 come from.
Pieces TwoSubBuilds() {
    return {Instruction("i", {Step("a", {In("base")}),
                              Step("mount", {SubBuild("left", {Step("l1", {In("l")}), Step("l2", {In("m")})}),
                                             SubBuild("right", {Step("r1", {In("r")})}), Repeat("right", "r>s")}),
                              Step("z", {In("top")})})};
}

std::string Classify(const Helper& change) {
    const std::pair<const char*, bool> answers[] = {{" same", change.IsSameSubBuild()},
                                                    {" mounting", change.IsMountingSubBuild()},
                                                    {" entering", change.IsEnteringSubBuild()},
                                                    {" sibling", change.IsEnteringSiblingSubBuild()},
                                                    {" multi", change.IsEnteringMultibuild()},
                                                    {" animated", change.HasSubBuildTransition()},
                                                    {" small", change.HasSmallSubBuildAnimation()}};
    std::string text;
    for (const auto& [name, holds] : answers) text += holds ? name : "";
    // Each name brings a leading space, which is cut off here. An empty text has to be returned
    // first, because substr(1) throws on it.
    return text.empty() ? text : text.substr(1);
}

TEST(StepChange, IsClassifiedByTheSubBuildsOfItsSteps) {
    const SketchedTimeline path(TwoSubBuilds());
    const struct {
        const char* From;
        const char* To;
        const char* Kind;
    } changes[] = {{"a", "l1", "entering animated small"},
                   {"l1", "l2", "same"},
                   {"l2", "r1_M0", "sibling multi animated small"},
                   {"r1_M1", "mount", "mounting animated"},
                   {"mount", "r1_M1", "entering multi small"},
                   {"l1", "z", ""},
                   {"r1_M0", "r1_M0", "same multi"}};
    for (const auto& [from, to, kind] : changes) {
        // The direction follows from the positions in the path, so "mount" to "r1_M1" is tested as
        // a step back. A step compared with itself counts as not forward.
        const bool isForward = path[to]->IndexInCurrentTimeline() > path[from]->IndexInCurrentTimeline();
        EXPECT_EQ(Classify(Helper(path[from], path[to], isForward)), kind) << from << " to " << to;
    }

    const Helper first(nullptr, path["a"], true);
    EXPECT_TRUE(first.IsEnteringSubBuild() && first.HasCompletelyDifferentActiveBricksInTheNextStep());
    EXPECT_FALSE(first.IsMountingSubBuild() || first.HasSubBuildAnimation());
    EXPECT_FALSE(Helper(path["mount"], path["z"], true).HasCompletelyDifferentActiveBricksInTheNextStep());

    // Once the mounting step disables the bricks of the sub-build, the change is still a mounting,
    // but "animated" is gone from the answer.
    path["mount"]->DisabledBricks = path["r1_M1"]->Bricks;
    EXPECT_EQ(Classify(Helper(path["r1_M1"], path["mount"], true)), "mounting");
}

TEST(StepChange, FlyingBricksStandInOnlyForSimpleArrowExplosions) {
    const SketchedTimeline path(
        {Instruction("i", {Step("simple", {In("a b"), Explode("e1", "a", {Arrow("a")}), Explode("e2", "b")}),
                           Step("shared", {In("c"), Explode("e3", "c", {Arrow("c")}), Explode("e4", "c")}),
                           Step("nested", {In("d e"), Explode("e5", "d", {Explode("e6", "e", {Arrow("e")})})})})});
    // Gives the step a single animation with this direction and asks a new helper. Arrows are left
    // out only for "simple" with a direction: "shared" has two explosions for one brick, and
    // "nested" has one explosion inside another.
    const auto maskOf = [&](const char* id, BrickAnimationDirection direction) {
        path[id]->SceneBrickAnimationData = {{{.AnimationDirection = direction}}};
        return Helper(nullptr, path[id], true).SelectExplosionMask();
    };
    using enum BrickAnimationDirection;
    EXPECT_EQ(maskOf("simple", Up), ExplosionMask::NoArrows);
    EXPECT_EQ(maskOf("simple", None), ExplosionMask::All);
    EXPECT_EQ(maskOf("shared", Up), ExplosionMask::All);
    EXPECT_EQ(maskOf("nested", Up), ExplosionMask::All);
    // The same step gave NoArrows above, so the orthographic camera alone accounts for the
    // different answer.
    path["simple"]->MainView->CameraData->orthographic = true;
    EXPECT_EQ(maskOf("simple", Up), ExplosionMask::All);
}

TEST(StepChange, TakesTheEnlargedCameraWhileThePartsPanelIsAway) {
    struct Panel : Object, IElementOverviewStateProvider {
        ElementOverviewState State() const override { return Current; }
        ElementOverviewState Current{};
    };
    const SketchedTimeline path(TwoSubBuilds());
    ViewInfo* view = path["a"]->MainView;
    view->EnlargedCameraData = std::make_shared<StepCameraData>();
    const auto panel = Make<Panel>();
    // One helper serves all four states, so it has to ask the panel again at each call; a state
    // remembered from its construction would fail the loop.
    const Helper change(nullptr, path["a"], true, nullptr, panel);

    using enum ElementOverviewState;
    for (const ElementOverviewState state : {Collapsed, Open, Fullscreen, Hidden}) {
        panel->Current = state;
        EXPECT_EQ(change.GetToStepActiveCameraData() == view->EnlargedCameraData,
                  state == Collapsed || state == Hidden);
    }
}

TEST(StepChange, ARotationIsMeasuredFromTheModelAsItWasLastSeen) {
    const SketchedTimeline path(TwoSubBuilds());
    const auto turn = [&](const char* id, float yaw) {
        path[id]->MainView->CameraData->rotation = Quaternion::Euler(0, yaw, 0);
    };
    const auto test = [&](const char* from, const char* to) {
        return TransitionUtility::IsRotated(path[from], path[to], path[to]->MainView, path.Timeline->Timeline());
    };

    // From 10 to 279 degrees is 269, or 91 the short way round, and counts as rotated; 281 leaves
    // 89 and does not. The sub-build's last step has the same yaw as "mount", so the comparison
    // must reach back to "a", where the main model was last seen.
    turn("a", 10);
    turn("r1_M1", 279);
    turn("mount", 279);
    EXPECT_TRUE(test("r1_M1", "mount").IsRotated);
    EXPECT_EQ(test("r1_M1", "mount").FromView.Get(), path["a"]->MainView.Get());
    turn("mount", 281);
    EXPECT_FALSE(test("r1_M1", "mount").IsRotated);

    // The turn of "l1" matters to the next step of the same sub-build, but not to "r1_M0", which
    // starts another one.
    turn("l1", 180);
    EXPECT_FALSE(test("l1", "r1_M0").IsRotated);
    EXPECT_TRUE(test("l1", "l2").IsRotated);
    // Now "l2" shows only its new brick, so nothing that was in view before is left to be seen
    // turning.
    path["l2"]->MainView->ActiveBricks = {path.Brick("m")};
    EXPECT_FALSE(test("l1", "l2").IsRotated);
}

TEST(BagService, OffersEachBagOnceWithTheLooseElementsOfItsSteps) {
    const SketchedTimeline path({Instruction("i", {Step("a", {In("one")}), Step("b", {In("plate1 plate2")}),
                                                   Step("c", {In("two plate3")}), Step("end")}),
                                 Brick("one", {Attribute("designID", "7;A")}),
                                 Brick("two", {Attribute("designID", "8;A")}), Bag("one"), Bag("two"),
                                 LooseBag("plate1 plate2 plate3")});
    const auto loose =
        Map(std::array{"plate1", "plate2", "plate3"}, [&](const char* id) { return BrickInfo{path.Brick(id)->Brick}; });
    // The service shares this list with its caller and adds the opened bags to it.
    const auto opened = std::make_shared<std::vector<int>>();
    const auto bags = Make<BagService>();
    bags->Init({{1, {}}, {2, {}}}, loose, path.Timeline, opened);

    EXPECT_THAT(bags->GetBagIndexToShow(path["a"]), ElementsAre(1));
    // Asked at "a", the service also counts the two plates of "b", as no other bag starts before
    // "c". The third plate goes with "c" and its bag.
    EXPECT_EQ(bags->GetLooseBricks(path["a"]).size(), 2u);
    bags->MarkBagAsOpened(1);
    EXPECT_THAT(*opened, ElementsAre(1));
    EXPECT_THAT(bags->GetBagIndexToShow(path["a"]), ElementsAre());
    EXPECT_EQ(bags->GetLooseBricks(path["c"]).size(), 1u);
    EXPECT_THROW(bags->GetBricksForBag(3), KeyNotFoundException);
}

TEST(LightAnimations, KeepOnlyTheLinesWithSevenNumbers) {
    // The first line with text gives no key, although it holds seven numbers. The line at 20 is
    // one number short and the one at 30 has an empty field, so both are dropped. The line at 40
    // is kept, since what follows its seventh number is ignored.
    const auto keys = LumoProximityBrickDataAccess::ParseKeyframes(
        "\r\n1,1,1,1,1,1,1\r\n0,0.5,1,1,0,0,0\r\n20,1,1,1,1,1\n30,1,,1,1,1,1\n\n40,1,1,1,1,1,0.25,extra");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].HueLight1, 0.5f);
    EXPECT_EQ(keys[1].ValueLight2, 0.25f);
}

TEST(LightAnimations, UnknownAnimationsAreSkippedAndTheFlashIsAdded) {
    const auto root = std::make_shared<LumoProximityBrickDataRoot>();
    root->Bricks = {{.Id = "light",
                     .Type = LumoProximityBrickType::LumoBrick,
                     .AnimationList = {"Unknown"},
                     .FlashAfterTagOn = true},
                    {.Id = "tag"}};
    // The light does not name this behaviour: it is picked by its type, because FlashAfterTagOn is
    // set.
    root->Behaviours = {{.Id = 7, .Type = LumoProximityBrickBehaviourType::ColorSensorFlash}};
    const auto service = Make<LumoProximityBrickService>(root);
    EXPECT_TRUE(service->IsLumoLightBrick("light") && service->IsLumoProximityBrick("tag"));
    EXPECT_FALSE(service->IsLumoLightBrick("tag") || service->IsLumoProximityBrick("plate"));
    EXPECT_THAT(service->GetLumoProximityBrickBehaviours(root->Bricks[0]),
                ElementsAre(testing::Field(&LumoProximityBrickBehaviour::Id, 7)));
    EXPECT_THAT(service->GetLumoProximityBrickBehaviours(root->Bricks[1]), ElementsAre());
}

TEST(LightAnimations, ABakedAnimationHoldsItsLastKeyForOneMoreInterval) {
    const auto root = std::make_shared<LumoProximityBrickDataRoot>();
    root->Bricks = {{.Id = "light", .Type = LumoProximityBrickType::LumoBrick, .AnimationList = {"Rainbow"}}};
    const auto service = Make<LumoProximityBrickService>(root);

    // Nine keys, a quarter of a second apart, from 0 to 2 s.
    const auto behaviours = service->GetLumoProximityBrickBehaviours(root->Bricks[0]);
    ASSERT_EQ(behaviours.size(), 1u);
    EXPECT_EQ(behaviours[0].Id, 48879);
    EXPECT_EQ(behaviours[0].Type, LumoProximityBrickBehaviourType::PlayBakedAnimation);
    EXPECT_EQ(behaviours[0].Chance, 1);
    // Nine keys span eight intervals, 8 x 0.25 = 2 s, and the last key is held for another 0.25 s.
    // The hold lies in the duration alone; no tenth key is added.
    EXPECT_FLOAT_EQ(behaviours[0].Duration, 2.25f);
    EXPECT_EQ(behaviours[0].LightAnimationKeys.size(), 9u);
}

} // namespace

} // namespace QudaPlatform
