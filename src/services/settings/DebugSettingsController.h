/*
 * Keeps the developer's switches and a step id in one record that the inherited controller owns.
 * Getters and setters work straight on that record through DataModel(), so a change is visible to
 * the next reader at once, but it reaches the store and the SettingsSaved listeners only when Save
 * or Replace runs. Load replaces the whole record with the stored one, or with the defaults when
 * there is none, so unsaved changes are lost. Two aliases offer the same class under narrower
 * names.
 */
#pragma once

#include "services/settings/SettingsController.h"

namespace QudaPlatform {

struct DebugSettings {
    bool skipFullscreenEop = false;
    bool skipTransitions = false;
    bool showSubBuildIcons = false;
    bool skipConfetti = false;
    bool disableVibration = false;
    /// Render every frame instead of on demand.
    bool disableOdr = false;
    std::string currentStepId;
    DESCRIBE(DebugSettings, skipFullscreenEop, skipTransitions, showSubBuildIcons, skipConfetti, disableVibration,
             disableOdr, currentStepId)
};

/// The developer's switches. An experience keeps them in memory only.
class DebugSettingsController final : public SettingsController<DebugSettings> {
public:
    using SettingsController::SettingsController;

    // PlayerPrefsPersistence puts its environment in front, so in the environment "Default" the
    // record lies under "Default_DebugSettings".
    std::string PersistenceKey() const override { return "DebugSettings"; }

    bool GetSkipFullscreenEop() const { return DataModel().skipFullscreenEop; }
    void SetSkipFullscreenEop(bool skip) { DataModel().skipFullscreenEop = skip; }
    bool GetSkipTransitions() const { return DataModel().skipTransitions; }
    void SetSkipTransitions(bool skip) { DataModel().skipTransitions = skip; }
    bool GetShowSubBuildIcons() const { return DataModel().showSubBuildIcons; }
    void SetShowSubBuildIcons(bool show) { DataModel().showSubBuildIcons = show; }
    bool GetSkipConfetti() const { return DataModel().skipConfetti; }
    void SetSkipConfetti(bool skip) { DataModel().skipConfetti = skip; }
    bool GetDisableVibrations() const { return DataModel().disableVibration; }
    void SetDisableVibrations(bool disable) { DataModel().disableVibration = disable; }
    bool GetDisableOdr() const { return DataModel().disableOdr; }
    void SetDisableOdr(bool disable) { DataModel().disableOdr = disable; }
    const std::string& GetCurrentStepId() const { return DataModel().currentStepId; }
    void SetCurrentStepId(std::string stepId) { DataModel().currentStepId = std::move(stepId); }

    // Inverts the skip switch, so the overview is shown as long as the switch keeps its default of
    // false.
    bool GetShouldShowFullScreenElementOverview() const { return !GetSkipFullscreenEop(); }
};

using IOdrSettingProvider = DebugSettingsController;
using IConfettiSettingProvider = DebugSettingsController;

/// Whether the user has asked not to see a help feature's probe again, for the length of one experience.
struct HelpFeaturesFakeDoorTracker final : Object {
    bool HasDontShowBeenActivated = false;
    int ShowsWithoutActivation = 0;
};

} // namespace QudaPlatform
