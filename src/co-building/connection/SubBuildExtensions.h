#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace QudaPlatform {
class CoreTimelineData;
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
/// The ids by which the server names the model's sub-builds in hand-overs: each copy's id with its suffix, or its name
/// where the file gives it no id.
std::vector<std::string> HandedOverSubBuildIds(const CoreTimelineData& timelineData);

} // namespace TimelineDataExtensions

} // namespace QudaPlatform::CoBuilding
