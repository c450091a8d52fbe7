/*
 * Drives a step view on a test stage with simulated touches, direct calls and tutorial hands, then
 * checks the camera's pose, the state of the bricks, the events heard and rendered pictures. The
 * fixture shows the car's last step and keeps that step's bricks and camera pose as the reference
 * for later comparisons. Time moves on when a test runs frames, so checks placed between two runs
 * look at an animation in mid-flight, and those right after a call look at what it does at once. A
 * second, parameterised fixture renders another model on a phone and on a tablet.
 */
#include "content/device/DeviceUtils.h"
#include "engine/async/FrameLoop.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/input/ScreenSearch.h"
#include "engine/physics/Collider.h"
#include "engine/ui/ViewBuilder.h"
#include "framework/helpers/ScreenHelpers.h"
#include "rendering/VisibilityManager.h"
#include "rendering/cameras/PlatformMainCamera.h"
#include "scene/SceneBrick.h"
#include "support/engine/Frames.h"
#include "support/engine/Gestures.h"
#include "support/visualizer/StepViewStage.h"
#include "timeline/data/ViewInfo.h"
#include "visualizer/camera-actions/ICameraActionsControl.h"
#include "visualizer/tutorials/TutorialAnimation.h"

namespace {

using namespace Testing;
using enum SceneBrickVisibility;

/// The car, some steps in.
class StepView : public GraphicsTest, public StepViewStage {
protected:
    // The stage base is built first and the members below next, so Step is already set when the
    // body shows it.
    StepView() : StepViewStage(Sku::CAR) { Show(Step); }

    int Heard(const char* event) const { return static_cast<int>(std::ranges::count(Host->EventNames, event)); }
    PlatformMainCamera& MainCamera() const { return *CameraPose().RequireComponent<PlatformMainCamera>(); }
    bool HoldsFullRate() const { return !Host->RefreshRate->GetAllHighRefreshRateRefreshables().empty(); }
    // The angle is taken from the configured pose, not from the last gesture, so turns add up or
    // cancel between checks.
    float DegreesTurned() const { return Quaternion::Angle(CameraPose().Rotation(), Pose.rotation); }
    bool IsOnPose() const { return Vector3::Distance(CameraPose().Position(), Pose.position) < 0.01f; }

