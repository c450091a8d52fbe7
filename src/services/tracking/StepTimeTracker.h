#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "services/tracking/TrackingContext.h"

namespace QudaPlatform {

/// A stopwatch of real time. It starts stopped, at zero.
class StepTimeTracker {
public:
    /// From zero.
    void Start();
    void Pause();
    void Resume();
    float ElapsedSeconds() const;

private:
    double _kept = 0;
    std::optional<double> _runningSince;
};

/// Says when the app comes to the front or leaves it, so that timers do not count the time away.
class ApplicationFocusHandler final : public Component {
public:
    Event<bool> OnFocusChanged;

private:
    void OnFocus(bool focused) override { OnFocusChanged(focused); }
    void OnPause(bool paused) override { OnFocusChanged(!paused); }
};

/// How long the builder stayed on a step.
struct StepTime {
    std::string Guid;
    std::string ProductNumber;
    std::string ModelName;
    std::string MissionName;
    std::string StepName;
    std::string TimeSpent;
    DESCRIBE(StepTime, (Guid, Key("guid")), (ProductNumber, Key("product_number")), (ModelName, Key("model_name")),
             (MissionName, Key("mission_name")), (StepName, Key("step_name")), (TimeSpent, Key("time_spent")))

    static StepTime Measure(std::string productNumber, std::string modelName, std::string missionName,
                            std::string stepName, float timeSpentSeconds);
    std::string Describe(Type event, std::string_view identifier) const;
    bool operator==(const StepTime&) const = default;
};

template <class Self>
struct StepTimeEvent : StepTime {
    static Self Create(std::string productNumber, std::string modelName, std::string missionName, std::string stepName,
                       float timeSpentSeconds) {
        return {{Measure(productNumber, modelName, missionName, stepName, timeSpentSeconds)}};
    }
    std::string ToString() const { return Describe(TypeOf<Self>(), Self::Identifier); }
    /// Only records of one kind compare: a step timed in autoplay is not the same report as one timed by hand.
    bool operator==(const StepTimeEvent&) const = default;
};

struct TimeSpentInStep : StepTimeEvent<TimeSpentInStep> {
    static constexpr auto Identifier = "iglu:com.tavo.orlapglobal/quda-timespentinstep/jsonschema/1-0-2";
};

struct TimeSpentInStepAutoplay : StepTimeEvent<TimeSpentInStepAutoplay> {
    static constexpr auto Identifier = "iglu:com.tavo.orlapglobal/quda-timespentinstep_autoplay/jsonschema/1-0-0";
};

} // namespace QudaPlatform
