/*
 * Turns pointer events into presses, releases and one of two click events, depending on the
 * enabled flag and the object's canvas group.
 */
#include "ui-kit/button/MorvikButton.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace QudaPlatform {

void MorvikButton::SetIcon(Sprite* sprite, Color color) {
    _iconImage->SetSprite(sprite);
    _iconImage->SetColor(color.WithAlpha(_iconImage->GetColor().a));
}

void MorvikButton::SetIconOrientation(float angle) { _iconImage->GetTransform()->SetEulerAngles({0, 0, angle}); }

bool MorvikButton::TakesInput() const {
    const auto* group = GetComponent<CanvasGroup>();
    // A button without a canvas group counts as interactable.
    return _enabled && (!group || group->Interactable());
}

void MorvikButton::OnPointerDown(PointerEventData&) {
    if (TakesInput()) Pressed();
}

void MorvikButton::OnPointerUp(PointerEventData&) {
    if (TakesInput()) Released();
}

void MorvikButton::OnPointerClick(PointerEventData&) {
    if (TakesInput()) return OnClick();
    const auto* group = GetComponent<CanvasGroup>();
    // A group that is not interactable silences both events; a disabled button under an
    // interactable one raises this.
    if (!_enabled && (!group || group->Interactable())) OnDisabledClick();
}

} // namespace QudaPlatform
