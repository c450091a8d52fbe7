#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "timeline-data/ModelTypes.h"

namespace QudaPlatform {

class CoreTimelineData;

/// A brick that is in no numbered bag is a key too, mapped to null.
using BrickBagMap = OrderedMap<MekLib::Brick*, const MekLib::Bag*>;
using NodeTimelineMap = OrderedMap<MekLib::BINode*, std::shared_ptr<CoreTimelineData>>;

/// Finds the bags of many bricks without searching the bags for each.
class BagIndex {
public:
    BagIndex() = default;
    explicit BagIndex(const std::vector<MekLib::Bag>& bags);

    /// The first bag that holds the brick, or the brick that it is a copy of; null when none does.
    const MekLib::Bag* BagOf(const MekLib::Brick* brick) const;

private:
    std::unordered_map<const MekLib::Brick*, const MekLib::Bag*> _bags;
};

/// Only numbered bags count in these queries.
inline namespace BuildingExperienceExtensions {

const std::vector<MekLib::Bag>& GetBags(const MekLib::BuildingExperience& experience);
const MekLib::Bag* GetBagForBrick(const MekLib::BuildingExperience& experience, const MekLib::Brick* brick);
const MekLib::Bag* GetBagById(const MekLib::BuildingExperience& experience, int bagNumber);
/// Throws a `KeyNotFoundException` when no bag has that number.
const BrickList& GetBricksForBag(const MekLib::BuildingExperience& experience, std::uint32_t bagNumber);
/// Each bag once, in the order in which the sub-build first draws from it.
std::vector<const MekLib::Bag*> GetBagsForSubBuild(const MekLib::BuildingExperience& experience,
                                                   const MekLib::SubBuild* subBuild);
BrickBagMap GetBrickBagMapping(const MekLib::BuildingExperience& experience, const BrickList& bricks);
/// For each bag number, the loose bricks that are first needed while that bag is being built from.
OrderedMap<std::uint32_t, BrickList> GetLooseBrickBagMapping(const MekLib::BuildingExperience& experience,
                                                             const MekLib::SubBuild* subBuild);

/// Builds the timeline data of every instruction of the graph, each from its root sub-build alone.
NodeTimelineMap BuildNodeToTimelineData(const std::shared_ptr<MekLib::BuildingExperience>& experience);

} // namespace BuildingExperienceExtensions

} // namespace QudaPlatform
