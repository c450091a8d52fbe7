#pragma once

#include "engine/core/Describe.h"

namespace QudaPlatform {

/// Overrules what a sub-model's misc data says about animating its bricks.
enum class AnimationsLoadingOverride { NONE, FORCE_ANIMATIONS, DISABLE_ANIMATIONS };
DESCRIBE_ENUM(AnimationsLoadingOverride, NONE, FORCE_ANIMATIONS, DISABLE_ANIMATIONS)

} // namespace QudaPlatform
