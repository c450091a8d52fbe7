#pragma once

#include <string>
#include <vector>

#include "framework/agents/EventArgument.h"
#include "services/tracking/StepTimeTracker.h"
#include "services/tracking/TrackingService.h"

namespace QudaPlatform {

/// Measures the time in paths (which analytics call missions), between them and in steps, and reports the screens'
/// own timings.
class VanillaExperienceTracking final : public Object, public virtual IDisposable {
public:
    VanillaExperienceTracking(IMediator* mediator, ITrackingService* trackingService, std::string skuId)
        : _mediator(mediator), _trackingService(trackingService), _skuId(std::move(skuId)) {}

    /// A path is entered; the first one reports nothing.
    void TrackTimeSpentBetweenMissions(const std::string& subModelName, const std::string& missionId);
    /// A path is left.
    void TrackTimeSpentInMission(const std::string& subModelName, const std::string& missionId);
    /// The time of a step without a name goes to the next.
    void TrackTimeSpentInStep(const std::string& subModelName, const std::string& missionId,
                              const std::string& stepName, const std::vector<TrackingContext>& additionalContexts,
                              bool isAutoplay);
    /// Reports the event if it is one of the hub's or the path chooser's timings.
    void TrackScreenEvent(EventArgument& event) const;
    void TrackExperienceExit() const;

    void Dispose() override;

private:
    void Construct() override;
    void OnFocusChanged(bool hasFocus);

    Handle<IMediator> _mediator;
    Ref<ITrackingService> _trackingService;
    std::string _skuId;
    double _timeEnteredMission = 0;
    std::optional<double> _timeExitedMission;
    Handle<ApplicationFocusHandler> _appFocusHandler;
    StepTimeTracker _stepTimeTracker;
};

using IVanillaExperienceTracking = VanillaExperienceTracking;

} // namespace QudaPlatform