    // Bricks and Pose below are read through Step, so it has to stay declared ahead of them.
    BiStep* Step = Sample.Data->Steps.at(Sample.Data->Steps.size() - 1);
    const SceneBrickList Bricks = Step->MainView->ActiveBricks.ToVector();
    // A copy, so tests can derive altered poses from it and still compare with the original.
    const StepCameraData Pose = *Step->MainView->CameraData;
    const Vector2 Middle{Screen::Width() / 2.0f, Screen::Height() / 2.0f};
    int Completions = 0;
    // Handed to calls that take a callback; a test reads Completions to tell whether, and how
    // often, they reported back.
    const Action<> Completed = [this] { ++Completions; };
};

TEST_F(StepView, ADragOrbitsAndTheResetButtonGoesBack) {
    const auto actions = Host->Create<ICameraActionsControl>();
    // Joins the view and the button through events: input that moves the camera shows the button,
    // arrival on the pose hides it, and a click starts a reset of 0.8 s.
    Host->Heard += [&](EventArgument& event) {
        if (event.Is<CameraPositionChangedByInputEventArgument>()) actions->Show(CameraActionButton::ResetCamera);
        if (event.Is<CameraMovedToConfiguredPositionEventArgument>()) actions->Hide(CameraActionButton::ResetCamera);
        if (event.Is<ResetCameraButtonClickedEventArgument>()) View->ResetCameraPosition(0.8f);
    };
    const Bitmap before = Picture("step-view-car");
    EXPECT_FALSE(FindTappable("ResetCamera"));

    // As many pixels as the screen has per inch, so one inch of travel, which turns the camera by
    // about 100 degrees whatever the density.
    Drag(Middle, Middle + Vector2(Utils::GetScreenDpi(), 0), 10);
    RunFor(0.3s);
    EXPECT_NEAR(DegreesTurned(), 100, 1);
    EXPECT_GT(CountDifferences(before, Picture("step-view-orbited"), 20), 5000);
    EXPECT_EQ(Host->TrackedData("interaction-rotate").size(), 1u);
    EXPECT_EQ(Host->TrackedData("expose_element").size(), 1u);

    Tap("ResetCamera");
    RunFor(0.6s);
    // The reset lasts 0.8 s: at 0.6 s the camera is still on its way, at 0.85 s it has arrived.
    EXPECT_FALSE(IsOnPose());
    RunFor(0.25s);
    EXPECT_TRUE(IsOnPose());
    EXPECT_EQ(Heard("CameraReachedTheConfiguredPositionEventArgument"), 1);
    EXPECT_FALSE(FindTappable("ResetCamera"));
}

TEST_F(StepView, PinchPanAndOrbitKeepToTheirLimits) {
    // Measured to the view's present focus point, as that is what zooming moves the camera towards
    // or away from.
    const auto distance = [&] { return Vector3::Distance(CameraPose().Position(), View->GetFocusPoint()); };
    Pinch(Middle, 100, 220, 10);
    EXPECT_LT(distance(), 0.9f * Pose.focusPointDistance);
    EXPECT_EQ(Host->TrackedData("interaction-zoom").size(), 1u);
    // Four strong pinches together ask for more than the pose permits, so the distance ends on its
    // maximum instead of following the fingers.
    for (int round = 0; round < 4; ++round) Pinch(Middle, 900, 50);
    EXPECT_NEAR(distance(), Pose.maxZoomOutDistance, 0.01f);

    View->SetupAllowedGestures(Gestures::Pan);
    // In viewport units, where 0 is the left edge of the picture and 1 the right one.
    const auto modelX = [&] { return View->GetStepCamera()->WorldToViewportPoint(Pose.visibleFitting->Center()).x; };
    for (int round = 0; round < 6; ++round) DragTwoFingers({200, 300}, {1000, 300}, 40);
    // Six drags of 800 pixels would carry the model far off, yet its centre stops near the right
    // edge, at most 0.3 of a picture width beyond it.
    EXPECT_THAT(modelX(), testing::AllOf(testing::Gt(0.9f), testing::Lt(1.3f)));
    EXPECT_EQ(Host->TrackedData("interaction-pan").size(), 6u);

    View->SetupAllowedGestures(Gestures::Swipe);
    View->SetVerticalCameraRotationLimit(80);
    Drag({600, 100}, {600, 500}, 30);
    // At 90 degrees from up the camera looks level, so a value between 80 and 90 means it looks
    // upwards by less than 10 degrees, held there by the limit of 80.
    EXPECT_THAT(Vector3::Angle(CameraPose().Forward(), Vector3::Up), testing::AllOf(testing::Gt(80), testing::Lt(90)));
    // Nor over the top, where the model would hang upside down from its ground.
    for (int round = 0; round < 3; ++round) Drag({600, 500}, {600, 100}, 30);
    // Straight down would be 180, so the drags the other way bring the camera almost above the
    // model.
    EXPECT_GT(Vector3::Angle(CameraPose().Forward(), Vector3::Up), 160);
    EXPECT_GE(CameraPose().Up().y, 0) << "the camera went over the top";
}

TEST_F(StepView, GesturesThatAreNotAllowedTurnNothingYetStillInterruptTutorials) {
    const Vector2 sideways(Utils::GetScreenDpi(), 0);
    const Vector2 upwards(0, Utils::GetScreenDpi());
    View->SetupAllowedGestures(Gestures::None);
    Drag(Middle, Middle + sideways, 10);
    EXPECT_LT(DegreesTurned(), 0.01f);
    // The touch itself interrupts a tutorial, even though it may not move the camera and so
    // reports no change of position.
    EXPECT_GT(Heard("TutorialInterruptEventArgument"), 0);
    EXPECT_EQ(Heard("CameraPositionChangedByInputEventArgument"), 0);

    View->SetupAllowedGestures(Gestures::Swipe);
    View->SetRotationAxis(AllowedRotationAxis::None);
    Drag(Middle, Middle + sideways, 10);
    EXPECT_LT(DegreesTurned(), 0.01f);
    // With swipes allowed but no axis to turn about, the input event is still raised; it tells of
    // the gesture, not of an actual turn.
    EXPECT_GT(Heard("CameraPositionChangedByInputEventArgument"), 0);

    View->SetRotationAxis(AllowedRotationAxis::Horizontal);
    // Under the horizontal setting the upward drag leaves the pose alone, and the sideways one
    // that follows turns the full 100 degrees from it.
    Drag(Middle, Middle + upwards, 10);
    EXPECT_LT(DegreesTurned(), 0.01f);
    Drag(Middle, Middle + sideways, 10);
    EXPECT_NEAR(DegreesTurned(), 100, 1);
}

TEST_F(StepView, AnOrthographicViewZoomsBySizeAndTurnsPerspectiveWhenOrbited) {
    // Works on its own copy, so the step's shared camera data stays in perspective.
    const auto flat = std::make_shared<StepCameraData>(Pose);
    flat->orthographic = true;
    flat->orthographicSize = 10;
    View->MoveCamera(flat, 0);
    const Camera* camera = View->GetStepCamera();
    ASSERT_TRUE(camera->Orthographic);
    const Vector3 place = CameraPose().Position();
    // Taken before the pinch, so that events from the setup do not count towards the check below.
    const int changes = Heard("CameraPositionChangedByInputEventArgument");

    // Two fingers that start to move can make a one-sample swipe first, which would already turn it.
    View->SetupAllowedGestures(Gestures::Pinch);
    Pinch(Middle, 100, 300, 10);
    EXPECT_LT(camera->OrthographicSize, 10);
    // Compared exactly: an orthographic zoom shrinks the visible size and leaves the camera where
    // it stands.
    EXPECT_EQ(CameraPose().Position(), place);
    EXPECT_GT(Heard("CameraPositionChangedByInputEventArgument"), changes);

    View->SetupAllowedGestures(Gestures::All);
    Drag(Middle, Middle + Vector2(Utils::GetScreenDpi(), 0), 10);
    RunFor(1s);
    EXPECT_FALSE(camera->Orthographic);
}

TEST_F(StepView, OfTwoMovesOnlyTheLastArrivesAndBecomesThePoseToGoBackTo) {
    const auto aside = std::make_shared<StepCameraData>(Pose);
    aside->position += Vector3(5, 0, 0);
    aside->target += Vector3(5, 0, 0);
    const int arrivals = Heard("CameraMovedToConfiguredPositionEventArgument");
    // This move needs 1 s and is replaced after 0.5 s by one that needs 0.5 s. The 1.1 s run below
    // outlasts both, so a late arrival of the first would show up as a second completion.
    View->MoveCamera(Step->MainView->CameraData, aside, 1, Completed);
    RunFor(0.5s);
    View->MoveCamera(Step->MainView->CameraData, 0.5f, Completed);
    RunFor(1.1s);
    EXPECT_EQ(Completions, 1);
    EXPECT_EQ(Heard("CameraMovedToConfiguredPositionEventArgument"), arrivals + 1);
    // Compares pointers: the view has to hold the step's own camera data, not an equal copy or the
    // abandoned target.
    EXPECT_EQ(View->GetCameraData(), Step->MainView->CameraData);
    View->RotateCamera({0.5f, 0});
    // With a duration of 0 the reset is done when the call returns, so no frames are needed before
    // the check.
    View->ResetCameraPosition(0);
    EXPECT_TRUE(IsOnPose());

    const auto sizes = Host->Collect<RecalculateCameraDataEventArgument>();
    View->RecalculateCameraData(1079.9f, 2339.2f);
    ASSERT_EQ(sizes->size(), 1u);
    // The fraction is cut off, not rounded: 1079.9 becomes 1079, where rounding would give 1080.
    EXPECT_EQ(sizes->front().ViewportWidth, 1079);
    EXPECT_EQ(sizes->front().ViewportHeight, 2339);
}

TEST_F(StepView, ADoubleTapResetsOnlyWithoutFlyInData) {
    View->RotateCamera({0.5f, 0});
    // An empty list still counts as fly-in data and keeps the double tap from resetting;
    // std::nullopt further down is what takes the data away.
    View->SetBrickAnimations(std::vector<SceneBrickAnimationData>());
    DoubleTap(Middle);
    RunFor(1s);
    EXPECT_FALSE(IsOnPose());

    View->SetBrickAnimations(std::nullopt);
    DoubleTap(Middle);
    RunFor(0.85s);
    EXPECT_TRUE(IsOnPose());
    // Two double taps were made, but just the one without fly-in data is announced, and neither
    // leaves a single tap in the tracking.
    EXPECT_EQ(Heard("DoubleTapEventArgument"), 1);
    EXPECT_THAT(Host->TrackedData("single-tap"), testing::IsEmpty());
}

TEST_F(StepView, AResetBringsTheFocusBackAndKeepsAReferenceGivenMeanwhile) {
    View->RotateCamera({0.5f, 0});
    View->ResetCameraPosition(0.8f);
    const auto other = std::make_shared<StepCameraData>(Pose);
    other->target += Vector3(1, 0, 0);
    // Given while the reset is running. The camera still ends on the old pose and its focus on the
    // old target, but the new data stays the reference and is not overwritten on arrival.
    View->SetGesturesReferenceCameraData(other);
    RunFor(0.85s);
    EXPECT_TRUE(IsOnPose());
    EXPECT_EQ(View->GetCameraData(), other);
    EXPECT_EQ(View->GetFocusPoint(), Pose.target);
}

TEST_F(StepView, RequestsThatCannotBeMetLeaveNobodyWaiting) {
    View->Setup(Bricks);
    // After a fresh setup there is no pose to go back to yet, so the callback stays silent; once a
    // move has supplied one, the same call reports at once.
    View->ResetCameraPosition(0, Completed);
    EXPECT_EQ(Completions, 0);
    View->MoveCamera(Step->MainView->CameraData, 0);
    View->ResetCameraPosition(0, Completed);
    EXPECT_EQ(Completions, 1);

    View->SetBypassRenderingState(true);
    // Both ask for fades of 1 s, yet with rendering bypassed they call back before returning,
    // which takes the count from 1 to 3 without a frame being run. The bricks stay visible.
    View->GhostBricks(Bricks, 1, Completed);
    View->HideGhostBricks(Bricks, 1, Completed);
    EXPECT_EQ(Completions, 3);
    EXPECT_TRUE(Bricks[0]->IsVisible());

    View->SetCustomization(StepVisualizerCustomization());
    EXPECT_EQ(MainCamera().SpecialClearMode, TRPSpecialClearMode::None);
}

TEST_F(StepView, ShownGhostedSilhouettedAndHiddenBricksLookDifferent) {
    View->ResetOutline();
    std::vector<Bitmap> pictures{Picture()};
    View->GhostBricks(Bricks, 0);
    pictures.push_back(Picture("step-view-ghosted"));
    View->ApplySilhouette(Bricks, 0.6f, 0);
    pictures.push_back(Picture("step-view-silhouette"));
    View->HideBricks(0);
    pictures.push_back(Picture());
    // Compares each pair of the four pictures once, six comparisons in all; b stays below a, so no
    // picture meets itself.
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = 0; b < a; ++b) EXPECT_GT(CountDifferences(pictures[a], pictures[b], 8), 5000) << a << " " << b;
}

