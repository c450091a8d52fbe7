/*
 * Completes an arrow's colour and style from defaults and prints them.
 */
#include "instructions/model/Explode.h"

#include <fmt/format.h>

namespace Tavo::MekLib {

void Arrow::VisualDesign::ApplyDefaults(const VisualDesign& defaults) {
    // A value already set is kept, so when several defaults apply, the nearest must come first.
    if (!ColorId) ColorId = defaults.ColorId;
    if (!Style) Style = defaults.Style;
}

std::string Arrow::VisualDesign::ToString() const {
    const auto text = [](std::optional<int> value) { return value ? std::to_string(*value) : std::string(); };
    return fmt::format("VisualDesign, ColorId:{}, Style:{}", text(ColorId), text(Style));
}

} // namespace Tavo::MekLib
