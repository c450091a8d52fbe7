#include "engine/ui/widgets/Selectable.h"

#include "engine/async/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine {

bool Selectable::IsInteractable() const { return Interactable && CanvasGroup::AllowsInteraction(*this); }

void Selectable::OnPointerDown(PointerEventData& event) {
    if (Accepts(event)) _isHeld = _isPointerInside = true;
}

void Selectable::OnPointerUp(PointerEventData& event) {
    if (event.Button == PointerButton::Left) _isHeld = false;
}

void Selectable::OnPointerEnter(PointerEventData&) { _isPointerInside = true; }

void Selectable::OnPointerExit(PointerEventData&) { _isPointerInside = false; }

bool Selectable::Accepts(const PointerEventData& event) const {
    return event.Button == PointerButton::Left && IsActiveAndEnabled() && IsInteractable();
}

namespace {

/// Untouched: a widget that comes, or comes back, is drawn so before its first late update, as it may be in the frame
/// in which it comes. White would show a graphic that its tint hides, such as a card's clear press shade, in full.
Color RestingTint(const Selectable& widget) {
    return widget.IsInteractable() ? widget.Colors.Normal : widget.Colors.Disabled;
}

} // namespace

void Selectable::OnCreate() {
    if (!TargetGraphic) TargetGraphic = GetComponent<Graphic>();
    if (TargetGraphic) TargetGraphic->SetTint(RestingTint(*this));
}

void Selectable::OnDisable() {
    _isHeld = _isPointerInside = false;
    _tint.reset();
    if (TargetGraphic) TargetGraphic->SetTint(RestingTint(*this));
}

void Selectable::OnLateUpdate() {
    if (!TargetGraphic) return;
    const Color wanted = !IsInteractable()  ? Colors.Disabled
                         : IsPressed()      ? Colors.Pressed
                         : _isPointerInside ? Colors.Highlighted.value_or(Colors.Normal)
                                            : Colors.Normal;
    if (_tint == wanted) return;
    const float step = Colors.FadeSeconds > 0 ? Time::UnscaledDelta() / Colors.FadeSeconds : 1;
    Color tint = _tint.value_or(wanted);
    for (int channel = 0; channel < 4; ++channel)
        tint[channel] = Math::MoveTowards(tint[channel], wanted[channel], step);
    _tint = tint;
    TargetGraphic->SetTint(tint);
}

void Selectable::CopyFrom(const Component& original, const CopyMap& map) {
    const auto& source = static_cast<const Selectable&>(original);
    TargetGraphic = map(source.TargetGraphic);
    Colors = source.Colors;
    Interactable = source.Interactable;
}

void Button::OnPointerClick(PointerEventData& event) {
    if (Accepts(event)) OnClick();
}

} // namespace Engine
