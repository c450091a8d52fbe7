/*
 * Works out a building order for the instructions of a graph, then finds the steps that take in
 * bricks placed by earlier instructions. The first part walks the edges depth-first and gives each
 * instruction a level, which rises if a later path reaches it at a higher one. The second part
 * replays the instructions in order against a shared table of where each brick was placed last. A
 * step whose bricks are in that table depends on the sub-builds found there, so the order passed
 * in must put earlier instructions first.
 */
#include "timeline-data/flow/BiDependencyHelper.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "timeline-data/flow/GraphNodeExtensions.h"
#include "timeline-data/queries/StepExtensions.h"

namespace QudaPlatform::BiDependencyHelper {
namespace {

using BrickIds = std::vector<std::string>;
/// From a brick's id to the sub-build that placed it last.
using Placements = OrderedMap<std::string, SubBuildWithBiPersistentId>;

/// Gives the successors of a node one level more than the highest given so far, anywhere.
class LevelWalk {
public:
    explicit LevelWalk(const MekLib::GraphNode* root) : _edges(GetDependencies(root)) {
        for (const auto* node : GetStartNodes(_edges)) GetBisWithDependencyLevel(*node, 0);
    }

    BuildingOrder Order() const {
        auto order = Map(_byId, [](const auto& entry) { return entry.second; });
        // The sort is stable, so instructions of one level stay in the order in which the walk
        // first met them.
        std::ranges::stable_sort(order, {}, &BuildingInstructionWithBiFlowDependencyLevel::Level);
        return order;
    }

private:
    void GetBisWithDependencyLevel(const MekLib::BaseNode& node, int level) {
        // Only nodes on the current path are held, so a cycle ends here, while a node reached by
        // two separate paths is walked again and can rise.
        if (!_path.insert(&node).second) return;
        if (const auto* biNode = node.As<MekLib::BINode>(); biNode && biNode->BI) Record(biNode->BI, level);
        if (const auto* group = node.As<MekLib::GraphNode>()) {
            for (const auto* child : group->Children) GetBisWithDependencyLevel(*child, level);
        }

        // Fixed before the loop, so all successors of a node get the same level. With edges A to C
        // and B to C, A gets 0 and C gets 1; the walk then starts again at B with 0, the highest
        // is now 1, and C rises to 2.
        const int nextLevel = _highestLevel + 1;
        for (const auto& edge : _edges) {
            if (edge.Predecessor->PersistentId == node.PersistentId)
                GetBisWithDependencyLevel(*edge.Successor, nextLevel);
        }
        _path.erase(&node);
    }

    void Record(MekLib::BuildingInstruction* instruction, int level) {
        auto& kept = _byId[instruction->PersistentId];
        // A new entry already has level 0, so the test for a missing instruction is what lets a
        // first visit at level 0 in.
        if (!kept.Current || level > kept.Level) kept = {instruction, level};
        _highestLevel = std::max(_highestLevel, level);
    }

    DependencyList _edges;
    std::unordered_set<const MekLib::BaseNode*> _path;
    OrderedMap<std::string, BuildingInstructionWithBiFlowDependencyLevel> _byId;
    // Starts at -1 so that the successors of a start node that records no instruction still begin
    // at 0.
    int _highestLevel = -1;
};

BrickIds IdsOf(const BrickList& bricks) {
    return Map(bricks, [](const auto* brick) { return std::string(brick->PersistentId.value_or("")); });
}

// Covers sub-builds mounted at any depth. An id can occur more than once.
BrickIds GetNestedBricksInSubBuild(const MekLib::SubBuild& subBuild) {
    BrickIds ids;
    for (const auto* step : subBuild.Steps) {
        Append(ids, IdsOf(GetBricksFromInBricks(*step)));
        Append(ids, IdsOf(GetBricksFromMultibuilds(*step)));
        for (const auto* mounted : step->SubBuilds) Append(ids, GetNestedBricksInSubBuild(*mounted));
    }
    return ids;
}

// True if the first list is empty; repeated ids make no difference.
bool IsSubset(const BrickIds& ids, const BrickIds& of) {
    const std::unordered_set<std::string_view> all(of.begin(), of.end());
    return std::ranges::all_of(ids, [&](const auto& id) { return all.contains(id); });
}

/// A step depends on the sub-build around the source when it takes all of that, or when that is nothing but the source.
SubBuildDependency DependencyOn(const SubBuildWithBiPersistentId& source, const BrickIds& stepIds) {
    auto ownIds = GetNestedBricksInSubBuild(*source.SubBuild);
    if (const auto* mountingStep = source.SubBuild->Parent) {
        auto enclosingIds = GetNestedBricksInSubBuild(*mountingStep->Parent);
        // Say the source holds bricks 1 and 2. If the enclosing sub-build holds 1, 2 and 3, a step
        // with 1 and 2 depends on the source, and a step with all three on the enclosing one. If
        // the enclosing one holds just 1 and 2, it is chosen either way. Only one level up is
        // tried.
        const bool holdsOnlySource = enclosingIds.size() == ownIds.size() && IsSubset(enclosingIds, ownIds);
        if (holdsOnlySource || IsSubset(enclosingIds, stepIds)) {
            return {{source.BiPersistentId, mountingStep->Parent}, std::move(enclosingIds)};
        }
    }
    return {source, std::move(ownIds)};
}

/// Goes through instructions in building order, keeping track of where each brick is.
class AssemblyAnalysis {
public:
    AssemblyDependencies Result;

