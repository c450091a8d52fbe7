/*
 * Times a primary press frame by frame and settles it as one of two events. Pointer-down starts
 * the clock, OnUpdate compares it with the threshold and raises the long press, and the click
 * handler raises the tap only if no long press came before it. Release, exit and disabling all end
 * the press and put the ring away. The pressed and triggered flags carry the state between these
 * callbacks.
 */
#include "tools/tree-browser/LongPressButton.h"

#include "engine/async/Time.h"
#include "engine/storage/Resources.h"
#include "engine/ui/sprites/SpriteBuilder.h"

namespace QudaPlatform {
namespace {

const Resource<Sprite> RING_SPRITE{std::string(LongPressButton::RING_SPRITE), [] { return Sprites::Circle(); }};

} // namespace

void LongPressButton::OnCreate() {
    _targetGraphic = GetSceneObject()->GetComponent<Image>();
    SetTargetColor(NormalColor);
    if (ShowProgressIndicator) CreateProgressIndicator();
}

void LongPressButton::CreateProgressIndicator() {
    auto* ring = SceneObject::Create<RectTransform>(std::string(INDICATOR_NAME), GetRectTransform());
    static_cast<RectTransform*>(ring->GetTransform())->Stretch();
    _progressIndicator = ring->AddComponent<Image>();
    _progressIndicator->SetColor(LongPressColor.WithAlpha(0.5f));
    _progressIndicator->SetFill(FillMethod::Radial, FillOrigin::Top, true);
    _progressIndicator->SetFillAmount(0);
    _progressIndicator->SetSprite(Resources::Load<Sprite>(RING_SPRITE));
    // The ring shows what the press has reached; it must not take the press itself.
    _progressIndicator->SetRaycastTarget(false);
    ring->SetActive(false);
}

void LongPressButton::OnPointerDown(PointerEventData& event) {
    if (!IsPrimary(event)) return;
    _isPressed = true;
    _pressStartTime = Time::Now();
    // Clears what the previous press left: release and exit keep the flag as it is, so that the
    // click handler can still read it.
    _longPressTriggered = false;
    SetTargetColor(PressedColor);
    if (_progressIndicator) _progressIndicator->SetFillAmount(0);
    ShowIndicator(true);
}

void LongPressButton::OnUpdate() {
    if (!_isPressed || _longPressTriggered) return;
    const auto elapsed = static_cast<float>(Time::Now() - _pressStartTime);
    // Clamped because the last frame can overshoot: with a threshold of 0.5, a hold of 0.25
    // seconds gives 0.5 and one of 0.6 gives 1.
    const float progress = Math::Clamp01(elapsed / LongPressThreshold);
    if (ShowVisualFeedback && _targetGraphic) SetTargetColor(Color::Lerp(PressedColor, LongPressColor, progress));
    if (_progressIndicator) _progressIndicator->SetFillAmount(progress);
    if (elapsed >= LongPressThreshold) {
        // From here on OnUpdate returns early, so one press raises the event once, however long it
        // is held.
        _longPressTriggered = true;
        OnLongPress();
        ShowIndicator(false);
    }
}

void LongPressButton::OnPointerUp(PointerEventData& event) {
    if (!IsPrimary(event)) return;
    _isPressed = false;
    const bool over = event.CurrentRaycast.Target.Get() == GetSceneObject();
    SetTargetColor(over ? HighlightedColor : NormalColor);
    ShowIndicator(false);
}

// Leaving the button cancels the press. Coming back with the finger or mouse button still down
// does not resume the timing; that takes a new pointer-down.
void LongPressButton::OnPointerExit(PointerEventData&) {
    _isPressed = false;
    SetTargetColor(NormalColor);
    ShowIndicator(false);
}

void LongPressButton::OnPointerClick(PointerEventData& event) {
    if (IsPrimary(event) && !_longPressTriggered) OnClick();
}

void LongPressButton::OnDisable() {
    _isPressed = false;
    _longPressTriggered = false;
    SetTargetColor(NormalColor);
    ShowIndicator(false);
}

void LongPressButton::SetTargetColor(Color color) {
    if (_targetGraphic) _targetGraphic->SetColor(color);
}

void LongPressButton::ShowIndicator(bool shown) {
    if (_progressIndicator) _progressIndicator->GetSceneObject()->SetActive(shown);
}

bool LongPressButton::IsPrimary(const PointerEventData& event) {
    // A finger is always the primary button; of the mouse's, only the left one.
    return event.PointerId >= 0 || event.Button == PointerButton::Left;
}

} // namespace QudaPlatform
