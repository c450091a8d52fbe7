#pragma once

#include "engine/ui/ViewBuilder.h"
#include "engine/ui/widgets/Slider.h"
#include "visualizer/gestures/GestureStateMachine.h"

namespace QudaPlatform {

/// Moves the parts list's camera sideways, under swipes and under its scroll bar.
class ElementListScroller final : public Component {
public:
    static constexpr float SCROLL_THRESHOLD_PIXELS = 150;

    Event<> ScreenTouchedEvent;
    /// The touch has travelled too far to be a tap.
    Event<> ScrollStartedEvent;

    /// The area that takes the touches, with the bar along its bottom.
    static Ui::Node Template();

    /// The bounds are of the camera's x.
    void Setup(float minX, float maxX, Transform* cameraTransform);
    void Clear() { _cameraTransform = nullptr; }
    void ToggleScrolling(bool on);
    /// Whether the list is wider than the view, so that it scrolls.
    bool CanScroll() const { return _scrollingEnabled && _cameraTransform && _maxX > _minX; }
    /// Moves the camera by that much world x, no further than the list goes.
    void ScrollBy(float x);
    bool IsScrolling() const { return _isScrolling; }
    /// In screen pixels.
    float ScrollBarTop() const;

private:
    void OnCreate() override;
    void OnDestroy() override { _gestureStateMachine->Dispose(); }
    void OnTouch(const GestureInputData& sample);
    void AnyTouchEnter(Vector2 position);
    void SwipeGesture(Vector2 position, Vector2 delta);
    void MoveCameraTo(float x);

    Handle<GestureInputField> _gestureInputPanel;
    Handle<Scrollbar> _scrollbar;
    const Ref<GestureStateMachine> _gestureStateMachine = Make<GestureStateMachine>();
    Handle<Transform> _cameraTransform;
    float _minX = 0;
    float _maxX = 0;
    bool _scrollingEnabled = true;
    bool _touchInside = false;
    bool _isScrolling = false;
    Vector2 _touchStartPosition;
};

} // namespace QudaPlatform
