/*
 * Scrolls the parts list by moving its camera along x, while the bricks stand still. Swipes, the
 * scroll bar and ScrollBy all end in MoveCameraTo, which keeps the camera within its bounds and
 * the bar in step. Setup supplies the camera and the bounds, and until then nothing moves.
 */
#include "agents/element-list/ElementListScroller.h"

#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "engine/ui/widgets/Widgets.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {
namespace {

// Setup applies this whatever the length of the list, so the handle does not show how much of it
// is in view.
constexpr float HANDLE_SIZE = 0.2f;
constexpr float UNITS_PER_INCH = 10;

} // namespace

Ui::Node ElementListScroller::Template() {
    using namespace Kit;
    using Self = ElementListScroller;
    // clang-format off
    return Node("Scroller").Stretch().With<Self>().Children({
        Node("Input").Stretch().CatchTouches().With<GestureInputField>().Into(&Self::_gestureInputPanel),
        SafeArea().Children({
            ScrollTrack("ScrollBar", Axis::Horizontal, {0, 0, 0, 0.15f}, Colors::White, 8)
                .Dock(Align::Bottom, 16, {96, 0}).Into(&Self::_scrollbar),
        }),
    });
    // clang-format on
}

void ElementListScroller::OnCreate() {
    _gestureInputPanel->TouchEvent += Bind(this, &ElementListScroller::OnTouch);
    GestureEvents& gestures = _gestureStateMachine->Events;
    gestures.TouchStartedAction += Bind(this, &ElementListScroller::AnyTouchEnter);
    gestures.SwipeEvent += Bind(this, &ElementListScroller::SwipeGesture);
    gestures.SwipeEndedEvent += Bind(this, [this] { _touchInside = _isScrolling = false; });
    // The bar's value is a share of the way: with bounds 10 and 30, a value of 0.25 puts the
    // camera at 15.
    _scrollbar->OnValueChanged += Bind(this, [this](float value) { MoveCameraTo(Math::Lerp(_minX, _maxX, value)); });
}

void ElementListScroller::Setup(float minX, float maxX, Transform* cameraTransform) {
    _cameraTransform = cameraTransform;
    _minX = minX;
    // A short list can end left of minX. Raising the upper bound to minX leaves a range of one
    // point and keeps the clamp's bounds in order.
    _maxX = Math::Max(minX, maxX);
    _scrollbar->SetSize(HANDLE_SIZE);
    // Keeps the scroll position where it can: a camera at 25 stays there if the new bound is 30,
    // and goes back to 22 if it is 22.
    MoveCameraTo(_cameraTransform->Position().x);
}

void ElementListScroller::ToggleScrolling(bool on) {
    _scrollingEnabled = on;
    _scrollbar->GetSceneObject()->SetActive(on);
}

void ElementListScroller::ScrollBy(float x) {
    if (CanScroll()) MoveCameraTo(_cameraTransform->Position().x + x);
}

// ElementListLayout compares this with the y of WorldToScreenPoint, so both must be in the same
// units.
float ElementListScroller::ScrollBarTop() const { return RectOf(_scrollbar)->WorldCorners()[1].y; }

void ElementListScroller::OnTouch(const GestureInputData& sample) {
    // Also while it is cleared, or a finger that lifts then would stay down for the recogniser.
    _gestureStateMachine->SetGestureInput(sample);
    ScreenTouchedEvent();
}

void ElementListScroller::AnyTouchEnter(Vector2 position) {
    // Decided once as the touch begins; swipes of a touch that began while scrolling was off are
    // ignored.
    _touchInside = _scrollingEnabled && _cameraTransform;
    _isScrolling = false;
    _touchStartPosition = position;
}

void ElementListScroller::SwipeGesture(Vector2 position, Vector2 delta) {
    if (!_touchInside || !_cameraTransform) return;
    if (!_isScrolling) {
        const float distance = Vector2::Distance(position, _touchStartPosition);
        Log::Info(Format("Distance moved: {0}", distance));
        // Measured from where the touch began, so slow drags add up. The threshold governs the
        // event, raised once per touch, and not the camera, which follows from the first swipe on.
        _isScrolling = distance >= SCROLL_THRESHOLD_PIXELS;
        if (_isScrolling) ScrollStartedEvent();
    }
    // The minus makes the bricks follow the finger: a delta of 0.5 to the right moves the camera 5
    // units to the left.
    MoveCameraTo(_cameraTransform->Position().x - UNITS_PER_INCH * delta.x);
}

void ElementListScroller::MoveCameraTo(float x) {
    if (!_cameraTransform) return;
    _cameraTransform->SetPosition(_cameraTransform->Position().WithX(Math::Clamp(x, _minX, _maxX)));
    // Without notifying, since OnValueChanged would call back into this method.
    _scrollbar->SetValueWithoutNotify(Math::InverseLerp(_minX, _maxX, x));
}

} // namespace QudaPlatform
