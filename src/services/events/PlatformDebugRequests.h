/*
 * Defines the messages through which debugging code inspects and steers the running app, grouped
 * by the part that answers them. A request without fields says everything by its type, while a
 * switch carries one flag that is fixed when it is built. The description of a popup comes back in
 * a result type of its own.
 */
#pragma once

#include "framework/agents/DebugRequest.h"

#include <string>

namespace QudaPlatform {

// Answered by the manager.

struct ExitQudaManagerDebugRequest : DebugRequest {};

// Carries the wanted state, not a flip, so sending the same value twice asks for the same thing.
struct DebugRequestToggleBags : DebugRequest {
    explicit DebugRequestToggleBags(bool enable) : Enable(enable) {}

    const bool Enable;
};

// Answered by the experience.

struct DebugRequestClosePopup : DebugRequest {};
struct DebugRequestPrimaryPopupAction : DebugRequest {};
struct DebugRequestSecondaryPopupAction : DebugRequest {};
struct DebugRequestHasActivePopup : DebugRequest {};
struct DebugRequestActivePopupDescription : DebugRequest {};
struct DebugRequestExitExperience : DebugRequest {};
struct DebugRequestCurrentSkuInfo : DebugRequest {};
struct DebugRequestCurrentSubModel : DebugRequest {};
struct DebugRequestCurrentPath : DebugRequest {};
/// Leaves the step screen as if its exit had been pressed.
struct ExitTimelineDebugRequest : DebugRequest {};

// Hands the text to the base as the result and also keeps it under a name of its own.
struct DebugActivePopupDescriptionResponse : DebugRequestResult<std::string> {
    explicit DebugActivePopupDescriptionResponse(const std::string& description)
        : DebugRequestResult(description), PopupDescription(description) {}

    std::string PopupDescription;
};

// Answered by the step screen and its agents.

struct DebugRequestCurrentStepInfo : DebugRequest {};
struct DebugRequestCurrentTransition : DebugRequest {};
struct DebugRequestIsOdrActive : DebugRequest {};

struct DebugRequestToggleEopBagAnimation : DebugRequest {
    explicit DebugRequestToggleEopBagAnimation(bool enable) : Enable(enable) {}

    const bool Enable;
};

// The flag is negative, unlike the Enable ones: true asks for the feature to be off.
struct DebugRequestSetDisableOdr : DebugRequest {
    explicit DebugRequestSetDisableOdr(bool disableOdr) : DisableOdr(disableOdr) {}

    const bool DisableOdr;
};

struct DebugRequestToggleSkipConfetti : DebugRequest {
    explicit DebugRequestToggleSkipConfetti(bool skipConfetti) : SkipConfetti(skipConfetti) {}

    const bool SkipConfetti;
};

// Here too true means leaving something out, so false asks for transitions to be shown.
struct DebugRequestToggleSkipTransitions : DebugRequest {
    explicit DebugRequestToggleSkipTransitions(bool skipTransitions) : SkipTransitions(skipTransitions) {}

    const bool SkipTransitions;
};

} // namespace QudaPlatform
