/*
 * Defines the messages of step navigation, each a type of its own derived from EventArgument, so
 * that a receiver can tell them apart by type alone. Those without fields say only that something
 * happened; the others carry one value, set through an explicit constructor so that a bare int or
 * bool does not turn into an event unnoticed.
 */
#pragma once

#include <vector>

#include "framework/agents/EventArgument.h"
#include "services/events/PlatformEvents.h"

namespace Tavo::MekLib {
// A declaration is enough here, since the debug event below holds only pointers to it.
struct VisibilityRange;
}

namespace QudaPlatform {

struct NextButtonClickedEventArgument : EventArgument {};
struct BackButtonClickedEventArgument : EventArgument {};

/// These two come again and again while their button is held.
struct NextButtonRepeatEventArgument : EventArgument {};
struct BackButtonRepeatEventArgument : EventArgument {};

/// Asks for the step at that index, at once.
struct SliderDragEventArgument : EventArgument {
    explicit SliderDragEventArgument(int sliderIndex) : SliderIndex(sliderIndex) {}
    int SliderIndex;
};

struct SliderReleaseEventArgument : EventArgument {};

struct ShowStepNavigationEventArgument : EventArgument {
    explicit ShowStepNavigationEventArgument(bool immediate = false) : Immediate(immediate) {}
    bool Immediate;
};

struct HideStepNavigationEventArgument : EventArgument {
    explicit HideStepNavigationEventArgument(bool immediate = false) : Immediate(immediate) {}
    bool Immediate;
};

struct AutoplayAdvanceEventArgument : EventArgument {};
struct AutoplayEndOfTimelineEventArgument : EventArgument {};

struct OptionalEopEnabledEventArgument : EventArgument {
    explicit OptionalEopEnabledEventArgument(bool isOn) : IsOn(isOn) {}
    bool IsOn;
};

struct TransitionsEnabledEventArgument : EventArgument {
    explicit TransitionsEnabledEventArgument(bool isOn) : IsOn(isOn) {}
    bool IsOn;
};

// For the debug panel.

struct EnableDebugPanelEventArgument : EventArgument {};

// The event owns its list but not the ranges in it, so the pointers are good only while the
// sender's model keeps those ranges in place.
struct DebugValidateVisibilityRangesArgument : EventArgument {
    explicit DebugValidateVisibilityRangesArgument(std::vector<const Tavo::MekLib::VisibilityRange*> visibilityRanges)
        : VisibilityRanges(std::move(visibilityRanges)) {}
    /// They point into the sender's model.
    std::vector<const Tavo::MekLib::VisibilityRange*> VisibilityRanges;
};

} // namespace QudaPlatform
