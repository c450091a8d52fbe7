#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Collections.h"
#include "engine/core/Describe.h"
#include "engine/math/Color.h"

namespace QudaPlatform {

using namespace Engine;

/// An authoring fault that the debug panel found in the loaded instructions.
enum class VumoWarningType {
    InconsistentVisibilityRanges,
    InBricksInMountingStep,
    InBricksInFmp,
    VariantSubstitutionInExtraView,
    NonFinalBrickInFinalBI,
    NoEndOnAHighView,
    StickersInUse,
    ExplodedPartsOutOfCurrentTimeline,
    EmptyExplodeNode,
};
DESCRIBE_ENUM(VumoWarningType, InconsistentVisibilityRanges, InBricksInMountingStep, InBricksInFmp,
              VariantSubstitutionInExtraView, NonFinalBrickInFinalBI, NoEndOnAHighView, StickersInUse,
              ExplodedPartsOutOfCurrentTimeline, EmptyExplodeNode)

enum class VumoWarningSeverity { Minor, Major };
DESCRIBE_ENUM(VumoWarningSeverity, Minor, Major)

struct VumoWarning {
    VumoWarningType Type{};
    std::string Message;
    /// The name of the step that a click on the warning jumps to.
    std::optional<std::string> Link;
};

/// How the panel draws one kind of warning.
struct VumoWarningSeverityConfig {
    VumoWarningType WarningType{};
    VumoWarningSeverity WarningSeverity{};
    Color Color;
};

/// Every warning found so far, by kind, in the order found. The control writes it and its view reads it.
using VumoWarnings = OrderedMap<VumoWarningType, std::vector<VumoWarning>>;

} // namespace QudaPlatform
