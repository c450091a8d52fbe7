/*
 * Builds custom analytics events and raises none of them: each function picks an identifier, fills
 * in the fields and returns the event to its caller. Two private helpers set the fields that many
 * events share, one the product and sub-model, the other also the installation's id and the
 * mission. Identifiers and keys are part of what is reported, so changing one changes what
 * analytics receive.
 */
#include "single-user/tracking/VanillaTrackingEventFactory.h"

#include "services/tracking/TrackingService.h"

namespace QudaPlatform::VanillaTrackingEventFactory {
namespace {

// Shared by the four hub and path chooser events that report a progress, so their key stays the
// same.
constexpr auto PROGRESS_TYPE = "progress_type";

Custom ModelEvent(const char* identifier, Name skuId, Name subModelName) {
    return Custom(identifier).SetSku(skuId).SetSubModel(subModelName);
}

// Adds the installation's id as "guid", which ModelEvent does not set, so moving an event from one
// helper to the other changes its fields.
Custom MissionEvent(const char* identifier, Name skuId, Name subModelName, Name missionId) {
    return Custom(identifier)
        .Set("guid", DeviceInstallationIdProvider::GetId())
        .SetSku(skuId)
        .SetSubModel(subModelName)
        .Set("mission_name", missionId);
}

} // namespace

Custom TrackCustomFirstStep(Name skuId, Name subModelName, Name subBuildName) {
    return ModelEvent("quda-stepview", skuId, subModelName).SetSubBuild(subBuildName);
}

// The step index is passed on as given, with no shift between counting from 0 and from 1.
Custom TrackCustomResumeBuilding(Name skuId, Name subModelName, Name subBuildName, int stepIndex) {
    return ModelEvent("quda-stepviewresume", skuId, subModelName).SetSubBuild(subBuildName).SetStepIndex(stepIndex);
}

Custom TrackCustomModelPathSelectionScreen(Name skuId, Name subModelName) {
    return ModelEvent("quda-modelselection", skuId, subModelName);
}

Custom TrackCustomNpsClicked(Name skuId, Name subModelName, int completion) {
    return ModelEvent("quda-npscardclick", skuId, subModelName).Set("completion", ToText(completion));
}

// Names the completed sub-build; the event for the whole model has no such field.
Custom TrackCustomBuildCompletePath(Name skuId, Name subModelName, Name subBuildName) {
    return ModelEvent("quda-buildcompletepath", skuId, subModelName).SetSubBuild(subBuildName);
}

Custom TrackCustomBuildCompleteModel(Name skuId, Name subModelName) {
    return ModelEvent("quda-buildcompletemodel", skuId, subModelName);
}

// The reset of a whole model has its own identifier instead of an empty sub-build here.
Custom TrackCustomResetModelPathProgression(Name skuId, Name subModelName, Name subBuildName) {
    return ModelEvent("quda-resetpath", skuId, subModelName).SetSubBuild(subBuildName);
}

Custom TrackCustomResetModelProgression(Name skuId, Name subModelName) {
    return ModelEvent("quda-resetmodel", skuId, subModelName);
}

// For a caller that has only the number of steps. The identifier is the same as in the fuller
// overload, so one event name arrives with two sets of fields.
Custom TrackCustomExitStep(int stepCount) { return Custom("quda-stepviewclosed").SetTotalSteps(stepCount); }

Custom TrackCustomExitStep(Name skuId, Name subModelName, Name subBuildName, int stepIndex, int stepCount) {
    return Custom("quda-stepviewclosed")
        .SetSku(skuId)
        .SetBuildInfo(subModelName, subBuildName, stepIndex)
        .SetTotalSteps(stepCount);
}

Custom TrackExperienceExit(Name skuId) { return Custom("custom-experience_exit").SetSku(skuId); }

// Has the same fields as the event for the time between missions; only the identifier tells them
// apart.
Custom TrackTimeSpentPerMission(Name skuId, Name subModelName, Name missionId, float seconds) {
    return MissionEvent("quda-timespentpermission", skuId, subModelName, missionId).Set("time_spent", ToText(seconds));
}

// The mission is the one being entered, since VanillaExperienceTracking raises this on entry.
Custom TrackTimeSpentInBetweenMissions(Name skuId, Name subModelName, Name missionId, float seconds) {
    return MissionEvent("quda-timebetweenmissions", skuId, subModelName, missionId).Set("time_spent", ToText(seconds));
}

Custom TrackTimeSpentInPopup(Name skuId, Name subModelName, Name missionId, Name stepName, int popupId, float seconds) {
    return MissionEvent("quda-timespentinpopup", skuId, subModelName, missionId)
        .Set("step_name", stepName)
        .Set("popup_id", ToText(popupId))
        .Set("time_spent", ToText(seconds));
}

// The hub events pass the number to SetTimeSpent, while the mission events write a "time_spent"
// text themselves.
Custom TrackTimeSpentInHoymMainView(Name skuId, Name subModelName, Name type, float seconds) {
    return ModelEvent("custom-hoym_vanilla_main_view", skuId, subModelName)
        .Set(PROGRESS_TYPE, type)
        .SetTimeSpent(seconds);
}

// The progress is the path's here, while the main view sends the sub-model's under the same key.
Custom TrackTimeSpentInHoymDetailView(Name skuId, Name subModelName, Name pathName, Name type, float seconds) {
    return ModelEvent("custom-hoym_vanilla_detail_view", skuId, subModelName)
        .Set("path_name", pathName)
        .Set(PROGRESS_TYPE, type)
        .SetTimeSpent(seconds);
}

Custom TrackHoymPathEntered(Name skuId, Name subModelName, Name pathName) {
    return ModelEvent("custom-hoym_vanilla_path_enter", skuId, subModelName).Set("path_name", pathName);
}

// Sent for both states, so the flag and not the identifier tells them apart.
Custom TrackHoymClosingMoment(Name skuId, Name subModelName, bool opened) {
    return ModelEvent("custom-hoym_vanilla_closing_moment", skuId, subModelName)
        .Set("closing_moment_opened", ToText(opened));
}

Custom TrackHoymElementsList(Name skuId, Name subModelName, bool opened) {
    return ModelEvent("custom-hoym_vanilla_elements_list", skuId, subModelName)
        .Set("elements_list_opened", ToText(opened));
}

// Starts from a bare event because no sub-model is chosen yet among the sub-models' cards.
Custom TrackTimeSubmodelChooseYourPath(Name skuId, Name type, float seconds) {
    return Custom("custom-cyp_vanilla_submodel").SetSku(skuId).Set(PROGRESS_TYPE, type).SetTimeSpent(seconds);
}

Custom TrackTimePathChooseYourPath(Name skuId, Name subModelName, Name type, float seconds) {
    return ModelEvent("custom-cyp_vanilla_path", skuId, subModelName).Set(PROGRESS_TYPE, type).SetTimeSpent(seconds);
}

} // namespace QudaPlatform::VanillaTrackingEventFactory