TEST_F(StepView, FadesAreReplacedByTheirKindAndSettledByAnInstantGhostCall) {
    View->HideBricks(Bricks, 1, Completed);
    RunFor(0.5s);
    // Halfway through the fade the bricks are still ghosted, with the alpha at about half; they
    // become hidden at its end.
    EXPECT_EQ(Bricks[0]->Visibility, Ghosted);
    EXPECT_NEAR(MainCamera().GhostAlpha, 0.5f, 0.04f);
    // Replaces the running fade, whose callback is dropped. The new one's callback starts another
    // hide from within, an instant one, and that accounts for the single completion.
    View->HideBricks(Bricks, 0.2f, [&] { View->HideBricks(Bricks, 0, Completed); });
    RunFor(1s);
    EXPECT_EQ(Completions, 1);
    EXPECT_EQ(Bricks[0]->Visibility, Hidden);

    // Two fades of different kinds run side by side, and the full refresh rate is held for them.
    View->GhostBricks({Bricks[0]}, 1, Completed);
    View->HideGhostBricks({Bricks[1]}, 1, Completed);
    EXPECT_TRUE(HoldsFullRate());
    // An instant call settles running fades even with an empty list. Their callbacks are not
    // called, so the count is still 1 after more than their full second.
    View->GhostBricks({}, 0);
    View->ShowBricks(Bricks, 0);
    EXPECT_FALSE(HoldsFullRate());
    RunFor(1.5s);
    EXPECT_EQ(Completions, 1);
    EXPECT_TRUE(Bricks[0]->IsVisible() && Bricks[1]->IsVisible());
    // The alpha returns to its resting value instead of staying where the interrupted fades left
    // it.
    EXPECT_EQ(MainCamera().GhostAlpha, 0.25f);
}

