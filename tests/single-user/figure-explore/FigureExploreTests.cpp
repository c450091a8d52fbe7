/*
 * Explores a finished model with a walking and flying figure, driven by presses and drags on the
 * real controls. The fixture shows the last building step that has bricks; Land opens the control
 * and waits for the figure to accept input, and the tests then steer it and compare positions,
 * angles and pictures. Leaving must restore the scene, so those tests record the camera, the
 * bricks and the pipeline before opening and compare them after Dispose. The last two tests check
 * the size of the box and a joystick without its parts.
 */
#include "engine/device/Screen.h"
#include "engine/graphics/pipeline/RenderPipeline.h"
#include "rendering/TavoRenderPipeline.h"
#include "scene/SceneBrick.h"
#include "single-user/figure-explore/TokkelinExploreBoundary.h"
#include "single-user/figure-explore/TokkelinExplorePresentation.h"
#include "support/engine/Gestures.h"
#include "support/visualizer/StepViewStage.h"
#include "timeline/data/ViewInfo.h"

namespace QudaPlatform {
namespace {

using namespace Testing;

/// Where an object hangs and how, to compare before and after.
struct Placement {
    // The values are copied when a Placement is made, and the defaulted comparison uses each
    // member's own equality, so it can be compared later with the same transform.
    Handle<Transform> Parent;
    Vector3 Position;
    Quaternion Rotation;
    Vector3 Scale;

    explicit Placement(const Transform& transform)
        : Parent(transform.Parent()),
          Position(transform.LocalPosition()),
          Rotation(transform.LocalRotation()),
          Scale(transform.LocalScale()) {}
    bool operator==(const Placement&) const = default;
};

/// The workshop's finished room in a real step view, explored with a real figure.
struct FigureExplore : GraphicsTest {
    // Each match replaces the one before, so the loop ends with the last building step whose main
    // view has active bricks. Require stops the test if there is none. Tests may therefore count
    // on View having at least one brick.
    FigureExplore() {
        BiStep* last = nullptr;
        for (TimelineStep* step : Stage.Sample.Timeline->Timeline())
            if (auto* building = step->As<BiStep>(); building && !building->MainView->ActiveBricks.empty())
                last = building;
        View = Require(last).MainView;
        Stage.Show(last);
        Stage.View->ResetOutline();
    }

    // The control moves the camera through the callback, which hands the target, the duration and
    // the completion on to the step view. The target view is the shown step's own camera data.
    Ref<ITokkelinExploreControl> Open() {
        return Stage.Host->Create<ITokkelinExploreControl>(ITokkelinExploreControl::Options{
            .StepVisualizer = Stage.View.Get(),
            .ViewInfo = View,
            .CameraPositioningBehaviour = [view = Handle<IStepVisualizerControl>(Stage.View.Get())](
                                              std::shared_ptr<StepCameraData> to, float duration,
                                              Action<> onComplete) { view->MoveCamera(to, duration, onComplete); },
            .HoYMCameraData = View->CameraData,
        });
    }

    /// Opens it and waits until the figure takes input.
    Ref<ITokkelinExploreControl> Land() {
        // The figure does not exist at once, so the condition tests for it before asking whether
        // it takes input. Eight seconds is the limit for the whole drop.
        auto control = Open();
        EXPECT_TRUE(RunUntil([] { return Figure() && Figure()->IsInputEnabled(); }, 8s));
        return control;
    }

    // Gives null while no figure exists, which the tests for leaving rely on. Feet uses the result
    // directly, so call that only after Land.
    static ModelExplorerController* Figure() { return FindComponent<ModelExplorerController>(); }
    static Vector3 Feet() { return Figure()->GetTransform()->Position(); }
    static Vector2 Middle(std::string_view name) { return ScreenCenterOf(&Require(FindTappable(name))); }
    Camera& StepCamera() const { return *Stage.View->GetStepCamera(); }

