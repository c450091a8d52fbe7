#include "services/tracking/TrackingEventFactory.h"

#include "engine/core/Collections.h"

namespace QudaPlatform {

using namespace TrackingArgumentConstants;
using namespace TrackingEventConstants;
using Custom = TrackingCustomEventArgument;

namespace {
std::string_view OrNotAvailable(std::string_view text) { return text.empty() ? "N/A" : text; }
} // namespace

Custom& Custom::Set(std::string key, JsonValue value) {
    Arguments->Set(std::move(key), std::move(value));
    return *this;
}

Custom& Custom::SetSku(std::string_view sku) { return Set(SkuIdentifier, OrNotAvailable(sku)); }
Custom& Custom::SetSubModel(std::string_view subModel) { return Set(SubModelIdentifier, OrNotAvailable(subModel)); }
Custom& Custom::SetPathName(std::string_view pathName) { return Set(PathIdentifier, OrNotAvailable(pathName)); }
Custom& Custom::SetStepName(std::string_view stepName) { return Set(StepNameIdentifier, OrNotAvailable(stepName)); }
Custom& Custom::SetStepIndex(int step) { return Set(StepIndexIdentifier, ToText(step)); }
Custom& Custom::SetTotalSteps(int totalSteps) { return Set(StepCountIdentifier, ToText(totalSteps)); }
Custom& Custom::SetChoiceTimeSpent(float timeSpent) { return Set(TimeChoiceSpentIdentifier, ToText(timeSpent)); }
Custom& Custom::SetTimeSpent(float timeSpent) { return Set(TimeSpentIdentifier, timeSpent); }
Custom& Custom::SetContextIdentifier(std::string_view contextIdentifier) { return Set(UiContext, contextIdentifier); }
Custom& Custom::SetSwipeCount(int swipeCount) { return Set(SwipeCountIdentifier, swipeCount); }
Custom& Custom::SetTapCount(int tapCount) { return Set(TapCountIdentifier, tapCount); }

Custom& Custom::SetSelectedSubModel(std::string_view subModel) {
    return Set(SubModelSelectionIdentifier, OrNotAvailable(subModel));
}

Custom& Custom::SetBuildInfo(std::string_view subModel, std::string_view subBuild, int stepIndex) {
    return SetSubModel(subModel).SetSubBuild(subBuild).SetStepIndex(stepIndex);
}

TrackingSettingsChangedEvent::TrackingSettingsChangedEvent(std::string settingIdentifier, bool isOn)
    : Custom(std::move(settingIdentifier)) {
    Set(StateIdentifier, isOn ? "true" : "false");
}

TrackingConnectionErrorEvent::TrackingConnectionErrorEvent(std::string_view sku, std::string_view subModel)
    : Custom(subModel.empty() ? CUSTOM_CONNECTION_ERROR_SKU : CUSTOM_CONNECTION_ERROR_MODEL) {
    Set(SkuIdentifier, sku);
    if (!subModel.empty()) Set(SubModelIdentifier, subModel);
}

namespace TrackingEventFactory {

TrackingStateEventArgument CreateTrackingStateEventArgument(std::string state) {
    return TrackingStateEventArgument(std::move(state));
}

TrackingStateEventArgument VoiceControlEnabledEvent() {
    return TrackingStateEventArgument(CUSTOM_VOICE_CONTROL_ENABLED);
}
TrackingStateEventArgument AccessibilityInteractionEvent() {
    return TrackingStateEventArgument(ACCESSBILITY_INTERACTION);
}

TrackingSettingsChangedEvent SettingToggled(std::string settingIdentifier, bool isOn) {
    return {std::move(settingIdentifier), isOn};
}

Custom SliderUsedEvent() { return Custom(CUSTOM_SLIDER_USED); }
Custom ReAnimateBricksInteractionEvent() { return Custom(CUSTOM_INTERACTION_REANIMATE_BRICKS); }

Custom ChoiceMomentSelectionEvent(std::string_view selectedSubModelName, float timeSpent) {
    return Custom(CUSTOM_CHOICE_MOMENT_SELECTION)
        .SetSelectedSubModel(selectedSubModelName)
        .SetChoiceTimeSpent(timeSpent);
}

Custom TrackTimeFullscreenEop(std::string_view skuId, std::string_view subModelName, std::string_view pathName,
                              std::string_view stepName, float timeSpent) {
    return Custom(CUSTOM_EOP_FULLSCREEN_TIMESPENT)
        .SetSku(skuId)
        .SetSelectedSubModel(subModelName)
        .SetPathName(pathName)
        .SetStepName(stepName)
        .SetTimeSpent(timeSpent);
}

Custom TrackInputWithoutResponse(std::string_view skuId, std::string_view subModelName, std::string_view pathName,
                                 std::string_view stepName, std::string_view contextIdentifier, int swipeCount,
                                 int tapCount) {
    return Custom(CUSTOM_INPUT_WITHOUT_RESPONSE)
        .SetSku(skuId)
        .SetSelectedSubModel(subModelName)
        .SetPathName(pathName)
        .SetStepName(stepName)
        .SetContextIdentifier(contextIdentifier)
        .SetSwipeCount(swipeCount)
        .SetTapCount(tapCount);
}

Custom TrackEopFullscreenTimeSpentEvent(float timeSpentInFullscreenEop) {
    return Custom(CUSTOM_EOP_FULLSCREEN_TIMESPENT).SetTimeSpent(timeSpentInFullscreenEop);
}

Custom TrackHelpFeatureButtonPresented(std::string_view featureName) {
    return Custom(CUSTOM_HELP_FEATURE_BUTTON_PRESENTED).Set(HelpFeatureName, featureName);
}

Custom TrackHelpFeatureButtonClicked(std::string_view featureName) {
    return Custom(CUSTOM_HELP_FEATURE_BUTTON_CLICKED).Set(HelpFeatureName, featureName);
}

Custom TrackHelpFeatureTimeSpent(std::string_view featureName, float timeSpentInHelpFeature) {
    return Custom(CUSTOM_HELP_FEATURE_TIME_SPENT)
        .Set(HelpFeatureName, featureName)
        .SetTimeSpent(timeSpentInHelpFeature);
}

HelpFeatureTrackingContext CreateHelpFeatureTrackingContext(std::string helpFeatureNameTracking) {
    return {std::move(helpFeatureNameTracking)};
}

bool ShouldAppendSku(const TrackingStateEventArgument& event) {
    constexpr std::string_view excludeIdentifiersAppendSkus[] = {
        CUSTOM_HELP_FEATURE_BUTTON_PRESENTED, CUSTOM_HELP_FEATURE_BUTTON_CLICKED, CUSTOM_HELP_FEATURE_TIME_SPENT};
    return !Contains(excludeIdentifiersAppendSkus, event.EventIdentifier);
}

} // namespace TrackingEventFactory

} // namespace QudaPlatform
