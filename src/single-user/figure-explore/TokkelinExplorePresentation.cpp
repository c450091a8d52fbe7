/*
 * Stages the exploration in a coroutine and passes the player's input to the figure on each
 * update. The coroutine gathers the bricks under a new root, encloses them in a box, bakes the
 * walkable mesh, creates the figure and starts a tween that lowers the camera to the landing
 * point. The figure gets its camera, and input comes back, when that tween completes. What is
 * borrowed from the hub is recorded in the two scopes along the way, so that the caller can undo
 * it after StopExploring.
 */
#include "single-user/figure-explore/TokkelinExplorePresentation.h"

#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/graphics/pipeline/RenderPipeline.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/tween/Tweens.h"
#include "rendering/TavoRenderPipeline.h"
#include "scene/SceneBrick.h"
#include "single-user/figure-explore/TokkelinExploreBoundary.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<TokkelinExplorePresentation> TEMPLATE{"Presentations/TokkelinExplore"};

constexpr auto SHADOW_PLANE = "ShadowPlane(Clone)";
constexpr float AMBIENT_OCCLUSION_RADIUS = 0.1f;
/// The camera moves to the model's own view first when it looks from further round than this, in degrees.
constexpr float MAX_VIEW_ANGLE = 20;
constexpr float REPOSITION_DURATION = 1;
// How far from the camera walkable ground is searched for; when none is found within it, the
// figure lands at the root's position.
constexpr float LANDING_REACH = 10000;
/// At the figure's eyes the hub's near plane would cut through the bricks in front of it.
constexpr float FIGURE_NEAR_CLIP_PLANE = 0.05f;

Kit::Node FlightButton(std::string name, Types::Icon icon) {
    const ButtonOptions options{.appearance = Types::Appearance::Round,
                                .size = Types::Size::Large,
                                .style = Types::ColorStyle::Secondary,
                                .icon = icon,
                                .shadow = true,
                                .hasPadding = false,
                                .autoSizeWithBreakpoints = true};
    return Kit::Node(std::move(name)).With([=](TokkelinExploreConfigurableButton& button) {
        button.SetOptions(options);
    });
}

/// 0 when either is too short to have a direction.
float AngleBetween(Vector3 a, Vector3 b) { return a.Magnitude() * b.Magnitude() < 1e-15f ? 0 : Vector3::Angle(a, b); }

} // namespace

Ui::Node TokkelinExplorePresentation::Template() {
    using namespace Kit;
    const float stick = ByDevice(136, 176);
    const float knob = ByDevice(60, 76);
    return Node()
        .Screen()
        .Set(&Self::_fovCurve, Curve::EaseInOut(0, 0, 1, 1))
        .Set(&Self::_moveCurve, Curve::EaseInOut(0, 0, 1, 1))
        .Set(&Self::_rotateCurve, Curve::EaseInOut(0, 0, 1, 1))
        .Children({
            Node("LookField")
                .Stretch()
                .CatchTouches()
                .With<OrientationInputField>()
                .Into(&Self::_orientationInputField),
            SafeArea().Children({
                RoundButton("TokkelinExploreBackButton", Types::Icon::ArrowLeft)
                    .At(Align::TopLeft)
                    .Into(&Self::_backButton),
                Panel("Joystick", Colors::Layer::Default.WithAlpha(0.55f), BorderRadius::Round)
                    .Size(stick)
                    .At(Align::BottomLeft, {24, 24})
                    .With<Joystick>()
                    .Into(&Self::_movementJoystick)
                    .Into(&Joystick::Container)
                    .Children({
                        Card("Knob", Colors::Layer::Default, BorderRadius::Round)
                            .Size(knob)
                            .At(Align::Center)
                            .PassTouches()
                            .Into(&Joystick::Knob),
                    }),
                Node("FlightButtons")
                    .At(Align::BottomRight, {-24, 24})
                    .Column({.Spacing = 16})
                    .Fit()
                    .Children({
                        FlightButton("UpButton", Types::Icon::ArrowUp).Into(&Self::_upButton),
                        FlightButton("DownButton", Types::Icon::ArrowDown).Into(&Self::_downButton),
                    }),
            }),
        });
}

