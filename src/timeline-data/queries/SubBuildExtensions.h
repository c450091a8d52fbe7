#pragma once

#include <string_view>
#include <vector>

#include "timeline-data/ModelTypes.h"

/// Queries over one sub-build and everything mounted in it. A null sub-build has nothing in it.
namespace QudaPlatform::inline SubBuildExtensions {

/// In building order: the steps of a mounted sub-build come before the step that mounts it.
std::vector<MekLib::Step*> GetSubBuildSteps(const MekLib::SubBuild* subBuild);
BrickList GetBricks(const MekLib::SubBuild* subBuild);
/// The first brick whose *design* number is `id`.
MekLib::Brick* GetBrickById(const MekLib::SubBuild* subBuild, std::string_view id);
std::vector<MekLib::Part*> GetParts(const MekLib::SubBuild* subBuild);

void AddVariants(std::vector<MekLib::Identifier>& list, const MekLib::Explode& explode);
/// The shapes that explosions show in the sub-build and in the step that mounts it; repeats are kept.
std::vector<MekLib::Identifier> GetVariantsInSteps(const MekLib::SubBuild* subBuild);

/// The paths of a sub-build are the sub-builds mounted in its first step.
MekLib::SubBuild* GetTopLevelSubBuild(const MekLib::SubBuild* subBuild, std::string_view name);
/// -1 when no path has that name.
int GetPathIndex(const MekLib::SubBuild* subBuild, std::string_view name);

/// Depth first. When the given sub-build has no id (or name), it answers to "root" and to the empty text.
MekLib::SubBuild* GetSubBuildById(MekLib::SubBuild* subBuild, std::string_view id);
MekLib::SubBuild* GetSubBuildByName(MekLib::SubBuild* subBuild, std::string_view name);
/// Appends every sub-build below the given one, each before those mounted in it.
void GetAllSubBuilds(const MekLib::SubBuild* subBuild, std::vector<MekLib::SubBuild*>& allSubBuilds);

} // namespace QudaPlatform::inline SubBuildExtensions
