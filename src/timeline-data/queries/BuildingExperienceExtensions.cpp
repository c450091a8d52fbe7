/*
 * Answers which numbered bag a brick belongs to, and builds one timeline per graph node. A brick
 * reaches its bag in two ways: by following its chain of originals, or, for the loose bricks, by a
 * key that copies share. Queries about many bricks build a `BagIndex` first, while those about one
 * brick scan the bags directly. The results borrow pointers to bags and bricks of the experience,
 * which must outlive them.
 */
#include "timeline-data/queries/BuildingExperienceExtensions.h"

#include <map>
#include <variant>

#include "engine/core/Exception.h"
#include "timeline-data/core/CoreTimelineDataBuilder.h"
#include "timeline-data/flow/GraphNodeExtensions.h"
#include "timeline-data/queries/StepExtensions.h"
#include "timeline-data/queries/SubBuildExtensions.h"

namespace QudaPlatform {
namespace {

/// The id, which an instruction's copy of a brick shares with its original; without one, the brick itself.
using BrickKey = std::variant<std::string_view, const MekLib::Brick*>;

// The variant compares its kind before its value, so an id never equals a brick's address. The
// text view borrows from the brick, so keys must not outlive it.
BrickKey KeyOf(const MekLib::Brick* brick) {
    if (brick->PersistentId && !brick->PersistentId->empty()) return std::string_view(*brick->PersistentId);
    return brick;
}

} // namespace

// `try_emplace` keeps the first entry, so a brick listed in bags 2 and 5 stays with whichever
// comes first in `bags`. The index stores addresses of the vector's elements and is valid only
// while that vector is neither changed nor destroyed.
BagIndex::BagIndex(const std::vector<MekLib::Bag>& bags) {
    for (const auto& bag : bags) {
        for (const auto* brick : bag.Bricks) _bags.try_emplace(brick, &bag);
    }
}

const MekLib::Bag* BagIndex::BagOf(const MekLib::Brick* brick) const {
    // The brick's own entry wins over that of its original; the walk goes one original further
    // only after a miss.
    for (; brick; brick = brick->OriginalBrick) {
        if (const auto* bag = ValueOr(_bags, brick)) return bag;
    }
    return nullptr;
}

const std::vector<MekLib::Bag>& BuildingExperienceExtensions::GetBags(const MekLib::BuildingExperience& experience) {
    return experience.Bags.Numbered;
}

// Gives the same answer as `BagIndex::BagOf` without building an index, which suits a single
// lookup. The outer loop walks the originals, so every bag is tried for the brick itself before
// its original is considered.
const MekLib::Bag* BuildingExperienceExtensions::GetBagForBrick(const MekLib::BuildingExperience& experience,
                                                                const MekLib::Brick* brick) {
    for (; brick; brick = brick->OriginalBrick) {
        for (const auto& bag : GetBags(experience)) {
            if (Contains(bag.Bricks, brick)) return &bag;
        }
    }
    return nullptr;
}

const MekLib::Bag* BuildingExperienceExtensions::GetBagById(const MekLib::BuildingExperience& experience,
                                                            int bagNumber) {
    const auto& bags = GetBags(experience);
    // The cast makes a negative number a very large one, and undoes the cast in `GetBricksForBag`,
    // so a number passed from there arrives unchanged.
    const auto bag = std::ranges::find(bags, static_cast<std::uint32_t>(bagNumber), &MekLib::Bag::Number);
    return bag == bags.end() ? nullptr : &*bag;
}

const BrickList& BuildingExperienceExtensions::GetBricksForBag(const MekLib::BuildingExperience& experience,
                                                               std::uint32_t bagNumber) {
    const auto* bag = GetBagById(experience, static_cast<int>(bagNumber));
    if (!bag) throw KeyNotFoundException("There is no bag number " + std::to_string(bagNumber) + ".");
    return bag->Bricks;
}

std::vector<const MekLib::Bag*>
BuildingExperienceExtensions::GetBagsForSubBuild(const MekLib::BuildingExperience& experience,
                                                 const MekLib::SubBuild* subBuild) {
    const BagIndex index(GetBags(experience));
    OrderedSet<const MekLib::Bag*> bags;
    // Bricks without a numbered bag are passed over. The ordered set keeps a bag at the place of
    // its first brick: bricks from bags 2, 1, 2 give 2, 1.
    for (const auto* brick : GetBricks(subBuild)) {
        if (const auto* bag = index.BagOf(brick)) bags.insert(bag);
    }
    return bags.values_container();
}

BrickBagMap BuildingExperienceExtensions::GetBrickBagMapping(const MekLib::BuildingExperience& experience,
                                                             const BrickList& bricks) {
    const BagIndex index(GetBags(experience));
    BrickBagMap mapping;
    for (auto* brick : bricks) {
        // Null entries get no key, and a repeated brick keeps its first one.
        if (brick) mapping.try_emplace(brick, index.BagOf(brick));
    }
    return mapping;
}

OrderedMap<std::uint32_t, BrickList>
BuildingExperienceExtensions::GetLooseBrickBagMapping(const MekLib::BuildingExperience& experience,
                                                      const MekLib::SubBuild* subBuild) {
    OrderedMap<std::uint32_t, BrickList> mapping;
    std::map<BrickKey, std::uint32_t> bagNumbers;
    for (const auto& bag : GetBags(experience)) {
        // Every bag number gets an entry up front, so a bag without loose bricks, or a null
        // sub-build, still yields an empty list.
        mapping.try_emplace(bag.Number);
        for (const auto* brick : bag.Bricks) bagNumbers.try_emplace(KeyOf(brick), bag.Number);
    }
    if (!subBuild) return mapping;

    // The loose bricks of each key in their order, taken from the front by walking an index: a key that many loose
    // bricks share would otherwise move every later one up a place each time the first is taken.
    struct LooseBricks {
        BrickList Bricks;
        std::size_t Taken = 0;
    };
    std::map<BrickKey, LooseBricks> remaining;
    for (auto* brick : experience.Bags.Loose.Bricks) remaining[KeyOf(brick)].Bricks.push_back(brick);
    std::size_t left = experience.Bags.Loose.Bricks.size();

    constexpr std::uint32_t NO_BAG = 0;
    auto currentBag = NO_BAG;
    for (const auto* step : subBuild->ChronologicalSteps) {
        auto bricks = GetBricksFromInBricks(*step);
        // The last in-brick with a numbered bag decides, and the bag carries over to later steps.
        // In-bricks from bags 1 and 2 in that order leave 2 current, and a step without bagged
        // bricks keeps it.
        for (const auto* brick : bricks) currentBag = ValueOr(bagNumbers, KeyOf(brick), currentBag);
        // Steps before the first bagged brick take nothing, so their loose bricks remain for later
        // steps that need the same key.
        if (currentBag == NO_BAG) continue;

        // Appended only now, so that multi-build bricks can take loose bricks but cannot change
        // the current bag.
        Append(bricks, GetBricksFromMultibuilds(*step));
        for (const auto* brick : bricks) {
            auto* loose = Find(remaining, KeyOf(brick));
            // With two loose bricks under a key, the first two uses take indexes 0 and 1; the
            // third finds `Taken` equal to 2 and takes none.
            if (!loose || loose->Taken == loose->Bricks.size()) continue;
            mapping[currentBag].push_back(loose->Bricks[loose->Taken++]);
            --left;
        }
        // Once the last loose brick is taken, the steps after it have nothing to give.
        if (left == 0) break;
    }
    return mapping;
}

NodeTimelineMap
BuildingExperienceExtensions::BuildNodeToTimelineData(const std::shared_ptr<MekLib::BuildingExperience>& experience) {
    NodeTimelineMap timelines;
    for (auto* node : GetAllBINodes(Require(experience).Graph)) {
        // A node without an instruction gets no key in the result, not a null value.
        if (!node->BI) continue;
        const CoreTimelineDataBuilder builder(
            {.SubBuilds = {node->BI->RootSubBuild}, .BuildingExperience = experience});
        timelines[node] = builder.CoreTimelineData;
    }
    return timelines;
}

} // namespace QudaPlatform
