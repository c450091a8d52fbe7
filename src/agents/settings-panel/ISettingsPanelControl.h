#pragma once

#include "engine/core/Collections.h"
#include "framework/agents/IControl.h"
#include "services/settings/PlatformAppSettingsController.h"
#include "services/theming/FranchiseData.h"

namespace QudaPlatform {

/// Switches sound effects and music. It starts hidden, and asks its parent to hide it again.
class ISettingsPanelControl : public virtual IControl, public virtual IShowHideControl {
public:
    enum class Feature { BrickPreview, Sfx, Music };

    virtual bool IsFeatureOn(Feature feature) const = 0;
    /// Shows or hides the feature's row.
    virtual void SetFeaturePanelActive(Feature feature, bool on) = 0;
};

using SettingsFeatureTable = OrderedMap<ISettingsPanelControl::Feature, bool>;

std::string GetTrackingIdentifier(ISettingsPanelControl::Feature feature);

struct CreateSettingsPanelOptions {
    Handle<QudaPlatform::FranchiseData> FranchiseData;
    Ref<IPlatformAppSettingsController> SettingsController;
    /// Which rows show; the one for music only when it is named here.
    SettingsFeatureTable FeaturePanelActiveStates;
    bool IsInNaturalCanvas = false;
};

/// Requests to the panel's parent.
struct ShowSettingsPanelEventArgument : EventArgument {};
struct HideSettingsPanelEventArgument : EventArgument {};

/// Reports of what has happened.
struct SettingsPanelShowEventArgument : EventArgument {};
struct SettingsPanelHideEventArgument : EventArgument {};

struct SettingsFeatureToggleEventArgument : EventArgument {
    SettingsFeatureToggleEventArgument(ISettingsPanelControl::Feature type, bool value)
        : FeatureType(type), FeatureValue(value) {}
    ISettingsPanelControl::Feature FeatureType;
    bool FeatureValue;
};

} // namespace QudaPlatform