/// How the cameras find every brick, and what the view and the counts keep of them.
struct BrickState {
    std::vector<SceneBrickVisibility> Visibilities;
    std::vector<int> Layers;
    int Ghosted = 0;
    int Silhouetted = 0;
    std::size_t Transparent = 0;
    int Colliders = 0;

    static BrickState Of(const SceneBrickList& bricks) {
        // These counts cover the whole scene; the list passed in decides only which visibilities
        // and layers are recorded.
        BrickState state{.Ghosted = VisibilityManager::GhostedBrickCount(),
                         .Silhouetted = VisibilityManager::SilhouetteBrickCount(),
                         .Transparent = VisibilityManager::TransparentBrickRefCount().size(),
                         .Colliders = Count(FindComponents<BoxCollider>())};
        for (const SceneBrick* brick : bricks) {
            // Order matters: entries are compared by position, so two states have to be taken from
            // the same list.
            state.Visibilities.push_back(brick->Visibility);
            for (const Renderer* renderer : brick->Renderers)
                state.Layers.push_back(renderer->GetSceneObject()->Layer());
        }
        return state;
    }
    // Compares member by member, so a field added above takes part without further work.
    bool operator==(const BrickState&) const = default;
};

/// Which bricks a fly-in would reveal, that is which ones the view was last told to show rather than hide.
std::vector<bool> RevealedByAFlyIn(IStepVisualizerControl& view, const SceneBrickList& bricks) {
    std::vector<SceneBrickAnimationData> flights;
    // No direction is given, and such bricks appear as soon as the animation starts, so visibility
    // can be read straight after playing, without frames.
    for (const Handle<SceneBrick>& brick : bricks) flights.push_back({.Brick = brick});
    view.SetBrickAnimations(std::move(flights));
    view.PlayBrickAnimations();
    return Map(bricks, [](const SceneBrick* brick) { return brick->IsVisible(); });
}