void TokkelinExplorePresentation::OnCreate() {
    Presentation::OnCreate();
    _upButtonState = {};
    _downButtonState = {};
    _backButton->OnClick += Bind(this, [this] { BackButtonClicked(); });
    _upButton->OnClick += Bind(this, [this] { OnButtonClicked(_upButtonState, "UpButton"); });
    _downButton->OnClick += Bind(this, [this] { OnButtonClicked(_downButtonState, "DownButton"); });
}

void TokkelinExplorePresentation::Initialize(Camera* stepCamera, std::shared_ptr<RestoreActionScope> restoreActionScope,
                                             std::shared_ptr<TransformReparentScope> transformReparentScope,
                                             ViewInfo* viewInfo, CameraPositioning cameraPositioning,
                                             CameraRecord hoymCameraData) {
    // A routine from an earlier call is stopped before the new one starts. The arguments travel in
    // a Staging passed by value, so the coroutine keeps its own copy across its wait; a reference
    // would dangle once this method returns.
    _initialization.Stop();
    _initialization =
        StartRoutine(Initialization({stepCamera, std::move(restoreActionScope), std::move(transformReparentScope),
                                     viewInfo, std::move(cameraPositioning), std::move(hoymCameraData)}));
}

// Can run twice, from the control's disposal and from the view's destruction; the second time it
// finds an empty routine and a null figure. Clearing the handle also makes OnUpdate stop passing
// input on. The figure's object is not destroyed here but by its undo step in the restore scope.
void TokkelinExplorePresentation::StopExploring() {
    std::exchange(_initialization, {}).Stop();
    _drop.Kill();
    _modelExplorerController = nullptr;
}

