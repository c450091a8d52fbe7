/*
 * Declares functions that turn plain values into custom analytics events. The caller gets the
 * event back and has to raise it, as VanillaExperienceTracking does through its mediator. Texts
 * come in as views, so they have to stay alive at least until the call returns.
 */
#pragma once

#include "services/tracking/TrackingEventFactory.h"

/// The custom analytics events of the single-user mode.
namespace QudaPlatform::VanillaTrackingEventFactory {

using Custom = TrackingCustomEventArgument;
using Name = std::string_view;
using TrackingEventFactory::CreateTrackingStateEventArgument;

Custom TrackCustomFirstStep(Name skuId, Name subModelName, Name subBuildName);
Custom TrackCustomResumeBuilding(Name skuId, Name subModelName, Name subBuildName, int stepIndex);
Custom TrackCustomModelPathSelectionScreen(Name skuId, Name subModelName);
Custom TrackCustomNpsClicked(Name skuId, Name subModelName, int completion);
Custom TrackCustomBuildCompletePath(Name skuId, Name subModelName, Name subBuildName);
Custom TrackCustomBuildCompleteModel(Name skuId, Name subModelName);
Custom TrackCustomResetModelPathProgression(Name skuId, Name subModelName, Name subBuildName);
Custom TrackCustomResetModelProgression(Name skuId, Name subModelName);
Custom TrackCustomExitStep(int stepCount);
// Has the same identifier as the overload above, with the product and the place in the build
// added.
Custom TrackCustomExitStep(Name skuId, Name subModelName, Name subBuildName, int stepIndex, int stepCount);
Custom TrackExperienceExit(Name skuId);

// A mission is a path. These write their seconds as a text.
Custom TrackTimeSpentPerMission(Name skuId, Name subModelName, Name missionId, float seconds);
// `missionId` is the path being entered, not the one that was left.
Custom TrackTimeSpentInBetweenMissions(Name skuId, Name subModelName, Name missionId, float seconds);
Custom TrackTimeSpentInPopup(Name skuId, Name subModelName, Name missionId, Name stepName, int popupId, float seconds);

// The hub and the path chooser. `type` is "NoProgress", "InProgress" or "CompletedProgress"; an empty path name stays
// empty.
Custom TrackTimeSpentInHoymMainView(Name skuId, Name subModelName, Name type, float seconds);
// `type` is the path's progress here, but the sub-model's in the main view.
Custom TrackTimeSpentInHoymDetailView(Name skuId, Name subModelName, Name pathName, Name type, float seconds);
Custom TrackHoymPathEntered(Name skuId, Name subModelName, Name pathName);
Custom TrackHoymClosingMoment(Name skuId, Name subModelName, bool opened);
Custom TrackHoymElementsList(Name skuId, Name subModelName, bool opened);
// For the time among the sub-models' cards, hence without a sub-model's name.
Custom TrackTimeSubmodelChooseYourPath(Name skuId, Name type, float seconds);
Custom TrackTimePathChooseYourPath(Name skuId, Name subModelName, Name type, float seconds);

} // namespace QudaPlatform::VanillaTrackingEventFactory
