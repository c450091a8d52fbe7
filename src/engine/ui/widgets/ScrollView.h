#pragma once

#include "engine/input/PointerEvents.h"
#include "engine/ui/UiComponent.h"

namespace Engine {

class Scrollbar;

/// What happens at the ends of the content.
enum class ScrollMovement { Unrestricted, Elastic, Clamped };

/// Moves a content rectangle behind a viewport by drag, fling and wheel. Clipping is a mask's job.
class ScrollView : public UiComponent,
                   public virtual IPotentialDragHandler,
                   public virtual IBeginDragHandler,
                   public virtual IDragHandler,
                   public virtual IEndDragHandler,
                   public virtual IScrollHandler {
public:
    Handle<RectTransform> Content;
    /// Its own rectangle when null.
    Handle<RectTransform> Viewport;
    bool Horizontal = true;
    bool Vertical = true;
    ScrollMovement Movement = ScrollMovement::Elastic;
    /// About the seconds that the spring back takes.
    float Elasticity = 0.1f;
    bool Inertia = true;
    /// The share of the speed that is left after a second.
    float DecelerationRate = 0.135f;
    /// Units for a notch of the wheel.
    float ScrollSensitivity = 30;
    /// Of the content, in units a second.
    Vector2 Velocity;
    /// With the normalised position, in every frame in which it has changed.
    Event<Vector2> OnValueChanged;

    /// From (0, 0), with the bottom left of the content in view, to (1, 1); beyond that while overstretched.
    Vector2 NormalizedPosition() const;
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    /// These also stop the movement along the axis.
    void SetNormalizedPosition(Vector2 position);
    void SetHorizontalNormalizedPosition(float position) { SetNormalizedPosition(0, position); }
    void SetVerticalNormalizedPosition(float position) { SetNormalizedPosition(1, position); }
    void StopMovement() { Velocity = {}; }
    bool IsDragging() const { return _dragPointer.has_value(); }

    void SetHorizontalScrollbar(Scrollbar* scrollbar);
    void SetVerticalScrollbar(Scrollbar* scrollbar);

    void OnPotentialDrag(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;
    void OnScroll(PointerEventData& event) override;

protected:
    void OnLateUpdate() override;
    void OnDisable() override;
    void CopyFrom(const Component& original, const CopyMap& map) override;

private:
    /// Both in the viewport's space. Content smaller than the view is padded to it, about its pivot.
    struct Extent {
        Rect View;
        Rect Content;
    };

    RectTransform& View() const;
    bool Scrolls(int axis) const { return axis == 0 ? Horizontal : Vertical; }
    Extent Measure() const;
    /// What would bring the content back within its ends after a shift.
    Vector2 Correction(Vector2 shift) const;
    /// Along the axes that scroll.
    void Shift(Vector2 shift);
    void SetNormalizedPosition(int axis, float position);
    void Coast(float seconds);
    void Publish();

    Handle<Scrollbar> _scrollbars[2];
    std::optional<int> _dragPointer;
    Vector2 _dragStartPointer;
    Vector2 _dragStartContent;
    Vector2 _lastContentPosition;
    std::optional<Vector2> _published;
};

} // namespace Engine
