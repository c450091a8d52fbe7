/*
 * Turns presses and drags on a track into a value, and the value into anchors. A pointer becomes a
 * share of the track in `MoveTo`, the subclass maps that to a value in `ValueAt`, and `Set`
 * constrains and stores it, then calls `Show` and the event if it changed. `Slider` maps the share
 * between its limits, while `Scrollbar` allows for the length of its handle.
 */
#include "engine/ui/widgets/Slider.h"

namespace Engine {

void TrackWidget::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (Accepts(event) && !IsOnHandle(event)) MoveTo(event);
}

void TrackWidget::OnPotentialDrag(PointerEventData& event) {
    // Cleared first, so that a press beside the handle does not drag with the offset of an earlier
    // grab.
    _grabOffset = {};
    if (!IsOnHandle(event)) return;
    const Vector3 middle = HandleRect->TransformPoint(Vector3(HandleRect->GetRect().Center()));
    _grabOffset = event.Position - RectTransform::WorldToScreenPoint(middle, event.PressCamera());
}

void TrackWidget::OnDrag(PointerEventData& event) {
    if (!Accepts(event)) return;
    PointerEventData atMiddle = event;
    // Keeps the grabbed spot under the pointer: grabbed 10 pixels right of the middle and dragged
    // to 250, the handle's middle goes to 240.
    atMiddle.Position -= _grabOffset;
    MoveTo(atMiddle);
}

RectTransform* TrackWidget::Track() const { return HandleRect ? HandleRect->ParentRect() : nullptr; }

void TrackWidget::Span(RectTransform* rectangle, float from, float to) const {
    if (!rectangle) return;
    Vector2 min = Vector2::Zero;
    Vector2 max = Vector2::One;
    // Reversed, a span from 0.2 to 0.5 becomes 0.5 to 0.8, which keeps min below max.
    min[AxisIndex()] = IsReversed() ? 1 - to : from;
    max[AxisIndex()] = IsReversed() ? 1 - from : to;
    rectangle->SetAnchors(min, max);
}

void TrackWidget::Set(float value, bool notify) {
    // As from dividing by an empty range.
    if (std::isnan(value)) return;
    const float previous = std::exchange(_value, Constrain(value));
    // Compared after constraining, so pushing further against a limit raises no event.
    if (_value == previous) return;
    Show();
    if (notify) OnValueChanged(_value);
}

void TrackWidget::CopyFrom(const Component& original, const CopyMap& map) {
    Selectable::CopyFrom(original, map);
    const auto& source = static_cast<const TrackWidget&>(original);
    Direction = source.Direction;
    HandleRect = map(source.HandleRect);
    // Stored without `Set`, which would constrain it by limits that the subclass has yet to copy.
    _value = source._value;
}

int TrackWidget::AxisIndex() const {
    return Direction == TrackDirection::LeftToRight || Direction == TrackDirection::RightToLeft ? 0 : 1;
}

bool TrackWidget::IsReversed() const {
    return Direction == TrackDirection::RightToLeft || Direction == TrackDirection::TopToBottom;
}

bool TrackWidget::IsOnHandle(const PointerEventData& event) const {
    return HandleRect && HandleRect->ContainsScreenPoint(event.Position, event.PressCamera());
}

void TrackWidget::MoveTo(const PointerEventData& event) {
    const RectTransform* track = Track();
    const auto point = track ? track->ScreenToLocalPoint(event.Position, event.PressCamera()) : std::nullopt;
    if (!point || track->Size()[AxisIndex()] <= 0) return;
    const float share = track->GetRect().PointToNormalized(*point)[AxisIndex()];
    SetValue(ValueAt(IsReversed() ? 1 - share : share));
}

void Slider::SetMinValue(float minValue) {
    _minValue = minValue;
    SetValue(Value());
    // `SetValue` redraws only if the value changed, but new limits move the handle regardless: 5
    // in 0 to 10 sits at 0.5, and in 4 to 10 at about 0.17.
    Show();
}

void Slider::SetMaxValue(float maxValue) {
    _maxValue = maxValue;
    SetValue(Value());
    Show();
}

void Slider::CopyFrom(const Component& original, const CopyMap& map) {
    TrackWidget::CopyFrom(original, map);
    const auto& source = static_cast<const Slider&>(original);
    FillRect = map(source.FillRect);
    WholeNumbers = source.WholeNumbers;
    _minValue = source._minValue;
    _maxValue = source._maxValue;
}

float Slider::Constrain(float value) const {
    const float clamped = Math::Clamp(value, _minValue, _maxValue);
    return WholeNumbers ? Math::Round(clamped) : clamped;
}

void Slider::Show() {
    Span(FillRect, 0, NormalizedValue());
    // Both anchors meet at the value, so the handle marks a point rather than stretching.
    Span(HandleRect, NormalizedValue(), NormalizedValue());
}

RectTransform* Slider::Track() const { return !HandleRect && FillRect ? FillRect->ParentRect() : TrackWidget::Track(); }

void Scrollbar::SetSize(float size) {
    _size = Math::Clamp01(size);
    Show();
}

// The inverse of `Show`: with a size of 0.2, a share of 0.5 gives (0.5 - 0.1) / 0.8 = 0.5. A share
// of 0 gives -0.125, which `Constrain` lifts to 0. A handle that fills the track has no room to
// move, so the value stays.
float Scrollbar::ValueAt(float share) const { return _size < 1 ? (share - _size / 2) / (1 - _size) : Value(); }

void Scrollbar::Show() {
    const float start = Value() * (1 - _size);
    Span(HandleRect, start, start + _size);
}

void Scrollbar::CopyFrom(const Component& original, const CopyMap& map) {
    TrackWidget::CopyFrom(original, map);
    _size = static_cast<const Scrollbar&>(original)._size;
}

} // namespace Engine
