#pragma once

#include "engine/device/Screen.h"
#include "ui-kit/display/DisplayMargins.h"

/// The room that screens leave free at their edges, in points.
namespace QudaPlatform::Margin {

inline constexpr DisplayMargins PhonePortrait{48, 16, 16, 48};
inline constexpr DisplayMargins TabletPortrait{28, 24, 24, 32};
inline constexpr DisplayMargins PhoneLandscape{24, 24, 24, 24};
inline constexpr DisplayMargins TabletLandscape{24, 24, 24, 24};

/// Upside down counts as landscape.
DisplayMargins GetDisplayMargins(ScreenOrientation orientation);

} // namespace QudaPlatform::Margin
