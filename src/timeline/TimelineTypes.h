#pragma once

#include <memory>
#include <vector>

#include "engine/core/Collections.h"
#include "engine/core/Object.h"
#include "timeline-data/SharedList.h"

// The names of the timeline, for headers that only point at them. Steps, views and sub-builds are objects: the
// timeline data owns the tree, and its upward links read as null once it is gone.

namespace Tavo::MekLib {
class Brick;
class Part;
struct Explode;
} // namespace Tavo::MekLib

namespace QudaPlatform {

using namespace Engine;
namespace MekLib = Tavo::MekLib;

class BiStep;
class BiViewInfo;
class CustomBiStep;
class IBagService;
class IExplosionsManager;
class IExplosionsService;
class IFunctionArrowsManager;
class ILumoProximityBrickService;
class InstructionsTimeline;
class IStepCameraProcessor;
class MediaStep;
class SceneBrick;
class ScenePart;
class SubBuildInfo;
class TimelineContext;
class TimelineData;
class TimelinePlayer;
class TimelineStep;
class ViewInfo;
class ZemoraStep;
struct StepCameraData;

using IInstructionsTimeline = InstructionsTimeline;
using ISubBuildInfo = SubBuildInfo;
using ITimelinePlayer = TimelinePlayer;

using SceneBrickList = std::vector<Handle<SceneBrick>>;
/// Scene bricks in an order that views share.
using SharedSceneBrickList = SharedList<Handle<SceneBrick>>;
/// What a reader of scene bricks takes, so that lists of their own and shared ones alike are given without a copy.
using SceneBrickSpan = std::span<const Handle<SceneBrick>>;
using SceneBrickSet = OrderedSet<Handle<SceneBrick>>;
using SceneBricksByBrick = OrderedMap<MekLib::Brick*, Handle<SceneBrick>>;
using ExplodeList = std::vector<MekLib::Explode*>;
using TimelineSteps = std::vector<Ref<TimelineStep>>;
using ZemoraSteps = std::vector<Ref<ZemoraStep>>;
using SubBuildInfos = std::vector<Ref<SubBuildInfo>>;

} // namespace QudaPlatform
