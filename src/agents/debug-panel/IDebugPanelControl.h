#pragma once

#include <string>
#include <vector>

#include "engine/core/Describe.h"
#include "engine/json/JsonValue.h"
#include "framework/agents/IControl.h"
#include "timeline/TimelineTypes.h"

namespace Tavo::MekLib {
struct VisibilityRange;
}

namespace QudaPlatform {

class ScenePart;
class TimelineStep;

/// The developer's overlay of either experience: what is loaded, what is wrong with it, the log and the switches.
/// The experience hands it what it hears while it holds one.
class IDebugPanelControl : public virtual IControl, public virtual IShowHideControl {
public:
    /// Each mirrors a flag of the debug settings.
    enum class DebugFeature {
        SkipFullscreenEop,
        SkipTransitions,
        ShowSubBuildIcons,
        SkipConfetti,
        DisableVibrations,
        DisableOdr
    };

    using IShowHideControl::Hide;
    using IShowHideControl::Show;
    virtual void Show(Action<> onComplete, bool immediate) = 0;
    virtual void Hide(Action<> onComplete, bool immediate) = 0;
    /// A later value under the same name replaces the earlier one.
    virtual void SetDiagnosticsValue(const std::string& name, std::string value) = 0;
    virtual void LogMessage(const std::string& text) = 0;
    virtual void AddDebugButton(const std::string& text, Action<> onClick) = 0;
    virtual bool IsDebugFeatureOn(DebugFeature feature) const = 0;
    /// `arguments` is a JSON object.
    virtual void HandleTrackingEvent(const std::string& eventId, const JsonValue& arguments) = 0;
    virtual void ValidateVisibilityRanges(const std::vector<const Tavo::MekLib::VisibilityRange*>& ranges) = 0;
    virtual void ValidateExplodedParts(const std::vector<Handle<ScenePart>>& parts, const ZemoraSteps& steps) = 0;
    virtual void ValidateVumoArgument(const ZemoraSteps& steps) = 0;
    virtual void HandleStepChange(TimelineStep* step) = 0;
};

DESCRIBE_ENUM(IDebugPanelControl::DebugFeature, SkipFullscreenEop, SkipTransitions, ShowSubBuildIcons, SkipConfetti,
              DisableVibrations, DisableOdr)

/// Asks that every path be open; nothing handles it.
struct DebugUnlockPathsEventArgument : EventArgument {};

} // namespace QudaPlatform
