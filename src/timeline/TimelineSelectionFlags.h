#pragma once

#include <optional>
#include <string>

#include "engine/core/Describe.h"

namespace QudaPlatform {

enum class TimelineType { Deep };
DESCRIBE_ENUM(TimelineType, Deep)

struct TimelineSelectionOptions {};

/// Says which timeline of a context to open.
struct TimelineSelectionFlags {
    TimelineType Type = TimelineType::Deep;
    std::optional<TimelineSelectionOptions> Options{};
    /// The name of the path.
    std::string TimelineName{};
    /// Wins over the name unless it is empty.
    std::string SubBuildId{};
    /// Another timeline follows this one.
    bool CanBeContinued = false;
    /// This timeline continues an earlier one.
    bool WasContinued = false;
};

/// The experiment switches of a timeline.
struct TimelineAbTestingFlags {
    bool IncreaseTransitionSpeedExperiment = false;
};

} // namespace QudaPlatform
