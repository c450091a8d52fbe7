#include "services/tracking/StepTimeTracker.h"

#include "engine/async/Time.h"
#include "services/tracking/TrackingService.h"

namespace QudaPlatform {

void StepTimeTracker::Start() {
    _kept = 0;
    _runningSince = Time::Real();
}

void StepTimeTracker::Pause() {
    if (_runningSince) _kept += Time::Real() - *std::exchange(_runningSince, std::nullopt);
}

void StepTimeTracker::Resume() {
    if (!_runningSince) _runningSince = Time::Real();
}

float StepTimeTracker::ElapsedSeconds() const {
    return static_cast<float>(_kept + (_runningSince ? Time::Real() - *_runningSince : 0));
}

StepTime StepTime::Measure(std::string productNumber, std::string modelName, std::string missionName,
                           std::string stepName, float timeSpentSeconds) {
    return {DeviceInstallationIdProvider::GetId(),
            std::move(productNumber),
            std::move(modelName),
            std::move(missionName),
            std::move(stepName),
            ToText(timeSpentSeconds)};
}

std::string StepTime::Describe(Type event, std::string_view identifier) const {
    return Format(
        "{0} {{ HasFullIdentifier = True, Identifier = {1}, Guid = {2}, ProductNumber = {3}, ModelName = {4}, "
        "MissionName = {5}, StepName = {6}, TimeSpent = {7} }}",
        event.Name(), identifier, Guid, ProductNumber, ModelName, MissionName, StepName, TimeSpent);
}

} // namespace QudaPlatform
