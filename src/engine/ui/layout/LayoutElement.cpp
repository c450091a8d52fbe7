/*
 * Provides a component that answers Measure with sizes set by hand, and two controllers that
 * resize their own rectangle. One takes the size from what the object's components ask for, the
 * other from a ratio of width to height.
 */
#include "engine/ui/layout/LayoutElement.h"

namespace Engine {

// Equal minimum and preferred sizes with no flexible share leave nothing to shrink or grow. A
// share set earlier is lost, so set it afterwards.
void LayoutElement::SetFixedSize(Axis axis, float size) {
    Change(On(axis, _settings.Min), size);
    Change(On(axis, _settings.Preferred), size);
    Change(On(axis, _settings.Flexible), 0);
}

LayoutSize LayoutElement::Measure(Axis axis) const {
    return {On(axis, _settings.Min), On(axis, _settings.Preferred), On(axis, _settings.Flexible)};
}

void LayoutElement::CopyFrom(const Component& original, const CopyMap&) {
    _settings = static_cast<const LayoutElement&>(original)._settings;
}

void ContentSizeFitter::ApplyLayout(Axis axis) {
    if (Fit(axis) == FitMode::Unconstrained) return;
    // Measured as stretched, so that an object that asks for nothing gets 0 and not its present
    // size back.
    const LayoutSize size = Layout::Measure(GetRectTransform(), axis, true);
    GetRectTransform()->SetSize(axis, Fit(axis) == FitMode::MinSize ? size.Min : size.Preferred);
}

void ContentSizeFitter::CopyFrom(const Component& original, const CopyMap&) {
    _modes = static_cast<const ContentSizeFitter&>(original)._modes;
}

void AspectRatioFitter::SetAspectRatio(float ratio) {
    constexpr float MOST_EXTREME = 1000;
    // The limits keep the ratio above zero, as ApplyLayout divides by it. NaN is ignored and the
    // old ratio stays.
    if (!std::isnan(ratio)) Change(_ratio, Math::Clamp(ratio, 1 / MOST_EXTREME, MOST_EXTREME));
}

void AspectRatioFitter::ApplyLayout(Axis) {
    RectTransform* rect = GetRectTransform();
    if (_mode == AspectMode::WidthControlsHeight) return rect->SetHeight(rect->Width() / _ratio);
    if (_mode == AspectMode::HeightControlsWidth) return rect->SetWidth(rect->Height() * _ratio);
    if (_mode == AspectMode::None || !rect->ParentRect()) return;

    const Vector2 room = rect->ParentRect()->Size();
    // In a room of 400 by 200 with ratio 1, FitInParent takes the full height and gives 200 by
    // 200; the remaining mode takes the full width and gives 400 by 400, which covers the parent.
    const bool takesFullWidth = (room.y * _ratio > room.x) == (_mode == AspectMode::FitInParent);
    const Vector2 size = takesFullWidth ? Vector2(room.x, room.x / _ratio) : Vector2(room.y * _ratio, room.y);
    // The anchors span the parent, so the size is given as a difference from it: (-200, 0) in the
    // fitted case.
    rect->SetPlacement({Vector2::Zero, Vector2::One, rect->Pivot(), Vector2::Zero, size - room});
}

void AspectRatioFitter::OnSettingChanged() {
    if (IsActiveAndEnabled()) ApplyLayout(Axis::Horizontal);
    LayoutController::OnSettingChanged();
}

void AspectRatioFitter::CopyFrom(const Component& original, const CopyMap&) {
    _mode = static_cast<const AspectRatioFitter&>(original)._mode;
    _ratio = static_cast<const AspectRatioFitter&>(original)._ratio;
}

} // namespace Engine
