#pragma once

#include "content/product/SubModelInfo.h"
#include "framework/agents/IControl.h"

namespace QudaPlatform {

enum class BuildDifficulty { Easy = 1, Normal = 2, Hard = 4 };
DESCRIBE_ENUM(BuildDifficulty, Easy, Normal, Hard)

struct DifficultySelectionOptions {
    /// Each difficulty with the sub-model that builds it, which may be missing.
    std::vector<std::pair<BuildDifficulty, Ref<SubModelInfo>>> BuildDifficultyOptions;
};

/// It was closed with nothing to start.
struct DifficultySelectionClosedEventArgument : EventArgument {};

/// Asks how hard the model should be, and answers as if that sub-model's card had been tapped.
class IDifficultySelectionControl : public virtual IControl {};

} // namespace QudaPlatform
