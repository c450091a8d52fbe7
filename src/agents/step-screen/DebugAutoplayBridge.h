#pragma once

#include "engine/core/Callback.h"
#include "timeline/TimelineTypes.h"

#include <string>

namespace QudaPlatform {

class IStepNavigationControl;

/// The commands that an optional debug console offers. It makes them known under a name for as long as it lives.
struct DebugConsoleOptions {
    explicit DebugConsoleOptions(std::string name);
    DebugConsoleOptions(const DebugConsoleOptions&) = delete;
    ~DebugConsoleOptions();
    /// Null when no console has that name.
    static DebugConsoleOptions* Find(const std::string& name);

    const std::string Name;
    Action<> OnPlayPause;
    Action<> OnCycleSpeed;
};

/// Lets a debug console play whichever step screen is open, with its full transitions.
namespace DebugAutoplayBridge {

inline constexpr auto CONSOLE_OPTIONS_NAME = "DebugAutoplayOptions";

/// Whoever brings a console along calls these two once, in this order.
void ResetStaticState();
void Initialize();

void NotifyTimelineOpened(ITimelinePlayer* timelinePlayer, IStepNavigationControl* stepNavigation, Action<> advanceStep,
                          Callback<bool()> isAtEndOfTimeline);
void NotifyTimelineClosed();
void NotifyTransitionCompleted();

void HandlePlayPause();
void HandleCycleSpeed();

} // namespace DebugAutoplayBridge

} // namespace QudaPlatform
