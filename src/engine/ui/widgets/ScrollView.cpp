/*
 * Moves the content's anchored position in answer to drags, the wheel, scrollbars and leftover
 * speed. Drag and wheel work out a shift and ask `Correction` how far it would overrun the ends,
 * while a scrollbar's position is applied as given. During a drag the late update samples the
 * speed into `Velocity`, which `Coast` spends once the drag is over. It ends by passing the
 * outcome to the scrollbars and to listeners.
 */
#include "engine/ui/widgets/ScrollView.h"

#include "engine/async/Time.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/widgets/Slider.h"

namespace Engine {
namespace {

/// Units a second, and units, below which the content counts as at rest.
constexpr float RESTING_SPEED = 1;
constexpr float RESTING_OFFSET = 0.01f;

/// How far the content follows a pull beyond its end: ever less, and never a whole view.
float RubberBand(float pull, float viewSize) {
    constexpr float GIVE = 0.55f;
    if (viewSize <= 0) return 0;
    // A pull of 100 in a view of 100 gives (1 - 1 / 1.55) * 100, about 35; one of 1000 gives about
    // 85.
    return (1 - 1 / (Math::Abs(pull) * GIVE / viewSize + 1)) * viewSize * Math::Sign(pull);
}

} // namespace

Vector2 ScrollView::NormalizedPosition() const {
    if (!Content) return {};
    const auto [view, content] = Measure();
    Vector2 position;
    for (const int axis : {0, 1}) {
        const float hidden = content.Size()[axis] - view.Size()[axis];
        const float scrolled = view.Min()[axis] - content.Min()[axis];
        // Content no larger than the view leaves no range to divide by, so the axis reads 0, or 1
        // once pushed left or down.
        const float withNothingHidden = scrolled > RESTING_OFFSET ? 1.0f : 0.0f;
        position[axis] = hidden > RESTING_OFFSET ? scrolled / hidden : withNothingHidden;
    }
    return position;
}

void ScrollView::SetNormalizedPosition(Vector2 position) {
    for (const int axis : {0, 1}) SetNormalizedPosition(axis, position[axis]);
}

void ScrollView::SetHorizontalScrollbar(Scrollbar* scrollbar) {
    // Without this, setting the same scrollbar twice would bind the handler twice.
    if (_scrollbars[0]) _scrollbars[0]->OnValueChanged.RemoveAllOf(this);
    _scrollbars[0] = scrollbar;
    if (scrollbar) scrollbar->OnValueChanged += Bind(this, &ScrollView::SetHorizontalNormalizedPosition);
}

void ScrollView::SetVerticalScrollbar(Scrollbar* scrollbar) {
    if (_scrollbars[1]) _scrollbars[1]->OnValueChanged.RemoveAllOf(this);
    _scrollbars[1] = scrollbar;
    if (scrollbar) scrollbar->OnValueChanged += Bind(this, &ScrollView::SetVerticalNormalizedPosition);
}

void ScrollView::OnPotentialDrag(PointerEventData& event) {
    if (event.Button == PointerButton::Left) StopMovement();
}

void ScrollView::OnBeginDrag(PointerEventData& event) {
    const auto pointer = View().ScreenToLocalPoint(event.Position, event.PressCamera());
    if (event.Button != PointerButton::Left || !Content || !pointer) return;
    // A second pointer that begins a drag takes it over, and the first one's moves and end are
    // then ignored.
    _dragPointer = event.PointerId;
    _dragStartPointer = *pointer;
    // Resetting the last position keeps earlier movement out of the drag's first speed sample.
    _dragStartContent = _lastContentPosition = Content->AnchoredPosition();
}

void ScrollView::OnDrag(PointerEventData& event) {
    const auto pointer = View().ScreenToLocalPoint(event.Position, event.PressCamera());
    if (_dragPointer != event.PointerId || !Content || !pointer) return;
    // Measured from the start of the drag, so that what an end held back is not lost. With the
    // pointer 30 along and the content moved by 20, 10 is still wanted.
    const Vector2 wanted = _dragStartContent + *pointer - _dragStartPointer - Content->AnchoredPosition();
    const Vector2 correction = Correction(wanted);
    Vector2 shift = wanted + correction;
    if (Movement == ScrollMovement::Elastic) {
        // The correction takes back the whole overrun and this returns a part: 100 beyond the end
        // of a view of 100 leaves about 35.
        for (const int axis : {0, 1}) shift[axis] -= RubberBand(correction[axis], View().Size()[axis]);
    }
    Shift(shift);
}

void ScrollView::OnEndDrag(PointerEventData& event) {
    if (_dragPointer == event.PointerId) _dragPointer.reset();
}

void ScrollView::OnScroll(PointerEventData& event) {
    if (!Content) return;
    Vector2 notches(event.ScrollDelta.x, -event.ScrollDelta.y);
    if (!Vertical) notches.x += event.ScrollDelta.y;
    const Vector2 shift = notches * ScrollSensitivity;
    Shift(shift + Correction(shift));
}

void ScrollView::OnLateUpdate() {
    constexpr float VELOCITY_SMOOTHING = 10;
    const float seconds = Time::UnscaledDelta();
    if (!Content || seconds <= 0) return;
    Layout::RebuildPending();
    if (!IsDragging()) {
        Coast(seconds);
    } else if (Inertia) {
        const Vector2 latest = (Content->AnchoredPosition() - _lastContentPosition) / seconds;
        // Blended, so that one uneven frame does not decide the fling: a frame of 0.02 seconds
        // goes a fifth of the way to the latest speed.
        Velocity = Vector2::Lerp(Velocity, latest, seconds * VELOCITY_SMOOTHING);
    }
    _lastContentPosition = Content->AnchoredPosition();
    Publish();
}

void ScrollView::OnDisable() {
    // A pointer id that outlasted its drag would keep `Coast` from running when the view comes
    // back.
    _dragPointer.reset();
    StopMovement();
}

void ScrollView::CopyFrom(const Component& original, const CopyMap& map) {
    const auto& source = static_cast<const ScrollView&>(original);
    Content = map(source.Content);
    Viewport = map(source.Viewport);
    Horizontal = source.Horizontal;
    Vertical = source.Vertical;
    Movement = source.Movement;
    Elasticity = source.Elasticity;
    Inertia = source.Inertia;
    DecelerationRate = source.DecelerationRate;
    ScrollSensitivity = source.ScrollSensitivity;
    // The setters bind the copy's own handlers, which copying the handles alone would not do.
    SetHorizontalScrollbar(map(source._scrollbars[0]));
    SetVerticalScrollbar(map(source._scrollbars[1]));
}

RectTransform& ScrollView::View() const { return Viewport ? *Viewport : *GetRectTransform(); }

ScrollView::Extent ScrollView::Measure() const {
    // Content that is a direct child is measured by local values, which also holds while the view is scaled to nothing.
    const Rect view = View().GetRect();
    const Vector2 scale = Content->LocalScale().XY();
    const Rect content =
        Content->Parent() == &View()
            ? Rect(Content->LocalPosition().XY() + Content->GetRect().Min() * scale, Content->Size() * scale)
            : Content->BoundsIn(View());
    // Content 60 wide in a view of 100, with its pivot at 0.5, gets 20 on each side. The callers
    // rely on an extent that is never smaller than the view.
    const Vector2 padding = Vector2::Max(view.Size() - content.Size(), Vector2::Zero);
    return {view, {content.Min() - padding * Content->Pivot(), content.Size() + padding}};
}

Vector2 ScrollView::Correction(Vector2 shift) const {
    if (Movement == ScrollMovement::Unrestricted) return {};
    const auto [view, content] = Measure();
    Vector2 correction;
    for (const int axis : {0, 1}) {
        // Padding lets at most one gap be positive. With a view from 0 to 100, content from -50 to
        // 250 and a shift of 70, the start gap is 20 and the correction -20.
        const float gapAtStart = content.Min()[axis] + shift[axis] - view.Min()[axis];
        const float gapAtEnd = view.Max()[axis] - content.Max()[axis] - shift[axis];
        if (Scrolls(axis) && gapAtStart > RESTING_OFFSET)
            correction[axis] = -gapAtStart;
        else if (Scrolls(axis) && gapAtEnd > RESTING_OFFSET)
            correction[axis] = gapAtEnd;
    }
    return correction;
}

void ScrollView::Shift(Vector2 shift) {
    shift = {Horizontal ? shift.x : 0, Vertical ? shift.y : 0};
    if (shift != Vector2::Zero) Content->SetAnchoredPosition(Content->AnchoredPosition() + shift);
}

void ScrollView::SetNormalizedPosition(int axis, float position) {
    if (!Content || !std::isfinite(position)) return;
    Layout::RebuildPending();
    const auto [view, content] = Measure();
    Vector2 shift;
    // For 0.25, a view of 100 and content of 300, the content's start goes 0.25 * 200 = 50 before
    // the view's.
    shift[axis] = view.Min()[axis] - position * (content.Size()[axis] - view.Size()[axis]) - content.Min()[axis];
    if (Math::Abs(shift[axis]) <= RESTING_OFFSET) return;
    Content->SetAnchoredPosition(Content->AnchoredPosition() + shift);
    Velocity[axis] = 0;
}

void ScrollView::Coast(float seconds) {
    const Vector2 correction = Correction({});
    Vector2 shift;
    for (const int axis : {0, 1}) {
        float& speed = Velocity[axis];
        if (Movement == ScrollMovement::Elastic && correction[axis] != 0) {
            // Runs from 0, the present place, to the correction, so the result is this frame's
            // shift. `speed` refers into `Velocity`, which carries the spring's speed to the next
            // frame.
            shift[axis] = Math::SmoothDamp(0, correction[axis], speed, Elasticity, seconds);
        } else {
            // The power makes the decay independent of the frame rate: at 0.135, a speed of 1000
            // is down to 135 after a second.
            speed *= Inertia ? std::pow(DecelerationRate, seconds) : 0;
            shift[axis] = speed * seconds;
        }
        if (Math::Abs(speed) < RESTING_SPEED) speed = 0;
    }
    if (Movement == ScrollMovement::Clamped) {
        // Cuts the shift off at the end and drops the speed along the axis that hit it; the other
        // coasts on.
        const Vector2 stop = Correction(shift);
        shift += stop;
        Velocity = {stop.x == 0 ? Velocity.x : 0, stop.y == 0 ? Velocity.y : 0};
    }
    Shift(shift);
}

void ScrollView::Publish() {
    const auto [view, content] = Measure();
    const Vector2 position = NormalizedPosition();
    for (const int axis : {0, 1}) {
        if (!_scrollbars[axis]) continue;
        const float size = content.Size()[axis] > 0 ? view.Size()[axis] / content.Size()[axis] : 1;
        if (size != _scrollbars[axis]->Size()) _scrollbars[axis]->SetSize(size);
        // With notification, this would come back through `SetNormalizedPosition` and could stop
        // the movement it reports.
        _scrollbars[axis]->SetValueWithoutNotify(position[axis]);
    }
    // Empty at first, so the first pass raises the event even if nothing has moved.
    if (std::exchange(_published, position) != position) OnValueChanged(position);
}

} // namespace Engine