// The one suspension is the wait for the camera further down, so all scene setup happens before
// it. A stop during that wait leaves the box and the figure in place for the scopes to remove, and
// the drop does not start.
Routine TokkelinExplorePresentation::Initialization(Staging staging) {
    DisableInput();
    RestoreActionScope& restore = *staging.Restore;
    Camera& camera = Require(staging.StepCamera.Get());

    // The environment's shadow plane would stop the figure flying down to the floor.
    // The camera's plane and the environment's share the name; only one with a collider is in the way.
    for (Collider* collider : FindComponents<Collider>()) {
        if (collider->ObjectName() != SHADOW_PLANE || !collider->Enabled()) continue;
        collider->SetEnabled(false);
        restore.Add([collider = Handle<Collider>(collider)] {
            if (collider) collider->SetEnabled(true);
        });
        // The search ends at the first enabled match, so at most one collider is switched off and
        // one undo step added.
        break;
    }

    SceneObject* root = SceneObject::Create("TokkelinExploreRoot");
    restore.Add([root = Handle<SceneObject>(root)] {
        if (root) root->Destroy();
    });

    const SharedSceneBrickList& bricks = staging.View->ActiveBricks;
    Bounds box;
    for (size_t index = 0; index < bricks.size(); ++index) {
        // The first brick's bounds replace the default box instead of growing it, or the default
        // box would become part of the union. Without bricks the box keeps its default value.
        if (index == 0)
            box = bricks[index]->GetBrickBounds();
        else
            box.Encapsulate(bricks[index]->GetBrickBounds());
    }
    // Under the middle of the bricks, at the height of the lowest one. The root is placed before
    // the bricks are attached, because moving it later would carry them along.
    root->GetTransform()->SetPosition({box.Center.x, box.Min().y, box.Center.z});
    for (SceneBrick* brick : bricks) {
        // The scope has to see the transform before SetParent changes the parent it should go back
        // to.
        staging.Reparent->Add(brick->GetTransform());
        brick->GetTransform()->SetParent(root->GetTransform());
    }

    const Bounds exploreBox = ExploreBox(box, _boundaryPadding);
    SceneObject* boundaries = SceneObject::Create("TokkelinExploreBoundaries", root->GetTransform());
    boundaries->GetTransform()->SetAsFirstSibling();
    CreateBoundaries(boundaries->GetTransform(), exploreBox, _boundaryPadding, restore);

    // The bake reads what hangs under the root, so it comes after the bricks and the sides have
    // been attached; something attached later would be missing from the walkable mesh.
    auto* surface = root->AddComponent<NavMeshSurface>();
    surface->Settings = ModelExplorerController::NAV_MESH_SETTINGS;
    surface->BuildNavMesh();

    if (auto* pipeline = dynamic_cast<TavoRenderPipelineAsset*>(RenderPipeline::Asset())) {
        float& radius = pipeline->Settings.SSAOParameters.Radius;
        // The radius belongs to the pipeline asset, not to this view, so it must be put back.
        // `before` copies it at this point, which is why the undo step precedes the assignment.
        restore.Add([pipeline = Handle<TavoRenderPipelineAsset>(pipeline), before = radius] {
            if (pipeline) pipeline->Settings.SSAOParameters.Radius = before;
        });
        radius = AMBIENT_OCCLUSION_RADIUS;
    }

    // From here on OnUpdate calls the figure's HandleInput, although its Initialize follows only
    // when the drop completes.
    _modelExplorerController =
        ObjectTemplate::Get(ModelExplorerController::TEMPLATE).Instantiate<ModelExplorerController>();
    restore.Add([figure = Handle<SceneObject>(_modelExplorerController->GetSceneObject())] {
        if (!figure) return;
        // Inactive at once, so that it no longer steers the camera in what is left of the frame.
        figure->SetActive(false);
        figure->Destroy();
    });

    staging.Reparent->Add(camera.GetTransform());
    TakeOverCamera(camera, restore);

    const StepCameraData& hoym = Require(staging.HoymCameraData.get());
    // Both directions point at the model's rotation point, so the angle ignores distance: a camera
    // further out on the same line gives 0 and stays, one on the opposite side gives 180 and is
    // moved first. The wait is timed with the same duration as the move; it does not listen for
    // the move's end.
    const Vector3 modelDirection = (hoym.rotationPoint - hoym.position).Normalized();
    const Vector3 viewDirection = (hoym.rotationPoint - camera.GetTransform()->Position()).Normalized();
    if (AngleBetween(modelDirection, viewDirection) > MAX_VIEW_ANGLE) {
        Log::Info("Moving camera to view position");
        staging.MoveCamera(staging.View->CameraData, REPOSITION_DURATION, {});
        co_await Delay(REPOSITION_DURATION);
    }

    // Read after the wait, since the camera may have moved during it.
    const Vector3 from = camera.GetTransform()->Position();
    Vector3 landing = root->GetTransform()->Position();
    if (const auto nearest = NavMeshSurface::SamplePosition(from, LANDING_REACH)) {
        // The nearest walkable point lies at the mesh's rim when the camera is outside it, so the
        // landing goes further in the same direction, by up to the agent's radius. Height is left
        // out to stay on the mesh. From (0, 3, 0) to a nearest point (4, 0, 0) the direction is
        // (0.8, -0.6, 0); a radius of 0.5 gives a landing at (4.4, 0, 0).
        const Vector3 inwards = (*nearest - from).Normalized();
        landing = *nearest + Vector3(inwards.x, 0, inwards.z) * _modelExplorerController->Agent()->Radius;
    } else {
        Log::Warning("No walkable place near the camera; the figure starts under the model's middle");
    }
    DropToFigure(camera, landing, exploreBox);
}

