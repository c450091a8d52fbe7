#pragma once

#include <memory>
#include <vector>

#include "engine/core/Collections.h"
#include "instructions/model/BuildingExperience.h"
#include "timeline-data/SharedList.h"

namespace QudaPlatform {

using namespace Engine;
namespace MekLib = Tavo::MekLib;

using MekLib::OptionalText;
using BrickList = std::vector<MekLib::Brick*>;
using BrickSet = OrderedSet<MekLib::Brick*>;
/// Bricks in an order that the views of a sub-build share.
using SharedBrickList = SharedList<MekLib::Brick*>;
/// The path sub-builds of each building instruction.
using InstructionPaths = OrderedMap<MekLib::BuildingInstruction*, std::vector<MekLib::SubBuild*>>;

} // namespace QudaPlatform