TEST_F(StepView, ShowingOnlySomeBricksEndsAsHidingAllAndShowingThoseWould) {
    const SceneBrickList& all = Sample.Data->SceneBricksList;
    const SceneBrickList earlier = Sample.Data->Steps.at(3)->MainView->ActiveBricks.ToVector();
    // If the earlier step already held every brick, showing it would hide nothing and the
    // comparison would prove little.
    ASSERT_LT(earlier.size(), all.size());
    const std::size_t count = all.size();
    // Step lists that are stretches of one order, as a sub-build's views are, and of one that holds some bricks
    // twice, where two stretches may share a brick outside their overlap.
    const auto order = std::make_shared<const SceneBrickList>(all);
    // The stretches share one underlying list and differ in start and size, so the view can tell
    // that they overlap.
    const auto stretch = [&](std::size_t start, std::size_t size) { return SharedSceneBrickList(order, start, size); };
    SceneBrickList twice = all;
    twice.insert(twice.end(), all.begin(), all.begin() + 3);
    // The first three bricks stand at both ends. Going from the stretch at 0 to the one at 3 drops
    // positions 0 to 2, but the same bricks return at the end of the second stretch, so hiding
    // whatever was dropped would lose them.
    const auto repeating = std::make_shared<const SceneBrickList>(std::move(twice));
    View->SetShouldCreateBrickColliders(true);
    // Where the view may stand before each list is shown: as the last list left it, some bricks ghosted,
    // silhouetted or hidden, an outline on the new ones, or nothing shown. A list shown after another may be
    // mended where it differs rather than walk the whole model again.
    const std::vector<std::function<void()>> starts{
        [] {},
        [&] {
            View->GhostBricks(SceneBrickList(Bricks.begin(), Bricks.begin() + 3), 0);
            View->ApplySilhouette({Bricks[3]}, 0.5f, 0);
            View->HideBricks(SceneBrickList{Bricks[4]}, 0);
        },
        [&] {
            View->GhostBricks(SceneBrickList(Bricks.begin(), Bricks.begin() + 2), 0);
            View->ApplySilhouette({Bricks[2]}, 0.5f, 0);
        },
        [&] { View->ApplyOutline(ToVector(Step->Bricks), {}, {}); },
        [&] { View->HideBricks(0); },
    };
    // With n bricks, the fifth sequence goes from the first quarter to n/2 up to 3n/4, which does
    // not overlap it, then to n/8 up to 5n/8, which partly does, and last to a list of its own
    // that shares no order with them.
    const std::vector<std::vector<SharedSceneBrickList>> sequences{
        {earlier, earlier},
        {Bricks, Bricks},
        {SceneBrickList{}, SceneBrickList{}},
        {stretch(0, count / 2), stretch(0, count / 2), stretch(0, count / 4), stretch(count / 8, count / 2),
         stretch(0, count)},
        {stretch(0, count / 4), stretch(count / 2, count / 4), stretch(count / 8, count / 2), Bricks},
        {SharedSceneBrickList(repeating, 0, count + 3), SharedSceneBrickList(repeating, 3, count)},
    };
    const auto play = [&](const std::function<void()>& start, const std::vector<SharedSceneBrickList>& lists,
                          const std::function<void(const SharedSceneBrickList&)>& show) {
        // Puts the view back on the same step, so that both ways of showing begin alike and
        // nothing carries over from the previous run.
        Show(Step);
        std::vector<BrickState> states;
        for (const SharedSceneBrickList& shown : lists) {
            // Applied before each list and not just the first, so the disturbance also falls
            // between two lists shown in a row.
            start();
            {
                // The inner block ends the hold before the state is read, so the layers compared
                // are those left after its release.
                const VisibilityManager::LayerHold hold;
                show(shown);
            }
            states.push_back(BrickState::Of(all));
        }
        // The fly-in changes what is visible, so it runs last, when the states have been
        // collected.
        return std::pair(states, RevealedByAFlyIn(*View, all));
    };
    // Six sequences by five starts give 30 combinations, each played in both ways; the trace names
    // the one that fails.
    for (std::size_t sequence = 0; sequence < sequences.size(); ++sequence) {
        for (std::size_t start = 0; start < starts.size(); ++start) {
            SCOPED_TRACE(testing::Message() << "sequence " << sequence << ", start " << start);
            const auto twoCalls = play(starts[start], sequences[sequence], [&](const SharedSceneBrickList& shown) {
                // The reference result: hide everything, then show the list. The single call below
                // has to end in the same state.
                View->HideBricks(0, true, {});
                View->ShowBricks(shown, 0);
            });
            const auto oneCall = play(starts[start], sequences[sequence],
                                      [&](const SharedSceneBrickList& shown) { View->ShowOnlyBricks(shown, true); });
            EXPECT_TRUE(oneCall.first == twoCalls.first);
            EXPECT_EQ(oneCall.second, twoCalls.second);
        }
    }
}

