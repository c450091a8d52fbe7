#pragma once

#include <optional>

#include "engine/core/Event.h"
#include "engine/device/Screen.h"
#include "ui-kit/display/Breakpoints.h"

/// Watches the screen once a frame, and tells of changes in the order orientation, breakpoint, resolution.
namespace QudaPlatform::InterfaceEvents {

inline Event<ScreenOrientation> OrientationChanged;
inline Event<DeviceLayout> BreakpointChanged;
inline Event<Resolution> ResolutionChanged;
/// When a notice takes or gives back the top of the screen (`TopOfScreenHold`).
inline Event<> SafeAreaChanged;

/// Has a callback run on orientation, resolution and safe area changes, in place of any earlier one of that owner.
void Follow(const Object* owner, const Action<>& onChange);
void Unfollow(const Object* owner);

/// Reported in place of the real orientation.
inline std::optional<ScreenOrientation> OverrideOrientation;

/// As the last look at the screen found it.
DeviceLayout GetCurrentLayout();

/// The frame loop calls these: when it starts, in every frame after that, and when it is unloaded.
void OnApplicationStart();
void ApplicationOnBeforeRender();
void OnApplicationQuit();

} // namespace QudaPlatform::InterfaceEvents