    StepViewStage Stage{Sku::WORKSHOP, "Workshop"};
    Ref<ViewInfo> View;
};

TEST_F(FigureExplore, ItDropsToTheFigureWalksFliesAndLandsOnADoubleTapOfTheDownButton) {
    auto control = Land();
    EXPECT_FLOAT_EQ(StepCamera().FieldOfView, 45);
    // The step view's own camera serves as the figure's eyes, so it must sit within 0.05 of the
    // eye point.
    EXPECT_LT(Vector3::Distance(StepCamera().GetTransform()->Position(), Figure()->EyePoint()->Position()), 0.05f);
    const Bitmap landed = StepViewStage::Picture("figure-explore-landed");

    // Forwards on the stick: the figure walks along the view, and keeps to the floor.
    const Vector3 start = Feet();
    const Vector3 ahead = StepCamera().GetTransform()->Forward();
    const Vector2 stick = Middle("Joystick");
    Press(stick);
    MoveTo(stick + Vector2(0, 200));
    RunFor(1s);
    Release();
    const Vector3 walked = Feet() - start;
    // Height is dropped from both directions before comparing, so looking down does not count
    // against the walk. A dot product above 0.7 allows about 45 degrees of deviation.
    EXPECT_GT(Vector3::Dot(Vector3(walked.x, 0, walked.z).Normalized(), Vector3(ahead.x, 0, ahead.z).Normalized()),
              0.7f);
    EXPECT_GT(Vector3(walked.x, 0, walked.z).Magnitude(), 2);
    EXPECT_NEAR(walked.y, 0, 0.05f);

    // Steered at the model's middle, it climbs onto the bricks.
    Bounds model = View->ActiveBricks.front()->GetBrickBounds();
    for (SceneBrick* brick : View->ActiveBricks) model.Encapsulate(brick->GetBrickBounds());
    Vector3 toModel = model.Center - Feet();
    toModel.y = 0;
    // The stick steers relative to the view, so the world direction is turned into the eye's own
    // axes: x becomes sideways and z forwards on the stick. It is worked out once and held while
    // the figure walks.
    const Vector3 seen = Figure()->EyePoint()->InverseTransformDirection(toModel.Normalized());
    Press(stick);
    MoveTo(stick + Vector2(seen.x, seen.z) * 200);
    EXPECT_TRUE(RunUntil([&] { return Feet().y > start.y + 0.3f; }, 10s)) << "It never stepped onto the bricks.";
    Release();
    EXPECT_FALSE(Figure()->IsFlying());
    // The picture must differ clearly from the one taken on landing, which shows that the view
    // moved along with the figure.
    EXPECT_GT(CountDifferences(landed, StepViewStage::Picture("figure-explore-walked"), 30), 1000);

    // Holding the up button takes off and climbs.
    const float ground = Feet().y;
    Press(Middle("UpButton"));
    RunFor(1.5s);
    Release();
    EXPECT_TRUE(Figure()->IsFlying());
    EXPECT_GT(Feet().y, ground + 1);

    RunFor(1s);
    Tap(Middle("DownButton"));
    RunFor(1s);
    EXPECT_TRUE(Figure()->IsFlying()) << "A single tap only sinks.";
    DoubleTap(Middle("DownButton"));
    // Flying must be over within two frames, whereas input may take up to four seconds to come
    // back, so the two are checked separately.
    RunFrames(2);
    EXPECT_FALSE(Figure()->IsFlying());
    ASSERT_TRUE(RunUntil([] { return Figure()->IsInputEnabled(); }, 4s));
    EXPECT_LT(Feet().y, ground + 1.5f) << "It walked back down onto the mesh.";
}

TEST_F(FigureExplore, TheStickPointsFromItsMiddleToTheFingerAndSpringsBack) {
    auto control = Land();
    const auto* joystick = FindComponent<Joystick>();
    const Vector2 stick = Middle("Joystick");
    Press(stick);
    MoveTo(stick + Vector2(30, -30));
    // Equal offsets to the right and down must give equal and opposite outputs, and this close to
    // the middle the stick must not reach its full length of 1.
    EXPECT_NEAR(joystick->Output().x, -joystick->Output().y, 0.01f);
    EXPECT_GT(joystick->Output().x, 0.05f);
    EXPECT_LT(joystick->Output().Magnitude(), 1);
    // A finger far outside the stick still gives no more than -1 sideways.
    MoveTo(stick + Vector2(-2000, 0));
    EXPECT_NEAR(joystick->Output().x, -1, 0.01f);
    EXPECT_NEAR(joystick->Output().y, 0, 0.01f);
    Release();
    RunFrames();
    // Both must be exactly zero, or the figure would creep on after the finger has gone.
    EXPECT_EQ(joystick->Output(), Vector2());
    EXPECT_EQ(joystick->Knob->AnchoredPosition(), Vector2());
}

TEST_F(FigureExplore, ADragTurnsTheViewTiltsItNoFurtherThanItsLimitAndStopsWithTheFinger) {
    auto control = Land();
    const Vector2 screen = Vector2Int{Screen::Width(), Screen::Height()}.ToVector2();
    const Vector3 before = StepCamera().GetTransform()->Forward();
    Drag({screen.x * 0.6f, screen.y * 0.6f}, {screen.x * 0.4f, screen.y * 0.6f});
    RunFor(0.5s);
    const Vector3 turned = StepCamera().GetTransform()->Forward();
    // A positive angle about the up axis is a turn to the right.
    EXPECT_GT(Vector3::SignedAngle(before, turned, Vector3::Up), 5) << "Dragging to the left turns to the right.";
    RunFor(1s);
    // Another second without a finger may turn the view by less than one degree, which rules out a
    // glide.
    EXPECT_LT(Vector3::Angle(turned, StepCamera().GetTransform()->Forward()), 1) << "It stopped with the finger.";

    Drag({screen.x * 0.5f, screen.y * 0.2f}, {screen.x * 0.5f, screen.y * 0.9f}, 60);
    RunFor(0.5s);
    // This is the x component of a quaternion, not an angle. For a pure tilt it is the sine of
    // half the angle, so 0.65 stands for about 81 degrees, and the extra 0.001 allows for
    // rounding.
    EXPECT_LE(std::abs(Figure()->EyePoint()->LocalRotation().x), 0.651f);
    EXPECT_LT(StepCamera().GetTransform()->Forward().y, -0.5f) << "Dragging up looks down.";
}

TEST_F(FigureExplore, FlyingDownToTheFloorLands) {
    auto control = Land();
    Press(Middle("UpButton"));
    RunFor(1s);
    Release();
    ASSERT_TRUE(Figure()->IsFlying());
    // The stick carries it off the model, and the down button takes it to the floor.
    const Vector2 stick = Middle("Joystick");
    Press(stick);
    MoveTo(stick + Vector2(0, -200));
    RunFor(4s);
    Release();
    Press(Middle("DownButton"));
    // The button stays pressed and there is no double tap, so only reaching the floor can end the
    // flight.
    EXPECT_TRUE(RunUntil([] { return !Figure()->IsFlying(); }, 20s));
    Release();
}

TEST_F(FigureExplore, LeavingPutsBackTheBricksTheCameraAndThePipeline) {
    // The cast to a reference throws if another pipeline is in use. Keeping a reference lets the
    // later checks read the live settings.
    auto& pipeline = dynamic_cast<TavoRenderPipelineAsset&>(*RenderPipeline::Asset());
    const float occlusion = pipeline.Settings.SSAOParameters.Radius;
    const Placement camera(*StepCamera().GetTransform());
    const float fov = StepCamera().FieldOfView;
    const float nearPlane = StepCamera().NearClipPlane;
    std::vector<Placement> bricks;
    for (SceneBrick* brick : View->ActiveBricks) bricks.emplace_back(*brick->GetTransform());
    const Bitmap before = StepViewStage::Picture("figure-explore-before");
    // This collider exists before the control opens, so the test can see that it is switched off
    // meanwhile and is the only one left afterwards.
    auto* shadowPlane = SceneObject::Create("ShadowPlane(Clone)")->AddComponent<BoxCollider>();

    auto control = Land();
    EXPECT_FLOAT_EQ(pipeline.Settings.SSAOParameters.Radius, 0.1f);
    EXPECT_TRUE(SceneObject::Find("TokkelinExploreRoot/TokkelinExploreBoundaries"));
    EXPECT_EQ(FindComponents<TokkelinExploreBoundary>().size(), 6u);
    EXPECT_GT(FindComponents<Collider>().size(), 6u) << "The bricks have colliders to fly into.";
    EXPECT_FALSE(shadowPlane->Enabled());

    const auto exits = Stage.Host->Collect<ExitTokkelinExploreArgument>();
    // The back button only raises the exit event. The control stays until Dispose, so the up
    // button can still be tapped, and that must not raise a second exit.
    Tap("TokkelinExploreBackButton");
    Tap(Middle("UpButton"));
    ASSERT_EQ(exits->size(), 1u);
    EXPECT_THAT(
        Map(Stage.Host->TrackedData("button_click"), [](const JsonValue& data) { return data["label"].AsString(); }),
        testing::IsSupersetOf({"TokkelinExploreBackButton", "TokkelinExploreButton: UpButton"}));

    control->Dispose();
    // Two frames pass before the comparison, to let the removal of the objects take effect.
    RunFrames(2);
    EXPECT_EQ(Placement(*StepCamera().GetTransform()), camera);
    EXPECT_FLOAT_EQ(StepCamera().FieldOfView, fov);
    EXPECT_FLOAT_EQ(StepCamera().NearClipPlane, nearPlane);
    EXPECT_FLOAT_EQ(pipeline.Settings.SSAOParameters.Radius, occlusion);
    // Index by index, this relies on the view listing its bricks in the same order as before.
    for (size_t index = 0; index < bricks.size(); ++index)
        EXPECT_EQ(Placement(*View->ActiveBricks[index]->GetTransform()), bricks[index]) << index;
    EXPECT_FALSE(SceneObject::Find("TokkelinExploreRoot"));
    EXPECT_THAT(FindComponents<TokkelinExploreBoundary>(true), testing::IsEmpty());
    EXPECT_FALSE(Figure());
    EXPECT_THAT(FindComponents<Collider>(), testing::ElementsAre(shadowPlane));
    EXPECT_EQ(CountDifferences(before, StepViewStage::Picture("figure-explore-after"), 2), 0);
}

TEST_F(FigureExplore, LeavingDuringTheDropLeavesNothingBehind) {
    const Placement camera(*StepCamera().GetTransform());
    auto control = Open();
    // One second is meant to fall within the drop. The four seconds after Dispose would show any
    // movement that was still running and touched the camera.
    RunFor(1s);
    control->Dispose();
    RunFor(4s);
    EXPECT_EQ(Placement(*StepCamera().GetTransform()), camera);
    EXPECT_FALSE(Figure());
    EXPECT_FALSE(SceneObject::Find("TokkelinExploreRoot"));
}

TEST_F(FigureExplore, TheCameraTurnsToTheModelsViewOnlyWhenItLooksFromElsewhere) {
    LogCapture log;
    auto control = Land();
    // This must be checked before the second opening, because one log covers both.
    EXPECT_FALSE(log.Has("Moving camera to view position"));
    control->Dispose();
    RunFrames();

    // Turning the camera away from the model's view gives the next opening a reason to move it.
    Stage.View->RotateCamera({4, 0});
    RunFor(1s);
    control = Open();
    RunFrames();
    EXPECT_TRUE(log.Has("Moving camera to view position"));
    EXPECT_TRUE(RunUntil([] { return Figure() && Figure()->IsInputEnabled(); }, 8s));
}

TEST(FigureExploreBox, GrowsUpwardsByHalfThePaddingAndRoundsUpToTensOnTheSameBottom) {
    const Bounds bricks({5, 3.5f, -2}, {23, 7, 40});
    const Bounds box = TokkelinExplorePresentation::ExploreBox(bricks, 50);
    // Half of the padding of 50 goes to the height alone: 7 + 25 = 32, which becomes 40. The width
    // of 23 becomes 30, and a depth of exactly 40 moves on to 50.
    EXPECT_EQ(box.Size(), Vector3(30, 40, 50));
    // The bricks' bottom is at 3.5 - 7 / 2 = 0 and must stay there, so the added height all goes
    // upwards.
    EXPECT_FLOAT_EQ(box.Min().y, 0);
    EXPECT_FLOAT_EQ(box.Center.x, 5);
    EXPECT_FLOAT_EQ(box.Center.z, -2);
    // An exact multiple of ten goes to the next one, so 10 becomes 20, while 0.5 becomes 10 and
    // 19.5 becomes 20.
    EXPECT_EQ(TokkelinExplorePresentation::RoundedSize({10, 0.5f, 19.5f}), Vector3(20, 10, 20));
}

TEST(FigureExploreJoystick, WithoutItsPartsItSaysSoAndStaysOff) {
    LogCapture log;
    SceneObject* object = SceneObject::Create("Stick");
    // The message and the switching off are expected from adding the component itself, with no
    // frame run in between, so the log capture has to exist already.
    auto* joystick = object->AddComponent<Joystick>();
    EXPECT_TRUE(log.Has("Joystick: Container and Knob must be assigned!"));
    EXPECT_FALSE(joystick->Enabled());
    object->Destroy();
    RunFrames();
}

} // namespace
} // namespace QudaPlatform