TEST_F(StepView, BricksFlyInOneAfterAnotherAndATapReplaysThat) {
    const auto positionOf = [&](int index) { return Bricks[index]->GetTransform()->Position(); };
    // The resting places, read before an animation can move the bricks; later offsets are
    // distances from them.
    const std::array places{positionOf(0), positionOf(1)};
    const auto offsetOf = [&](int index) { return Vector3::Distance(positionOf(index), places[index]); };
    View->SetBrickAnimations(
        {{{Bricks[0], BrickAnimationDirection::Up, 3}, {Bricks[1], BrickAnimationDirection::Left, 3}, {Bricks[2]}}});
    View->PlayBrickAnimations();
    RunFor(0.3s);
    // About half of the 3 units remain after 0.3 s. The second brick waits hidden for its turn,
    // while the third, without a direction, is visible from the start.
    EXPECT_NEAR(offsetOf(0), 1.5f, 0.3f);
    EXPECT_TRUE(Bricks[0]->IsVisible() && Bricks[1]->IsHidden() && Bricks[2]->IsVisible());
    RunFor(0.5s);
    EXPECT_NEAR(offsetOf(0), 0, 1e-4);
    // The second brick is as far along at 0.8 s as the first was at 0.3 s, so they set off about
    // half a second apart.
    EXPECT_NEAR(offsetOf(1), 1.5f, 0.3f);
    RunFor(0.75s);
    // The run has lasted 1.55 s here and 1.65 s at the next check; completion is reported in
    // between, and once for the whole sequence rather than per brick.
    EXPECT_EQ(Heard("BrickAnimationCompleteEventArgument"), 0);
    RunFor(0.1s);
    EXPECT_EQ(Heard("BrickAnimationCompleteEventArgument"), 1);

    Tap(Middle);
    RunFor(0.4s);
    EXPECT_NEAR(offsetOf(1), 0, 1e-4);
    RunFor(0.45s);
    // The second brick had come to rest; standing more than 2.5 of 3 units away, it is near the
    // start of a new flight, so the tap has begun the animation again.
    EXPECT_GT(offsetOf(1), 2.5f);

    View->PlayBrickAnimations();
    // Stopping in the same frame puts the bricks on their places and shows them. The 3 s that
    // follow outlast the animation, yet add no completion event.
    View->StopBrickAnimations();
    EXPECT_NEAR(offsetOf(0) + offsetOf(1), 0, 1e-4);
    EXPECT_TRUE(Bricks[1]->IsVisible());
    RunFor(3s);
    EXPECT_EQ(Heard("BrickAnimationCompleteEventArgument"), 1);
    EXPECT_FALSE(HoldsFullRate());
}

