#include "agents/element-list/ElementListPresentation.h"

#include "agents/element-list/ElementInfo.h"
#include "agents/step-screen/StepKeys.h"
#include "content/materials/DecorationExtrusionUtils.h"
#include "rendering/ODRController.h"
#include "services/localization/LocalizationService.h"
#include "ui-kit/button/Click.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/display/InterfaceEvents.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<ElementListPresentation> TEMPLATE{"Presentations/ElementList"};

constexpr float CAMERA_DISTANCE = 100;
/// In points.
constexpr float CARD_GAP = 8;
constexpr float MIN_COLUMN_WIDTH = 40;
/// How much of the view's width a key scrolls, so that what was cut at its edge comes whole into sight.
constexpr float KEY_SCROLL = 0.75f;

float PointsPerUnit() { return Kit::ByDevice(22, 30); }
/// Fractions of the view: the list's left margin, and how far its top lies under the view's.
Vector2 ListMargin() { return {Kit::ByDevice(0.1f, 0.06f), Kit::ByDevice(0.23f, 0.12f)}; }

/// Draws the bricks and their cards, and nothing else of the scene.
class ElementListRenderingCamera final : public TRPCamera {
public:
    LayerMask GetLayerMaskOverride(const PipelineSettings&, RenderPassType) const override {
        using namespace RenderConstants;
        return OPAQUE_LAYER.Bit() | TRANSPARENT_LAYER.Bit() | SIMPLE_TRANSPARENT_LAYER.Bit() | ONBOARDING_LAYER.Bit();
    }
};

TRPCamera* CreateCamera(Transform* stage) {
    SceneObject* object = SceneObject::Create("ElementListCamera", stage);
    Camera* camera = object->AddComponent<Camera>();
    camera->Orthographic = true;
    // Over the step view.
    camera->Depth = 10;

    TRPCamera* pipelineCamera = object->AddComponent<ElementListRenderingCamera>();
    pipelineCamera->RenderDefaultUnlit = true;
    pipelineCamera->BloomIntensity = 0;
    pipelineCamera->HandleOnlyChildLights = true;
    SceneObject* light = SceneObject::Create("Light", object->GetTransform());
    light->GetTransform()->SetLocalEulerAngles({RenderConstants::PERSPECTIVE_MAIN_LIGHT_ROTATION, 35, 0});
    pipelineCamera->MainLight = light->AddComponent<Light>();
    object->AddComponent<ODRController>()->Camera = pipelineCamera;
    return pipelineCamera;
}

} // namespace

Ui::Node ElementListPresentation::Template() {
    using namespace Kit;
    using Self = ElementListPresentation;
    // clang-format off
    return Node().Screen().Children({
        Node("Interface").Stretch().Into(&Self::_elementListUIRoot).Children({
            ElementListScroller::Template().Into(&Self::_scroller),
            SafeArea().Children({
                RoundButton("Back", Types::Icon::ArrowLeft).At(Align::TopLeft).Into(&Self::_backButton),
                ActionButton("Support", {.size = Types::Size::Small, .style = Types::ColorStyle::Secondary,
                                         .icon = Types::Icon::MissingBrick, .iconOnLeft = true})
                    .At(Align::TopRight).Into(&Self::_supportButton),
            }),
        }),
    });
    // clang-format on
}

void ElementListPresentation::OnUpdate() {
    Presentation::OnUpdate();
    ClickOnBackKey(_backButton->GetSceneObject());
    // The keys that go on and back on a step scroll a row that the view cuts.
    if (!_scroller->CanScroll()) return;
    const Camera& camera = *RenderingCamera();
    const float step = KEY_SCROLL * 2 * camera.OrthographicSize * camera.Aspect();
    Keys::Ask(StepKeys::ON, _scroller->GetSceneObject(), Bind(this, [this, step] { _scroller->ScrollBy(step); }));
    Keys::Ask(StepKeys::BACK, _scroller->GetSceneObject(), Bind(this, [this, step] { _scroller->ScrollBy(-step); }));
}

void ElementListPresentation::OnCreate() {
    _backButton->OnClick += Bind(this, [this] { BackButtonClicked(); });
    _supportButton->OnClick += Bind(this, [this] { SupportButtonClicked(); });

    _stage = SceneObject::Create("ElementListStage");
    _bricksRoot = SceneObject::Create("BricksContent", _stage->GetTransform())->GetTransform();
    _renderingCamera = CreateCamera(_stage->GetTransform());
    SetElementListRenderingCameraEnabled(false);
}

