/*
 * Puts a card with a count behind a brick in the 3D scene and makes it pressable. Creation
 * attaches the card to the brick and sizes it from the brick's bounds as they appear on screen,
 * converted back into world units. Every frame it turns to face the camera, then follows the
 * pointer through a ray cast against its own collider. Pressing and letting go fade the background
 * between two opacities.
 */
#include "agents/element-list/ElementInfo.h"

#include "engine/core/Log.h"
#include "engine/graphics/Primitives.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "scene/BoundsUtils.h"
#include "scene/RenderConstants.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/tokens/Colors.h"

namespace QudaPlatform {
namespace {

/// Darker than the panel behind it, so that white and pale parts stand out from their card.
constexpr Color CARD_COLOUR = Colors::Slate800;
constexpr float PRESSED_ALPHA = 0.15f;
constexpr float FADE_DURATION = 0.25f;
// Skinned bricks get a quarter more padding around them.
constexpr float SKINNED_PADDING_FACTOR = 1.25f;
// In points.
constexpr Vector2 TEXT_INSET{8, 12 / 3.0f};
constexpr float TEXT_SIZE = 15;
constexpr float CORNER_RADIUS = 10;

} // namespace

// The brick and the camera are stored before sizing, which reads both. The layer is set once both
// children exist, because it is applied to the objects present at that moment.
ElementInfo* ElementInfo::Create(std::string brickCount, QudaPlatform::SceneBrick* sceneBrick, const Bounds& bounds,
                                 Camera* camera) {
    SceneObject* object = SceneObject::Create("ElementInfo", sceneBrick->GetTransform());
    Transform* transform = object->GetTransform();
    // A brick may have been shrunk to fit; its card is measured in world units all the same.
    transform->SetLocalScale(Vector3::InverseScale(Vector3::One, sceneBrick->GetTransform()->LossyScale()));

    ElementInfo* card = object->AddComponent<ElementInfo>();
    card->_sceneBrick = sceneBrick;
    card->_camera = camera;
    card->_boxCollider = object->AddComponent<BoxCollider>();
    card->_background =
        MeshRenderer::AddTo(*SceneObject::Create("Background", transform), Primitives::SharedMesh(PrimitiveType::Quad),
                            Make<Material>("TRP/ElementCard"));
    card->_background->CastShadows = false;
    card->_background->SortingOrder = -1;
    card->SetAlpha(RESTING_ALPHA);
    card->_count = SceneObject::Create<RectTransform>("Count", transform)->AddComponent<SceneText>();
    card->_count->SetColor(Colors::Text::Default);
    card->_count->SetText(std::move(brickCount));
    object->SetLayerRecursively(RenderConstants::ONBOARDING_LAYER);
    card->SetSizeFromBounds(bounds);
    return card;
}

void ElementInfo::SetSizeFromBounds(const Bounds& bounds) {
    // Without a camera the card still exists, but it has no size or place yet.
    if (!_camera) return Log::Warning("Camera is null in SetSizeFromBounds");

    const float pixelsPerPoint = DisplayUtility::GetDisplayScaleFactor();
    const float factor =
        pixelsPerPoint * (_sceneBrick->GetComponentInChildren<SkinnedMeshRenderer>() ? SKINNED_PADDING_FACTOR : 1);
    Rect area = BoundsUtils::GetScreenBounds(*_camera, bounds).Expanded(PADDING * factor);
    // Lowers only the bottom edge, by what the bottom padding exceeds the general one; this makes
    // room for the count.
    area.SetYMin(area.y - (BOTTOM_PADDING - PADDING) * factor);

    // The depth of the bounds' centre is kept so that the way back from screen to world ends at
    // the brick's own distance.
    const float depth = _camera->WorldToScreenPoint(bounds.Center).z;
    const Vector3 center = _camera->ScreenToWorldPoint(Vector3(area.Center(), depth));
    // An orthographic camera shows twice its size over its full height. A size of 5 on 1000 pixels
    // gives 0.01 units per pixel, so 200 pixels become 2 units. With 3 pixels per point, a point
    // is 0.03 units and the text is 0.45 high. These figures hold for the current zoom only; after
    // a change the card must be sized again.
    const float unitsPerPixel = 2 * _camera->OrthographicSize / static_cast<float>(_camera->PixelHeight());
    const float point = unitsPerPixel * pixelsPerPoint;
    const Vector2 size = area.Size() * unitsPerPixel;
    GetTransform()->SetPositionAndRotation(center, _camera->GetTransform()->Rotation());

    _background->GetTransform()->SetLocalScale(Vector3(size, 1));
    _background->PropertyBlock.SetVector("_Size", {size.x, size.y, CORNER_RADIUS * point, 0});
    _boxCollider->Size = Vector3(size, 1);

    _count->SetFormat(
        {.FontSize = TEXT_SIZE * point, .Weight = FontWeight::Bold, .Alignment = Align::BottomLeft, .WordWrap = false});
    RectTransform* text = RectOf(_count);
    text->SetPivot(Vector2::Zero);
    text->SetSize(size);
    // The text's pivot is its lower left corner, while the card's origin is its centre, hence the
    // half size. For a card 2 units wide and a point of 0.03, x is 0.24 - 1 = -0.76. The small
    // negative z lifts the text off the background, towards the camera.
    text->SetLocalPosition(Vector3(TEXT_INSET * point - size / 2, -0.01f));
}

void ElementInfo::OnUpdate() {
    if (!_camera) return;
    // All lines of sight of an orthographic camera are parallel.
    GetTransform()->SetRotation(_camera->GetTransform()->Rotation());
    // Comes after the rotation, so cards keep facing the camera even while input is off.
    if (!InputEnabled) return;

    if (!_isPressed) {
        if (!Input::GetPointerDown() || !IsUnderPointer()) return;
        SetPressed(true);
        Press();
    } else if (Input::GetPointerUp() || !Input::GetPointer()) {
        SetPressed(false);
        if (Input::GetPointerUp() && IsUnderPointer()) Release();
    }
}

bool ElementInfo::IsUnderPointer() const {
    // The ray tests only the card's own layer and returns one hit, so a card behind another one
    // does not count as pressed.
    const auto hit = Physics::Raycast(_camera->ScreenPointToRay(Input::PointerPosition()), Math::INFINITE,
                                      {.Mask = Layers::Mask(GetSceneObject()->Layer())});
    return hit && hit->Collider.Get() == _boxCollider.Get();
}

// Ends a press without calling Release, so nothing is triggered by it.
void ElementInfo::CancelPressedState() {
    if (!_isPressed) return;
    SetPressed(false);
    Log::Info("ElementInfo pressed state cancelled for: " + (_sceneBrick ? _sceneBrick->ObjectName() : "unknown"));
}

void ElementInfo::SetPressed(bool isPressed) {
    _isPressed = isPressed;
    _alphaTween.Kill();
    // Starts from the current opacity, not from an end value, so letting go in the middle of a
    // fade does not make the card jump.
    _alphaTween = Tweens::Value(this, _alpha, isPressed ? PRESSED_ALPHA : RESTING_ALPHA, FADE_DURATION,
                                [this](float alpha) { SetAlpha(alpha); });
}

void ElementInfo::SetAlpha(float alpha) {
    // Remembered as the starting point for the next fade.
    _alpha = alpha;
    _background->PropertyBlock.SetColor("_Color", CARD_COLOUR.WithAlpha(alpha));
}

} // namespace QudaPlatform
