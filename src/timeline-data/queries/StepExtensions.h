#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "timeline-data/ModelTypes.h"

namespace QudaPlatform {

class CoreTimelineStep;

/// Queries over an explosion and the explosions nested in it.
inline namespace ExplodeExtension {

/// Appends depth first, an explosion's own parts before those of its children.
void GetExplodedParts(const MekLib::Explode& explode, std::vector<const MekLib::ExplodedPart*>& explodedParts);
bool HasArrows(const MekLib::Explode& explode);
bool HasVariants(const MekLib::Explode& explode);

} // namespace ExplodeExtension

inline namespace ExplodedPartExtension {

inline const std::optional<MekLib::Identifier>& GetVariant(const MekLib::ExplodedPart& explodedPart) {
    return explodedPart.Variant;
}

} // namespace ExplodedPartExtension

/// Queries over one step. None of them lists an in-brick whose reference names no brick.
inline namespace StepExtensions {

bool HasBehaviour(const MekLib::Step& step, std::string_view behaviourName);
inline bool DontShowEopStep(const MekLib::Step& step) { return HasBehaviour(step, "noEOP"); }
inline bool SpecialEopStep(const MekLib::Step& step) { return HasBehaviour(step, "customEOP"); }
inline bool MinibuildEopStep(const MekLib::Step& step) { return HasBehaviour(step, "showMiniBuild"); }
inline bool SkipCameraTransition(const MekLib::Step& step) { return HasBehaviour(step, "skipCameraTransition"); }
inline bool SkipSubBuildTransition(const MekLib::Step& step) { return HasBehaviour(step, "skipSubBuildTransition"); }
inline bool SkipAllTransition(const MekLib::Step& step) { return HasBehaviour(step, "skipAllTransition"); }

bool StepHasSticker(const MekLib::Step& step);
bool HasInBricks(const MekLib::Step& step);
inline bool HasSubBuilds(const MekLib::Step& step) { return !step.SubBuilds.empty(); }
/// Looks at the main view only.
bool HasArrows(const MekLib::Step& step);

/// The in-bricks, then the bricks of the mounted sub-builds, then those of the multi-builds; repeats are kept.
BrickList GetBricks(const MekLib::Step& step);
BrickList GetBricksFromInBricks(const MekLib::Step& step);
BrickList GetBricksFromSubbuilds(const MekLib::Step& step);
BrickList GetBricksFromMultibuilds(const MekLib::Step& step);

/// The distinct parts that the explosions of the main view move.
std::vector<MekLib::Part*> GetExplodedPartsList(const MekLib::Step& step);
std::vector<MekLib::Part*> GetExplodedPartsList(const std::vector<MekLib::Explode*>& explosions);

/// How many sub-builds lie between the step and its root: 0 for a step of a root.
int GetDepth(const MekLib::Step& step);

/// Whether a name or id ends in "_M" and a number, and so stands for one copy of a repeated sub-build.
bool IsUniqueFormat(std::string_view input);
/// A plain name or id matches every copy of a step, one in the unique format only the copy that carries it.
bool MatchesName(const CoreTimelineStep& timelineStep, std::string_view name);
bool MatchesId(const CoreTimelineStep& timelineStep, std::string_view id);

} // namespace StepExtensions

} // namespace QudaPlatform