    void Add(const MekLib::BuildingInstruction& instruction) {
        _instructionId = instruction.PersistentId;
        // Kept apart until the end: an instruction assembles only what earlier ones have built.
        Placements own;
        const auto place = [&](const BrickIds& ids, MekLib::SubBuild* subBuild) {
            for (const auto& id : ids) own[id] = {_instructionId, subBuild};
        };
        for (auto* step : instruction.RootSubBuild->Steps) {
            // Bricks nested at any depth are put down to the sub-build mounted directly in the
            // root's step.
            for (auto* mounted : step->SubBuilds)
                place(GetNestedBricksInSubBuildAndCheckForAssemblySteps(*mounted), mounted);
            place(IdsOf(GetBricksFromInBricks(*step)), instruction.RootSubBuild);
            FindAndHandleAssemblySteps(step);
        }
        for (const auto& [id, placement] : own) _placements[id] = placement;
    }

private:
    BrickIds GetNestedBricksInSubBuildAndCheckForAssemblySteps(const MekLib::SubBuild& subBuild) {
        BrickIds ids;
        for (auto* step : subBuild.Steps) {
            FindAndHandleAssemblySteps(step);
            Append(ids, IdsOf(GetBricksFromInBricks(*step)));
            // The master's id is recorded rather than the copy's.
            for (const auto* multiBuild : step->MultiBuilds) {
                for (const auto& [copy, master] : multiBuild->BrickMap)
                    ids.push_back(master->PersistentId.value_or(""));
            }
            for (const auto* mounted : step->SubBuilds)
                Append(ids, GetNestedBricksInSubBuildAndCheckForAssemblySteps(*mounted));
        }
        return ids;
    }

    void FindAndHandleAssemblySteps(MekLib::Step* step) {
        const auto stepIds = IdsOf(GetBricksFromInBricks(*step));
        // Sorted iterators, so that the sources come in the order in which their bricks were first placed.
        std::set<Placements::iterator> hits;
        for (const auto& id : stepIds) {
            if (const auto hit = _placements.find(id); hit != _placements.end()) hits.insert(hit);
        }

        std::unordered_set<const MekLib::SubBuild*> sources;
        std::unordered_set<const MekLib::SubBuild*> targets;
        for (auto hit : hits) {
            // The exchange comes before the skip, so every brick found is moved to this step's
            // sub-build, even if its source has been handled already.
            const auto source = std::exchange(hit.value(), {_instructionId, step->Parent});
            if (!sources.insert(source.SubBuild).second) continue;
            auto dependency = DependencyOn(source, stepIds);
            // Two sources can widen to the same enclosing sub-build, which is then listed once.
            if (targets.insert(dependency.SubBuild.SubBuild).second) Result[step].push_back(std::move(dependency));
        }
    }

    Placements _placements;
    std::string _instructionId;
};

} // namespace

BuildingOrder GetBuildingInstructionByDependencyInOrder(const MekLib::BuildingExperience& buildingExperience) {
    return LevelWalk(buildingExperience.Graph).Order();
}

// Each entry must hold an instruction that has a root sub-build.
AssemblyDependencies CalculateSubBuildDependenciesAcrossBiNodes(const BuildingOrder& orderedBis) {
    AssemblyAnalysis analysis;
    for (const auto& entry : orderedBis) analysis.Add(*entry.Current);
    return std::move(analysis.Result);
}

} // namespace QudaPlatform::BiDependencyHelper
