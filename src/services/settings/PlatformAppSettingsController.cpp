/*
 * Settles how large the parts panel should be from three sources in turn: the override, the stored
 * state, and Open as the fallback.
 */
#include "services/settings/PlatformAppSettingsController.h"

namespace QudaPlatform {

template class SettingsController<PlatformUserSettings>;

ElementOverviewState PlatformAppSettingsController::GetElementOverviewPreferredState() const {
    const PlatformUserSettings& settings = DataModel();
    // Without an override and with brickPreview false, a stored Fullscreen is passed over and the
    // answer is Open.
    return OverrideElementOverviewPreferredState.value_or(settings.brickPreview ? settings.elementOverviewPreferredState
                                                                                : ElementOverviewState::Open);
}

void PlatformAppSettingsController::SetElementOverviewPreferredState(ElementOverviewState state) {
    OverrideElementOverviewPreferredState.reset();
    DataModel().elementOverviewPreferredState = state;
    // If brickPreview stayed false, the getter would answer Open whatever state was just chosen.
    DataModel().brickPreview = true;
}

void PlatformAppSettingsController::SetOverrideElementOverviewPreferredState(ElementOverviewState state) {
    OverrideElementOverviewPreferredState = state;
}

bool PlatformAppSettingsController::GetShouldShowFullScreenElementOverview() const {
    return GetElementOverviewPreferredState() == ElementOverviewState::Fullscreen;
}

} // namespace QudaPlatform
