#pragma once

#include "engine/ui/widgets/Selectable.h"

namespace Engine {

enum class TrackDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A widget whose handle is dragged along a track, which is the handle's parent.
class TrackWidget : public Selectable, public virtual IPotentialDragHandler, public virtual IDragHandler {
public:
    Event<float> OnValueChanged;
    TrackDirection Direction = TrackDirection::LeftToRight;
    /// The widget drives its anchors along the track.
    Handle<RectTransform> HandleRect;

    float Value() const { return _value; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }

    /// A press beside the handle brings it to the pointer.
    void OnPointerDown(PointerEventData& event) override;
    void OnPotentialDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;

protected:
    /// Keeps a value within what the widget allows.
    virtual float Constrain(float value) const = 0;
    /// The value with the middle of the handle at a share of the track.
    virtual float ValueAt(float share) const = 0;
    virtual void Show() = 0;
    virtual RectTransform* Track() const;

    /// Anchors a rectangle between two shares of the track, and across its whole breadth.
    void Span(RectTransform* rectangle, float from, float to) const;
    void Set(float value, bool notify);

    void OnEnable() override { Show(); }
    void CopyFrom(const Component& original, const CopyMap& map) override;

private:
    int AxisIndex() const;
    bool IsReversed() const;
    bool IsOnHandle(const PointerEventData& event) const;
    void MoveTo(const PointerEventData& event);

    float _value = 0;
    /// From the middle of the handle to where it was grabbed, in pixels.
    Vector2 _grabOffset;
};

/// Picks a number between two limits.
class Slider : public TrackWidget {
public:
    /// Stretches from the start of its parent to the value.
    Handle<RectTransform> FillRect;
    bool WholeNumbers = false;

    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    /// A value outside the new limits is moved, with notification.
    void SetMinValue(float minValue);
    void SetMaxValue(float maxValue);
    float NormalizedValue() const { return Math::InverseLerp(_minValue, _maxValue, Value()); }

protected:
    void CopyFrom(const Component& original, const CopyMap& map) override;

private:
    float Constrain(float value) const override;
    float ValueAt(float share) const override { return Math::Lerp(_minValue, _maxValue, share); }
    void Show() override;
    RectTransform* Track() const override;

    float _minValue = 0;
    float _maxValue = 1;
};

/// Shows and sets a scroll position from 0 to 1.
class Scrollbar final : public TrackWidget {
public:
    /// The share of the track that the handle covers.
    float Size() const { return _size; }
    void SetSize(float size);

private:
    float Constrain(float value) const override { return Math::Clamp01(value); }
    float ValueAt(float share) const override;
    void Show() override;
    void CopyFrom(const Component& original, const CopyMap& map) override;

    float _size = 0.2f;
};

} // namespace Engine
