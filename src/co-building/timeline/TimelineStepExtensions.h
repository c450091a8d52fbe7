#pragma once

#include <string>

#include "timeline/TimelineTypes.h"

namespace Engine {
class Transform;
struct Vector3;
} // namespace Engine

namespace QudaPlatform {
class SubModelInfo;
class TimelineStep;
} // namespace QudaPlatform

// Stateless readings of co-building steps, which mix instructions steps with the closing and media steps that the
// device adds: which sub-build a step belongs to, which instructions step it stands for, and which bricks it holds.
namespace QudaPlatform::CoBuilding {

struct BuildStep;
class VarnelInstructionsTimeline;
class VnExperienceData;

namespace TimelineStepExtensions {

/// Null when the step carries no co-building data.
VnExperienceData* GetVnExperienceData(const TimelineStep* step);
/// An instructions step's own sub-build, else that of the step that the co-building data links to; null, with a
/// warning, when there is neither.
ISubBuildInfo* GetParentSubBuild(const TimelineStep* step);
/// The instructions step's id that a co-building step stands for, else the step's own.
std::string GetId(const TimelineStep& step);
bool IsLastZemoraInSubBuild(const TimelineStep* step);
/// Those of the list that belong to `parent`, in order.
TimelineSteps GetSteps(const ISubBuildInfo* parent, const TimelineSteps& timelineSteps);
bool IsLastInParentSubBuild(const TimelineStep* step, const TimelineSteps& timelineSteps);
/// 0 outside every multi-build.
int GetFirstAncestorMultiBuildIndex(const TimelineStep* step);
/// "3/ 12 / " and the name: the place in the timeline, the place among the model's steps, the name.
std::string GetFormattedStepName(const TimelineStep& step);
/// The sub-build that the troubleshooter shows for the builder's last step: its own, unless that is too small to
/// look at (fewer than 3 steps or 6 bricks) or the step is its first; then the one that it is built into, as far as
/// there is one.
ISubBuildInfo* SelectTroubleshooterSubBuildParentContext(const TimelineStep* currentLastStep);

} // namespace TimelineStepExtensions

namespace InstructionsTimelineExtensions {

/// The sub-build of the current step; null without one.
ISubBuildInfo* GetCurrentStepParent(const VarnelInstructionsTimeline& timeline);
/// The sub-build is built into a step of a root sub-build, and that step has end-on-a-high views.
bool HasRootSubBuildAncestorWithEOAHView(const ISubBuildInfo* subBuild);

} // namespace InstructionsTimelineExtensions

namespace SubModelInfoExtensions {
/// There is a real cover, and the disk cache holds it.
bool HasValidCoverInCache(const SubModelInfo& subModelInfo);
} // namespace SubModelInfoExtensions

namespace BuildStepExtensions {
/// Two missing steps are the same; otherwise the same step in the same copy.
bool IsSameBuildStep(const BuildStep* a, const BuildStep* b);
} // namespace BuildStepExtensions

namespace BrickExtensions {
/// The bricks of this copy of a multi-build, where the step knows them.
const SceneBrickSet& GetSpecificMultibuildBricks(const BiStep& step);
/// The bricks of every instructions step of the list.
SceneBrickSet GetAllBricks(const TimelineSteps& timelineSteps);
SceneBrickSet GetSpecificSceneBricks(const ISubBuildInfo& subBuild);
} // namespace BrickExtensions

} // namespace QudaPlatform::CoBuilding

namespace QudaPlatform::CoBuilding::TransformExtensions {
/// The middle of a layout rectangle, whatever its pivot; any other transform's position.
Engine::Vector3 GetActualCenter(const Engine::Transform& transform);
} // namespace QudaPlatform::CoBuilding::TransformExtensions
