#pragma once

#include <string_view>

namespace QudaPlatform {
class SubBuildInfo;
class TimelineData;
using ISubBuildInfo = SubBuildInfo;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

/// Finds a copy of a sub-build below a root, depth first through the sub-builds that each step mounts.
namespace SubBuildExtensions {

/// The root itself, or the first sub-build below it of that id and copy index; null when there is none.
ISubBuildInfo* GetSubBuildById(ISubBuildInfo* root, std::string_view subBuildId, int multiBuildIndex);
ISubBuildInfo* GetSubBuildByName(ISubBuildInfo* root, std::string_view subBuildName, int multiBuildIndex);

} // namespace SubBuildExtensions

namespace TimelineDataExtensions {

/// Any copy of the sub-build of that id, found from the roots.
ISubBuildInfo* GetSubBuildInfo(const TimelineData& timelineData, std::string_view subBuildId);

} // namespace TimelineDataExtensions

} // namespace QudaPlatform::CoBuilding
