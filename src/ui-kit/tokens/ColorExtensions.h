#pragma once

#include <string_view>

#include "engine/math/Color.h"
#include "ui-kit/tokens/Types.h"

namespace QudaPlatform::ColorExtensions {

/// Reads RRGGBB or RRGGBBAA, ignoring any '#'. Throws for a text that is too short or not hexadecimal.
Color HexToColor(std::string_view hex);
/// The result is opaque.
Color AdjustSaturation(Color color, float factor);
Color AdjustBrightness(Color color, float adjustmentFactor);

} // namespace QudaPlatform::ColorExtensions
