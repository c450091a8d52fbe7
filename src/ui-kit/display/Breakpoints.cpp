/*
 * Finds the layout for a width in the breakpoint table, and checks the current layout against a
 * list.
 */
#include "ui-kit/display/Breakpoints.h"

#include "engine/core/Collections.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform::BreakpointUtility {

DeviceLayout GetLayoutForWidth(int width) {
    if (!DisplayUtility::IsTablet()) return DeviceLayout::Phone;
    // On a tablet 480 gives Phone, 481 to 768 Tablet, and 769 Desktop, because the row from 769 to
    // 768 matches nothing. Only a negative width falls through.
    for (const BreakpointConfiguration& row : BreakpointSettings::Configurations)
        if (row.MinWidth <= width && width <= row.MaxWidth) return row.Type;
    return DeviceLayout::Unknown;
}

bool IsLayout(std::span<const DeviceLayoutOptions> layouts) { return Contains(layouts, DisplayUtility::GetLayout()); }

} // namespace QudaPlatform::BreakpointUtility
