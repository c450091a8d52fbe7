#pragma once

#include <string_view>

/// The logger names of the co-building mode.
namespace QudaPlatform::CoBuilding::LogCategories {

inline constexpr std::string_view Generic = "VarnelExperience.Generic";

} // namespace QudaPlatform::CoBuilding::LogCategories