void TokkelinExplorePresentation::TakeOverCamera(Camera& camera, RestoreActionScope& restore) {
    // The field of view is saved here too, although it is the drop's tween that changes it.
    restore.Add([camera = Handle<Camera>(&camera), fov = camera.FieldOfView, near = camera.NearClipPlane] {
        if (!camera) return;
        camera->FieldOfView = fov;
        camera->NearClipPlane = near;
    });
    camera.NearClipPlane = FIGURE_NEAR_CLIP_PLANE;
}

void TokkelinExplorePresentation::DropToFigure(Camera& camera, Vector3 landing, Bounds box) {
    Transform* eye = camera.GetTransform();
    ModelExplorerController* figure = _modelExplorerController;
    // The tween outlives this call and the camera may be destroyed meanwhile, so the callbacks
    // hold a handle and test it.
    const Handle<Camera> cameraHandle = &camera;
    const auto setFov = [cameraHandle](float fov) {
        if (cameraHandle) cameraHandle->FieldOfView = fov;
    };
    // The three tweens start together; with the default durations the turn and the field of view
    // end after 1 second and the move after 3, and then the completion runs. The turn keeps the
    // heading and levels the rest: angles of (35, 120, 0) end at (0, 120, 0).
    _drop = Sequence::Create(this)
                .Append(Tweens::Move(eye, landing + figure->CameraOffset(), _moveDuration).SetEase(_moveCurve))
                .Join(Tweens::Value(this, camera.FieldOfView, figure->FieldOfView(), _fovChangeDuration, setFov)
                          .SetEase(_fovCurve))
                .Join(Tweens::Rotate(eye, Vector3(0, eye->EulerAngles().y, 0), _rotateDuration).SetEase(_rotateCurve))
                .OnComplete(Bind(this, [this, cameraHandle, landing, box] {
                    ModelExplorerController* explorer = _modelExplorerController;
                    if (!explorer || !cameraHandle) return;
                    explorer->Agent()->Warp(landing);
                    Vector3 facing = cameraHandle->GetTransform()->Forward();
                    // The figure takes the camera's heading but stays upright. A camera looking
                    // straight up or down leaves a zero vector, which has no direction to look in,
                    // so the figure then keeps its rotation.
                    facing.y = 0;
                    if (facing.SqrMagnitude() > 0)
                        explorer->GetTransform()->SetRotation(Quaternion::LookRotation(facing));
                    explorer->Initialize(cameraHandle.Get(), box);
                    EnableInput();
                }));
}

Vector3 TokkelinExplorePresentation::RoundedSize(Vector3 size) {
    // 23 becomes 23 + (10 - 3) = 30, and 40 becomes 40 + (10 - 0) = 50, so the box is always
    // larger than its content.
    const auto rounded = [](float length) { return length + (10 - std::fmod(length, 10.0f)); };
    return {rounded(size.x), rounded(size.y), rounded(size.z)};
}

Bounds TokkelinExplorePresentation::ExploreBox(const Bounds& bricks, float padding) {
    Bounds box = bricks;
    // With a padding of 50, bricks from height 0 to 8 grow to 8 + 25 = 33, which rounds up to 40.
    // Resizing works around the centre, so the centre is then set to 0 + 20 to keep the floor at
    // 0. Sideways the growth is shared: a width of 23 becomes 30, with 3.5 more on either side.
    box.Encapsulate(Vector3(box.Center.x, box.Max().y + padding / 2, box.Center.z));
    const float bottom = box.Min().y;
    box.SetSize(RoundedSize(box.Size()));
    box.Center.y = bottom + box.Extents.y;
    return box;
}

