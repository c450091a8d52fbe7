#pragma once

#include "engine/core/Describe.h"

namespace QudaPlatform {

/// How large the parts panel is. The numbers are stored in the user's settings.
enum class ElementOverviewState { Collapsed, Open, Fullscreen, Hidden };
DESCRIBE_ENUM(ElementOverviewState, Collapsed, Open, Fullscreen, Hidden)

} // namespace QudaPlatform
