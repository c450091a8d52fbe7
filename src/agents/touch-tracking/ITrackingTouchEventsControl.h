#pragma once

#include <string>

#include "engine/core/Event.h"
#include "framework/agents/IControl.h"

namespace Engine {
class Transform;
}

namespace QudaPlatform {

class GestureInputField;

/// Touches that were made while a screen was busy.
struct InputWithoutResponseEvent : EventArgument {
    explicit InputWithoutResponseEvent(std::string context = {}, int swipeCount = 0, int tapCount = 0)
        : Context(std::move(context)), SwipeCount(swipeCount), TapCount(tapCount) {}

    std::string SubModelName;
    std::string PathName;
    std::string StepName;
    /// What the screen was busy with.
    std::string Context;
    int SwipeCount;
    int TapCount;
};

/// Counts the taps and swipes on an area that does not answer them.
class ITrackingTouchEventsControl : public virtual IControl {
public:
    /// Raised before the touch is counted.
    Event<> ReceivedInput;

    /// Neither of these two calls back.
    virtual void Show(Action<> onComplete = {}) = 0;
    virtual void Hide(Action<> onComplete = {}) = 0;
    virtual void RestartTrackingEvents() = 0;
    virtual int GetNumberOfSwipes() const = 0;
    virtual int GetNumberOfTaps() const = 0;
    /// The area then fills that parent, behind its other children.
    virtual void ReparentPanelInputField(Transform* parent) = 0;
    /// Watches somebody else's field in place of its own.
    virtual void OverrideGestureInputField(GestureInputField* field) = 0;
};

} // namespace QudaPlatform