// The held top moves the columns only when it changes, as it does in every frame while a notice gives it back, and a
// turn or a new resolution changes what it holds in world units.
void ElementListPresentation::OnEnable() {
    Presentation::OnEnable();
    InterfaceEvents::Follow(this, Bind(this, &ElementListPresentation::FollowHeldTop));
    FollowHeldTop();
}

void ElementListPresentation::OnDisable() {
    InterfaceEvents::Unfollow(this);
    Presentation::OnDisable();
}

void ElementListPresentation::InternalOnDestroy() {
    if (_stage) _stage->Destroy();
}

void ElementListPresentation::UpdateLocalizations() {
    _supportButton->SetText(GetLocalizationService()->GetString("ElementsList/SupportButton"));
}

Camera* ElementListPresentation::RenderingCamera() const { return _renderingCamera->LocalCamera(); }

void ElementListPresentation::SetElementListRenderingCameraEnabled(bool enabled) {
    // Its light goes with it, and must not shine on the step view.
    if (_renderingCamera) _renderingCamera->GetSceneObject()->SetActive(enabled);
}

float ElementListPresentation::MarginToCenter() const {
    return (1 - 2 * ListMargin().x) * RenderingCamera()->OrthographicSize * RenderingCamera()->Aspect();
}

void ElementListPresentation::SetupCamera(float cameraAngle, Color overlayColor) {
    SetShown(true);
    _renderingCamera->RequireComponent<ODRController>()->HighRefreshRateManager = GetHighRefreshRateManager();
    SetElementListRenderingCameraEnabled(true);
    Camera& camera = *RenderingCamera();
    camera.BackgroundColor = overlayColor;
    if (std::exchange(_cameraConfigured, true)) return FollowHeldTop();

    const float heightInPoints =
        DisplayUtility::GetScreenSize().ToVector2().y / DisplayUtility::GetDisplayScaleFactor();
    camera.OrthographicSize = heightInPoints / PointsPerUnit() / 2;
    const float drop = (1 - 2 * ListMargin().y) * camera.OrthographicSize;
    camera.GetTransform()->SetPositionAndRotation(
        {MarginToCenter(), CAMERA_DISTANCE * std::tan(cameraAngle * Math::DEG_TO_RAD) - drop, -CAMERA_DISTANCE},
        Quaternion::Euler(cameraAngle, 0, 0));
    _heldTopShift = 0;
    FollowHeldTop();
    DecorationExtrusionUtils::SetupExtrusion();
}

void ElementListPresentation::FollowHeldTop() {
    if (!_cameraConfigured) return;
    Camera& camera = *RenderingCamera();
    // The camera rises by as much as the columns are to come down: the held pixels, in world units.
    const float shift = DisplayUtility::HeldTopOfScreen() * 2 * camera.OrthographicSize /
                        Math::Max(1.0f, static_cast<float>(DisplayUtility::GetScreenSize().y));
    if (shift == _heldTopShift) return;
    Transform& transform = *camera.GetTransform();
    transform.SetPosition(transform.Position() + transform.Up() * (shift - std::exchange(_heldTopShift, shift)));
}

ElementListLayout ElementListPresentation::Layout(float cameraAngle) const {
    Canvas::ForceUpdateCanvases();
    const float point = 1 / PointsPerUnit();
    return {.RenderingCamera = *RenderingCamera(),
            .CameraAngle = cameraAngle,
            .MinColumnWidth = MIN_COLUMN_WIDTH * point,
            .YSpacer = (ElementInfo::PADDING + ElementInfo::BOTTOM_PADDING + CARD_GAP) * point /
                       std::cos(cameraAngle * Math::DEG_TO_RAD),
            .ColumnSpacer = (2 * ElementInfo::PADDING + CARD_GAP) * point,
            .ScrollBarTop = _scroller->ScrollBarTop()};
}

void ElementListPresentation::SetupScrolling(float rightEnd) {
    Camera& camera = *RenderingCamera();
    const float minX = MarginToCenter();
    // The view's right edge as it is at the left bound, wherever the camera stands now.
    _scroller->ToggleScrolling(rightEnd > minX + camera.OrthographicSize * camera.Aspect());
    _scroller->Setup(minX, rightEnd - minX, camera.GetTransform());
}

void ElementListPresentation::Show(Action<> onComplete) {
    SetShown(true);
    onComplete();
}

void ElementListPresentation::Hide(Action<> onComplete) {
    SetShown(false);
    onComplete();
}

void ElementListPresentation::SetShown(bool isShown) {
    GetSceneObject()->SetActive(isShown);
    if (_stage) _stage->SetActive(isShown);
}

} // namespace QudaPlatform