TEST_F(StepView, ABrickWithoutItsPartsFliesAlongItsOwnAxes) {
    LogCapture log;
    Transform* brick = Bricks[0]->GetTransform();
    while (brick->ChildCount() > 0) brick->GetChild(0)->GetSceneObject()->DestroyImmediate();
    const Vector3 place = brick->Position();
    View->SetBrickAnimations({{{Bricks[0], BrickAnimationDirection::Up, 3}}});
    View->PlayBrickAnimations();
    RunFor(0.3s);
    // Without parts the flight keeps its usual distance and timing, halfway at 0.3 s, and logs no
    // error.
    EXPECT_NEAR(Vector3::Distance(brick->Position(), place), 1.5f, 0.3f);
    RunFor(2s);
    EXPECT_NEAR(Vector3::Distance(brick->Position(), place), 0, 1e-4);
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(StepView, TheCustomisationAnimationEndsOnItsLastKeyframe) {
    ScenePart* part = Bricks[1]->Parts.front();
    const Vector3 end(1, 2, 3);
    // Three steps: an instant one with the third brick, then the first brick, then the second with
    // a keyframe that takes its part to the end position.
    View->DoExpandAnimation({{.IsInstant = true, .Bricks = {Bricks[2]}},
                             {.Bricks = {Bricks[0]}},
                             {.Bricks = {Bricks[1]}, .CustomizeBrickAnimationData = {{part, end, {}}}}});
    RunFor(0.9s);
    EXPECT_TRUE(Bricks[0]->IsVisible() && Bricks[1]->IsHidden() && Bricks[2]->IsHidden());
    View->StopBrickAnimations();
    // Stopping during the second step jumps to the state after the last one, including the part's
    // final position, instead of freezing what is on screen.
    EXPECT_TRUE(Bricks[0]->IsHidden() && Bricks[1]->IsVisible());
    EXPECT_EQ(part->GetTransform()->Position(), end);
    EXPECT_FALSE(HoldsFullRate());
}

TEST_F(StepView, ATapFindsABrickBehindOneThatHadCollidersAlready) {
    const auto taps = Host->Collect<BrickTappedEventArgument>();
    View->SetShouldCreateBrickColliders(true);
    // The first brick gets its collider ahead of the others, so the next call meets a list that is
    // partly done and still has to serve the rest.
    View->ToggleColliders({Bricks[0]}, true);
    View->ToggleColliders(Bricks, true);
    EXPECT_TRUE(Bricks.back()->GetComponentInChildren<BoxCollider>());
    // Aims at the point of the screen where the centre of the last brick's collider is projected.
    Tap(View->GetStepCamera()
            ->WorldToScreenPoint(Bricks.back()->GetComponentInChildren<BoxCollider>()->WorldBounds().Center)
            .XY());
    RunFor(0.6s);
    EXPECT_EQ(taps->size(), 1u);

    View->ToggleColliders(false);
    EXPECT_FALSE(FindComponent<BoxCollider>());
}

TEST_F(StepView, DaylightAndOutlinesComeBackHoweverTheDarkEnds) {
    MainCamera().ForcedIntensity = 0;
    View->ResetOutline();
    // Set before the daylight picture is taken, so the later comparisons also require the outline
    // to return.
    View->ApplyOutline({Bricks.front()}, {});
    const Bitmap day = Picture();
    View->DoDarkenSceneAnimation({Bricks.back()}, Completed);
    RunFor(3.1s);
    EXPECT_LT(PixelAtFraction(Picture("step-view-dark"), 0.02f, 0.9f).b, 50);
    View->DoLightenSceneAnimation(Completed, 1.5f);
    RunFor(3.1s);
    EXPECT_EQ(Completions, 2);
    EXPECT_EQ(CountDifferences(day, Picture(), 2), 0);

    // Each round is cut off after 2 s, first by a second darkening and then by the reset, so
    // neither callback runs and the count stays at 2.
    for (int round = 0; round < 2; ++round) {
        View->DoDarkenSceneAnimation({Bricks.back()}, Completed);
        RunFor(2s);
    }
    View->ResetDarkenAnimation();
    RunFor(2s);
    EXPECT_EQ(Completions, 2);
    EXPECT_EQ(CountDifferences(day, Picture(), 2), 0);

    View->DoDarkenSceneAnimation({});
    RunFor(2s);
    // Disposed while still dark: ambient light is shared beyond the view, so it has to be back at
    // 1 even though no lightening was requested.
    View->Dispose();
    RunFrames(2);
    EXPECT_EQ(AmbientLighting::Current().Intensity, 1);
    EXPECT_FALSE(FindComponent<Camera>(true));
}

TEST_F(StepView, TheCameraFollowsATutorialsHand) {
    using namespace Ui;
    auto* hand = Node("Hand")
                     .With<TutorialHand>()
                     .Into(&TutorialHand::FingerTip)
                     .Children({Node().Into(&TutorialHand::DefaultFinger), Node().Into(&TutorialHand::PressedFinger)})
                     .Build<TutorialHand>(Host->Root);
    hand->SetPressed(true);
    const auto tutorial =
        std::make_shared<TutorialAnimation>(TutorialCommonConstants::RotateTutorialName, TutorialAnimationType::Scene);
    tutorial->LeftHand = hand;
    tutorial->Sequence = Sequence::Create();
    EXPECT_TRUE(View->HandleTutorialAnimation(tutorial));

    RunFor(1s);
    // Half an inch of hand travel turns the camera by 50 degrees, the same rate as a finger's drag
    // of one inch for 100.
    hand->GetTransform()->Translate({Utils::GetScreenDpi() / 2, 0, 0});
    RunFrames(2);
    EXPECT_NEAR(DegreesTurned(), 50, 1);
    tutorial->Sequence.Kill();
    View->HandleTutorialFinished(true);
    RunFor(0.3s);
    EXPECT_TRUE(IsOnPose());
}

// The zoom tutorial's hands spread and close again, and the camera follows them. Where frames came slowly, as in a
// window on a busy machine, the model swung into the camera and out to a speck, for the same travel of the hands.
TEST_F(StepView, TheZoomTutorialsHandsZoomAsFarAtAnyFrameRateAndNeverPastTheModel) {
    using namespace Ui;
    const auto makeHand = [&](const char* name) {
        return Node(name)
            .With<TutorialHand>()
            .Into(&TutorialHand::FingerTip)
            .Children({Node().Into(&TutorialHand::DefaultFinger), Node().Into(&TutorialHand::PressedFinger)})
            .Build<TutorialHand>(Host->Root);
    };
    TutorialHand* left = makeHand("Left");
    TutorialHand* right = makeHand("Right");
    // Both hands start from the same point, so the gap between them grows from zero and closes to
    // zero again.
    left->GetTransform()->SetPosition(Vector3(Middle));
    right->GetTransform()->SetPosition(Vector3(Middle));
    const auto tutorial =
        std::make_shared<TutorialAnimation>(TutorialCommonConstants::ZoomTutorialName, TutorialAnimationType::Scene);
    tutorial->LeftHand = left;
    tutorial->RightHand = right;
    tutorial->Sequence = Sequence::Create();
    ASSERT_TRUE(View->HandleTutorialAnimation(tutorial));
    RunFor(1s);

    const auto distance = [&] { return Vector3::Distance(CameraPose().Position(), View->GetFocusPoint()); };
    // Each hand goes 3 cm out and back, in frames of that many seconds.
    const auto spreadAndClose = [&](float frameSeconds) {
        // Each way takes 1.2 s: 72 frames at 1/60 s, 24 at 1/20 s and 6 at 1/5 s. Rounding keeps a
        // quotient just under a whole number from losing a frame.
        const int frames = static_cast<int>(std::lround(1.2f / frameSeconds));
        // The 3 cm are split over the frames, so the total travel is the same at each rate and
        // only the step size differs.
        const Vector3 reach(3 * DeviceUtils::ScreenPixelsPerCm() / frames, 0, 0);
        std::pair<float, float> nearestAndBack{distance(), 0};
        for (const float way : {1.0f, -1.0f})
            for (int frame = 0; frame < frames; ++frame) {
                // The hands move in opposite directions; a way of 1 spreads them and -1 brings
                // them back together.
                right->GetTransform()->Translate(way * reach);
                left->GetTransform()->Translate(-way * reach);
                FrameLoop::RunFrame(Seconds(frameSeconds));
                // Sampled after each frame, because the closest approach comes around the turn and
                // can't be read from the final distance.
                nearestAndBack.first = Math::Min(nearestAndBack.first, distance());
            }
        nearestAndBack.second = distance();
        return nearestAndBack;
    };
    // The run at 60 frames a second sets the nearest distance that the slower runs must match
    // within 5 percent.
    const auto [nearest, back] = spreadAndClose(1.0f / 60);
    EXPECT_LT(nearest, 0.5f * Pose.focusPointDistance);
    EXPECT_NEAR(back, Pose.focusPointDistance, 0.02f * Pose.focusPointDistance);
    for (const float frameSeconds : {1.0f / 20, 1.0f / 5}) {
        SCOPED_TRACE(fmt::format("frames of {} s", frameSeconds));
        const auto [slowNearest, slowBack] = spreadAndClose(frameSeconds);
        EXPECT_NEAR(slowNearest, nearest, 0.05f * nearest);
        EXPECT_NEAR(slowBack, Pose.focusPointDistance, 0.02f * Pose.focusPointDistance);
    }
    tutorial->Sequence.Kill();
    View->HandleTutorialFinished(true);
}

TEST_F(StepView, TheCalloutButtonSwitchesViewsUnlessLocked) {
    const auto actions = Host->Create<ICameraActionsControl>();
    const auto changes = Host->Collect<ViewChangeEventArgument>();
    Step->HasCallout() = true;
    Step->CurrentView = Step->MainView;
    // Another step's main view serves as the one extra view, so the button has two views to switch
    // between.
    Step->ExtraViews = {Sample.Data->Steps.front()->MainView};
    actions->Setup(Step, Step->MainView);
    actions->Show(CameraActionButton::Callout | CameraActionButton::ResetCamera);
    RunFor(0.3s);
    Tap("Callout");
    ASSERT_EQ(changes->size(), 1u);
    // The button only announces the chosen view through the event. The test stores it as current,
    // which is why the next successful tap leads back to the main view.
    Step->CurrentView = changes->back().SelectedViewInfo;
    EXPECT_EQ(Step->CurrentView, Step->ExtraViews[0]);

    actions->Show(CameraActionButton::Callout);
    actions->SetLocked(CameraActionButton::Callout, true);
    const std::vector<Engine::SceneObject*> callout = Engine::ScreenSearch::FindActive("Callout");
    ASSERT_EQ(callout.size(), 1u);
    EXPECT_FALSE(IsTappable(callout[0])) << "a locked button is not in reach";
    // Taps the locked button's place all the same; the total of two changes at the end shows that
    // this tap added none.
    Tap(callout[0]);
    RunFor(0.5s);
    Picture("camera-actions");
    actions->SetLocked(CameraActionButton::Callout, false);
    Tap("Callout");
    ASSERT_EQ(changes->size(), 2u);
    EXPECT_EQ(changes->back().SelectedViewInfo, Step->MainView);
}

class StepViewOnDevice : public GraphicsTest, public testing::WithParamInterface<bool> {};

TEST_P(StepViewOnDevice, TheLighthouseFillsThePictureAndLeavesItsEdgesClear) {
    // Has to come before the stage is built, so that the view is set up for the tablet's screen
    // from the start.
    if (GetParam()) Device::Describe(Device::SimulatedTablet());
    const StepViewStage stage(Sku::LIGHTHOUSE, "Lighthouse");
    stage.View->SetBackgroundColor(Color::FromHex(0xDCEBF7));
    for (const int index : {40, Count(stage.Sample.Data->Steps) - 1}) {
        stage.Show(stage.Sample.Data->Steps.at(index));
        const Bitmap picture = stage.Picture(Format("lighthouse-{0}-{1}", GetParam() ? "tablet" : "phone", index));
        // Pixels that differ from the background colour belong to the model, so this demands that
        // it covers more than 10000 of them.
        EXPECT_GT(Count(picture.Pixels) - CountPixels(picture, Color::FromHex(0xDCEBF7)), 10000);
        // Looks at the middle column just inside the top and bottom edges, where background must
        // remain if the model is not to be cut off.
        for (const float edge : {0.01f, 0.99f})
            EXPECT_THAT(PixelAtFraction(picture, 0.5f, edge), IsColor(Color::FromHex(0xDCEBF7)));
    }
}

// Bool yields false and true, which the test reads as phone and tablet.
INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, StepViewOnDevice, testing::Bool());

} // namespace