void TokkelinExplorePresentation::CreateBoundaries(Transform* parent, const Bounds& box, float padding,
                                                   RestoreActionScope& restore) const {
    struct Side {
        Vector3 Position;
        Vector3 Rotation;
        Vector3 Size;
        Vector2 TextureScale;
    };
    const Vector3 c = box.Center;
    const Vector3 e = box.Extents;
    const float p = padding;
    // Sizes follow the world's axes, because the quad turns inside the scaled side; texture scales
    // follow the quad's own width and height. The walls stand half the padding outside the box and
    // the floor is wider by the whole padding, so they meet: with an extent of 15 and a padding of
    // 50, walls stand 40 from the centre and the floor is 80 wide.
    const Side sides[] = {
        {{c.x, c.y - e.y, c.z}, {90, 0, 0}, {2 * e.x + p, 1, 2 * e.z + p}, {2 * e.x + p, 2 * e.z + p}},
        {{c.x - e.x - p / 2, c.y, c.z}, {0, -90, 0}, {1, 2 * e.y, 2 * e.z + p}, {2 * e.z + p, 2 * e.y}},
        {{c.x + e.x + p / 2, c.y, c.z}, {0, 90, 0}, {1, 2 * e.y, 2 * e.z + p}, {2 * e.z + p, 2 * e.y}},
        {{c.x, c.y, c.z + e.z + p / 2}, {0, 0, 0}, {2 * e.x + p, 2 * e.y, 1}, {2 * e.x + p, 2 * e.y}},
        {{c.x, c.y, c.z - e.z - p / 2}, {0, 180, 0}, {2 * e.x + p, 2 * e.y, 1}, {2 * e.x + p, 2 * e.y}},
        {{c.x, c.y + e.y, c.z}, {-90, 0, 0}, {2 * e.x + p, 1, 2 * e.z + p}, {2 * e.x + p, 2 * e.z + p}},
    };
    const ObjectTemplate& ground = ObjectTemplate::Get(TokkelinExploreBoundary::TEMPLATE);
    for (const Side& side : sides) {
        // Recognised by its place in the array, so the ceiling must remain the last entry, and the
        // loop must go by reference for the addresses to match.
        const bool isCeiling = &side == &sides[std::size(sides) - 1];
        // The ceiling stays out of the walkable mesh, which is baked from what hangs under the root.
        auto* boundary = ground.Instantiate<TokkelinExploreBoundary>(isCeiling ? nullptr : parent);
        boundary->Setup(side.Position, Quaternion::Euler(side.Rotation), side.Size, side.TextureScale * _scaledSize);
        // The other sides go with the root they hang under; the ceiling has no parent and needs an
        // undo step of its own.
        if (isCeiling) {
            restore.Add([ceiling = Handle<SceneObject>(boundary->GetSceneObject())] {
                if (ceiling) ceiling->Destroy();
            });
        }
    }
}

void TokkelinExplorePresentation::OnUpdate() {
    Presentation::OnUpdate();
    TriggerHighRefreshRate(HighRefreshRateType::All);
    const Vector2 movement = _movementJoystick->Output();
    const Vector2 look = GetOrientationInput();
    for (auto [button, state] : {std::pair{_upButton.Get(), &_upButtonState}, {_downButton.Get(), &_downButtonState}}) {
        state->IsPressed = button->IsPressed;
        state->HoldTime = state->IsPressed ? state->HoldTime + Time::Delta() : 0;
    }
    if (_modelExplorerController)
        _modelExplorerController->HandleInput(movement, look, _upButtonState, _downButtonState);
    // Cleared after the figure has seen it, so a click counts for one update. A click made while
    // there is no figure is dropped.
    _upButtonState.Clicked = false;
    _downButtonState.Clicked = false;
}

void TokkelinExplorePresentation::OnButtonClicked(ButtonState& state, const std::string& name) {
    const auto now = static_cast<float>(Time::Now());
    // The gap is measured from the previous click, not from the first of a series. With a
    // threshold of 0.5, clicks at 10.0, 10.3 and 10.6 count 1, 2, 3, and one at 11.2 starts again
    // at 1.
    if (now - state.ClickTime >= _doubleClickThreshold) state.ClickCount = 0;
    state.Clicked = true;
    state.ClickTime = now;
    ++state.ClickCount;
    UpDownButtonClicked(name);
}

} // namespace QudaPlatform
