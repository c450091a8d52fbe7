#pragma once

#include "engine/input/PointerEvents.h"
#include "engine/tween/Tween.h"
#include "engine/ui/widgets/ScrollView.h"
#include "engine/ui/widgets/Selectable.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// Snaps a horizontal list to the child nearest the viewport's reference point once a flick has slowed down. It sits
/// on the scroll view's own object.
class HorizontalScrollSnap final : public UiComponent,
                                   public virtual IBeginDragHandler,
                                   public virtual IEndDragHandler {
public:
    static constexpr float _snapDuration = 0.3f;
    float _snapSpeedThreshold = 60;
    float _offset = 0;

    bool IsSnapping() const { return _isSnapping; }
    /// The direct child of the content that is nearest the point of interest; null without children.
    RectTransform* NearestChild() const;

    void OnBeginDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    Handle<ScrollView> _scrollRect;
    Handle<RectTransform> _viewPort;
    Handle<RectTransform> _content;
    bool _isDragging = false;
    bool _isSnapping = false;
};

/// Scrolls a horizontal list by one item with two arrow buttons, each usable only while there is more that way.
class ScrollRectHorizontalArrowNavigation final : public UiComponent {
public:
    static constexpr float _errorMargin = 10;
    static constexpr float _navigationDuration = 0.5f;
    Handle<Button> _leftArrow;
    Handle<Button> _rightArrow;

    void Navigate(bool toRight);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    Handle<ScrollView> _scrollRect;
    float _spacing = 0;
};

/// Positions that bring a point or an item of a scroll view's content into the middle of its viewport.
namespace ScrollViewFocusFunctions {
/// `focusPoint` counts from the content's bottom-left corner.
Vector2 CalculateFocusedScrollPosition(const ScrollView& scrollView, Vector2 focusPoint);
Vector2 CalculateFocusedScrollPosition(const ScrollView& scrollView, const RectTransform& item);
void FocusAtPoint(ScrollView& scrollView, Vector2 focusPoint);
void FocusOnItem(ScrollView& scrollView, const RectTransform& item);
Tween FocusAtPoint(ScrollView& scrollView, Vector2 focusPoint, float duration);
Tween FocusOnItem(ScrollView& scrollView, const RectTransform& item, float duration);
Tween TweenToScrollPosition(ScrollView& scrollView, Vector2 targetNormalizedPos, float duration);
} // namespace ScrollViewFocusFunctions

} // namespace QudaPlatform::CoBuilding
