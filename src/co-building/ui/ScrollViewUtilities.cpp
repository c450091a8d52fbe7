/*
 * Moves scroll views to positions computed from the sizes of content and viewport. One component
 * snaps a slowing list to a child, another steps it by one item from two arrow buttons, and a set
 * of free functions centres a point or an item. They share one measure, the normalized position:
 * the distance scrolled divided by content size minus viewport size, held between 0 and 1. That
 * divisor is checked to be positive before each division. Both components kill the tweens of their
 * scroll view when disabled.
 */
#include "co-building/ui/ScrollViewUtilities.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/layout/LayoutGroups.h"

namespace QudaPlatform::CoBuilding {
namespace {

// Gives -1, 0 or 1. For a content pivot of 0, 0.5 or 1 this picks the side of a child to measure
// from.
float SignOf(float value) { return static_cast<float>((value > 0) - (value < 0)); }

/// A child's reference x in the content, where snapping measures from.
float ReferenceX(const RectTransform& child, float sign) {
    // With sign -1 this is the child's left edge, with 0 its pivot. A child at x 350, 100 wide
    // with a centred pivot, gives 300 for -1 and 350 for 0.
    return child.AnchoredPosition().x + child.Width() * child.Pivot().x * sign;
}

RectTransform* ViewportOf(const ScrollView& scrollView) {
    return scrollView.Viewport ? scrollView.Viewport.Get() : scrollView.GetRectTransform();
}

} // namespace

void HorizontalScrollSnap::OnCreate() {
    _scrollRect = GetSceneObject()->GetComponent<ScrollView>();
    if (!_scrollRect) return;
    _viewPort = ViewportOf(*_scrollRect);
    _content = _scrollRect->Content;
}

RectTransform* HorizontalScrollSnap::NearestChild() const {
    if (!_content) return nullptr;
    const std::vector<RectTransform*> children = _content->ChildRects();
    if (children.empty()) return nullptr;
    const float sign = SignOf(_content->Pivot().x - 0.5f);
    // The viewport's reference point in the same coordinates as ReferenceX. With a content pivot
    // of 0, a content moved to x -300 gives 300.
    const float point = _content->Pivot().x * _content->Width() - _content->AnchoredPosition().x;
    // The walk stops where the distances begin to grow; on equal distances it goes on, so the later child wins.
    RectTransform* nearest = children.front();
    float nearestDistance = std::abs(ReferenceX(*nearest, sign) - point);
    for (std::size_t index = 1; index < children.size(); ++index) {
        const float distance = std::abs(ReferenceX(*children[index], sign) - point);
        // Stopping early relies on the children being ordered along x. For a point at 50 and
        // references 0, 100 and 200, the distances are 50, 50 and 150: the second child replaces
        // the first, and the third ends the walk.
        if (distance > nearestDistance) break;
        nearest = children[index];
        nearestDistance = distance;
    }
    return nearest;
}

void HorizontalScrollSnap::OnUpdate() {
    if (!_scrollRect || !_content || !_viewPort) return;
    const float velocity = _scrollRect->Velocity.x;
    // A list that moves faster than the threshold overrules a running snap.
    if (_isSnapping && std::abs(velocity) > _snapSpeedThreshold) {
        Tweens::Kill(_scrollRect.Get());
        return;
    }
    // Snapping starts only while the list still coasts below the threshold. A list at rest, one
    // still flying or one held by the pointer is left alone.
    if (velocity == 0 || std::abs(velocity) >= _snapSpeedThreshold || _isDragging) return;
    RectTransform* child = NearestChild();
    if (!child) return;
    const float range = _content->Width() - _viewPort->Width();
    if (range <= 0) return;
    const float sign = SignOf(_content->Pivot().x - 0.5f);
    // With a content of 1000 at pivot 0, a viewport of 400 and no offset, a child whose left edge
    // is at 300 gives 300 / 600 = 0.5. One at 800 gives 1.33, which the clamp turns into 1, the
    // end of the list.
    const float target = (_offset + ReferenceX(*child, sign) - _viewPort->Width() * _content->Pivot().x) / range;
    _isSnapping = true;
    Tweens::HorizontalNormalizedPosition(_scrollRect, Math::Clamp01(target), _snapDuration)
        .OnComplete(Bind(this, [this] { _isSnapping = false; }));
}

void HorizontalScrollSnap::OnBeginDrag(PointerEventData&) {
    // The running tween is stopped so that it does not pull against the pointer.
    _isDragging = true;
    if (_scrollRect) Tweens::Kill(_scrollRect.Get());
}

void HorizontalScrollSnap::OnEndDrag(PointerEventData&) { _isDragging = false; }

void HorizontalScrollSnap::OnDisable() {
    if (_scrollRect) Tweens::Kill(_scrollRect.Get());
    // A drag cut short by disabling must not block snapping later, should its end event not
    // arrive.
    _isDragging = false;
}

void ScrollRectHorizontalArrowNavigation::OnFirstFrame() {
    _scrollRect = GetSceneObject()->GetComponent<ScrollView>();
    // The spacing is read once, here; without a linear layout group on the content it stays 0.
    if (_scrollRect && _scrollRect->Content)
        if (auto* row = _scrollRect->Content->GetSceneObject()->GetComponent<LinearLayoutGroup>())
            _spacing = row->Spacing();
    if (_rightArrow) _rightArrow->OnClick += Bind(this, [this] { Navigate(true); });
    if (_leftArrow) _leftArrow->OnClick += Bind(this, [this] { Navigate(false); });
}

void ScrollRectHorizontalArrowNavigation::Navigate(bool toRight) {
    if (!_scrollRect || !_scrollRect->Content || _scrollRect->Content->ChildCount() == 0) return;
    RectTransform* content = _scrollRect->Content;
    const float range = content->Width() - ViewportOf(*_scrollRect)->Width();
    if (range <= 0) return;
    const auto* first = static_cast<RectTransform*>(content->GetChild(0));
    // The first child stands for all, so the step matches one item only in a list of equal widths.
    // Items of 100 with a spacing of 20, in a content of 1000 and a viewport of 400, give 120 /
    // 600 = 0.2.
    const float step = (first->Width() + _spacing) / range;
    const float current = _scrollRect->HorizontalNormalizedPosition();
    Tweens::HorizontalNormalizedPosition(_scrollRect, Math::Clamp01(current + (toRight ? step : -step)),
                                         _navigationDuration);
}

void ScrollRectHorizontalArrowNavigation::OnUpdate() {
    if (!_scrollRect || !_scrollRect->Content) return;
    const float viewportWidth = ViewportOf(*_scrollRect)->Width();
    const bool scrolls = _scrollRect->Content->Width() > viewportWidth;
    const float position = _scrollRect->HorizontalNormalizedPosition();
    // The margin keeps an arrow from staying on for a tiny rest of the way. For a viewport of 400
    // it is 10 / 400 = 0.025, so the left arrow works above 0.025 and the right one below 0.975.
    const float margin = viewportWidth > 0 ? _errorMargin / viewportWidth : 0;
    if (_leftArrow) _leftArrow->Interactable = scrolls && position > margin;
    if (_rightArrow) _rightArrow->Interactable = scrolls && position < 1 - margin;
}

void ScrollRectHorizontalArrowNavigation::OnDisable() {
    if (_scrollRect) Tweens::Kill(_scrollRect.Get());
}

namespace ScrollViewFocusFunctions {

Vector2 CalculateFocusedScrollPosition(const ScrollView& scrollView, Vector2 focusPoint) {
    Vector2 result = scrollView.NormalizedPosition();
    const RectTransform* content = scrollView.Content;
    const RectTransform* viewport = content ? content->ParentRect() : nullptr;
    if (!content || !viewport) return result;
    const Vector3 scale = content->LocalScale();
    const auto along = [&](int axis, bool scrolls, float length, float view, float factor, float point) {
        const float scaled = length * factor;
        // Half the viewport is taken off to bring the point to its middle. For length 1000, view
        // 400 and scale 1, point 500 gives 300 / 600 = 0.5, and point 100 gives a negative value,
        // clamped to 0. An axis that does not scroll or already fits keeps its present position.
        if (scrolls && scaled > view) result[axis] = Math::Clamp01((point * factor - view * 0.5f) / (scaled - view));
    };
    along(0, scrollView.Horizontal, content->Width(), viewport->Width(), scale.x, focusPoint.x);
    along(1, scrollView.Vertical, content->Height(), viewport->Height(), scale.y, focusPoint.y);
    return result;
}

Vector2 CalculateFocusedScrollPosition(const ScrollView& scrollView, const RectTransform& item) {
    const RectTransform* content = scrollView.Content;
    if (!content) return scrollView.NormalizedPosition();
    // Going through world space lets the item sit at any depth below the content, with any pivot.
    const Vector3 centre = item.TransformPoint(Vector3(item.GetRect().Center(), 0));
    const Vector3 local = content->InverseTransformPoint(centre);
    // The local point counts from the content's pivot, so the pivot's own distance from the
    // bottom-left corner is added. With pivot y 1 and height 1000, a local y of -200 becomes 800.
    // The content's scale is not in it yet; the other overload applies that.
    const Vector2 fromCorner{local.x + content->Width() * content->Pivot().x,
                             local.y + content->Height() * content->Pivot().y};
    return CalculateFocusedScrollPosition(scrollView, fromCorner);
}

void FocusAtPoint(ScrollView& scrollView, Vector2 focusPoint) {
    scrollView.SetNormalizedPosition(CalculateFocusedScrollPosition(scrollView, focusPoint));
}

void FocusOnItem(ScrollView& scrollView, const RectTransform& item) {
    scrollView.SetNormalizedPosition(CalculateFocusedScrollPosition(scrollView, item));
}

// The target is worked out once, at the call; a content that changes size during the tween is not
// followed.
Tween FocusAtPoint(ScrollView& scrollView, Vector2 focusPoint, float duration) {
    return TweenToScrollPosition(scrollView, CalculateFocusedScrollPosition(scrollView, focusPoint), duration);
}

Tween FocusOnItem(ScrollView& scrollView, const RectTransform& item, float duration) {
    return TweenToScrollPosition(scrollView, CalculateFocusedScrollPosition(scrollView, item), duration);
}

Tween TweenToScrollPosition(ScrollView& scrollView, Vector2 targetNormalizedPos, float duration) {
    return Tweens::NormalizedPosition(&scrollView, targetNormalizedPos, duration).SetEase(Ease::InOutQuad);
}

} // namespace ScrollViewFocusFunctions

} // namespace QudaPlatform::CoBuilding
