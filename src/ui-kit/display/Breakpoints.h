#pragma once

#include <array>
#include <limits>
#include <span>

#include "engine/core/Describe.h"

namespace QudaPlatform {
using namespace Engine;

enum class DeviceLayout { Unknown, Phone, Tablet, TabletLarge, Desktop };
DESCRIBE_ENUM(DeviceLayout, Unknown, Phone, Tablet, TabletLarge, Desktop)

using DeviceLayoutOptions = DeviceLayout;

/// The widths in points, both inclusive, at which a tablet takes a layout.
struct BreakpointConfiguration {
    DeviceLayout Type;
    int MinWidth;
    int MaxWidth;
};

namespace BreakpointSettings {

inline constexpr int PhoneMaxWidth = 480;
inline constexpr int TabletMaxWidth = 768;
/// Leaves the large tablet's row empty: whatever is wider than a tablet is a desktop.
inline constexpr int TabletLargeMaxWidth = 768;

inline constexpr std::array<BreakpointConfiguration, 4> Configurations{{
    {DeviceLayout::Phone, 0, PhoneMaxWidth},
    {DeviceLayout::Tablet, PhoneMaxWidth + 1, TabletMaxWidth},
    {DeviceLayout::TabletLarge, TabletMaxWidth + 1, TabletLargeMaxWidth},
    {DeviceLayout::Desktop, TabletLargeMaxWidth + 1, std::numeric_limits<int>::max()},
}};

} // namespace BreakpointSettings

namespace BreakpointUtility {

/// A phone has the phone layout at any width.
DeviceLayout GetLayoutForWidth(int width);
/// Whether the current layout is one of these.
bool IsLayout(std::span<const DeviceLayoutOptions> layouts);

} // namespace BreakpointUtility

} // namespace QudaPlatform
