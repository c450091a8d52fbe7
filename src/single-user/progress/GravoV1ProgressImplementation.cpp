/*
 * Decides which sub-models of a product are open by walking the edges of its dependency graph.
 * IsLocked takes from GetPredecessors the names that lead to a sub-model and looks up their
 * records in the progress controller. ChoiceMade writes the outcome of a pick into the same
 * records, and WasChosen reads it back. The path arguments play no part, so all paths of a
 * sub-model get the same answer.
 */
#include "single-user/progress/GravoV1ProgressImplementation.h"

#include "content/product/SubModelInfo.h"

namespace QudaPlatform {
namespace {

using Names = IProgressLockImplementation::Names;

Names NamesOf(const std::vector<Unlock>& unlocks) { return Map(unlocks, &Unlock::Name); }

// Without a graph the span is empty, so loops over it run zero times and no sub-model has
// neighbours. The span points into the given graph, which must outlive it.
std::span<const BuildGraph> EntriesOf(const std::optional<DependencyGraph>& graph) {
    return graph ? graph->BuildGraph : std::span<const BuildGraph>();
}

} // namespace

GravoV1ProgressImplementation::GravoV1ProgressImplementation(std::vector<Ref<SubModelInfo>> subModelInfos,
                                                             const DependencyGraph* dependencyGraph,
                                                             Ref<ISkuProgressController> skuProgressController)
    : _dependencyGraph(dependencyGraph ? std::optional(*dependencyGraph) : std::nullopt),
      _subModelInfos(std::move(subModelInfos)),
      _skuProgressController(std::move(skuProgressController)) {}

bool GravoV1ProgressImplementation::IsLocked(SubModelInfo* subModel, const MekLib::SubBuild* subBuild) const {
    return std::ranges::any_of(GetPredecessors(subModel, subBuild), [this](const std::string& name) {
        // A predecessor without a record does not lock. With A and B both leading to C, C stays
        // locked until the records of both are complete.
        const SubmodelProgress record = _skuProgressController->GetSubModelProgress(name);
        return record && !record->IsSubmodelCompleted();
    });
}

bool GravoV1ProgressImplementation::IsLocked(SubModelInfo* subModel, const Paths& subBuilds) const {
    // One path answers for the group, since the sub-model alone decides; an empty group is open.
    return !subBuilds.empty() && IsLocked(subModel, subBuilds.front());
}

Names GravoV1ProgressImplementation::GetOrderedByDependency() const {
    Names known = Map(_subModelInfos, &SubModelInfo::Name);
    if (!_dependencyGraph) return known;
    // A sub-model in mid-chain is listed twice; callers go by its first place.
    Names names;
    for (const BuildGraph& entry : _dependencyGraph->BuildGraph) {
        // An entry that unlocks nothing adds no name here. If A unlocks B and B unlocks C, the
        // list becomes A, B, B, C.
        if (!entry.Unlocks.empty()) names.push_back(entry.Name);
        Append(names, NamesOf(entry.Unlocks));
    }
    return Filter(names, [&known](const std::string& name) { return Contains(known, name); });
}

Names GravoV1ProgressImplementation::GetPredecessors(SubModelInfo* subModel, const MekLib::SubBuild*) const {
    Names names;
    for (const BuildGraph& entry : EntriesOf(_dependencyGraph))
        if (Contains(NamesOf(entry.Unlocks), Require(subModel).Name)) names.push_back(entry.Name);
    return names;
}

Names GravoV1ProgressImplementation::GetSuccessors(SubModelInfo* subModel, const MekLib::SubBuild*) const {
    Names names;
    for (const BuildGraph& entry : EntriesOf(_dependencyGraph))
        if (entry.Name == Require(subModel).Name) Append(names, NamesOf(entry.Unlocks));
    return names;
}

bool GravoV1ProgressImplementation::HasDependencies() const { return true; }

void GravoV1ProgressImplementation::ChoiceMade(const std::string& choiceIdentifier) {
    for (const SubModelInfo* subModel : _subModelInfos) {
        const SubmodelProgress offering = _skuProgressController->GetSubModelProgress(subModel);
        // The alternatives come from the offering model's record, not from the graph member. A
        // model without a record or unlocks offers nothing, and the search goes on.
        const Names alternatives = offering && offering->unlocks ? NamesOf(*offering->unlocks) : Names{};
        if (!Contains(alternatives, choiceIdentifier)) continue;
        // The builder meets the choice again at the end of the offering model; taking the same
        // alternative once more changes nothing, so what was built of it stays.
        const SubmodelProgress picked = _skuProgressController->GetSubModelProgress(choiceIdentifier);
        if (picked && picked->wasChosen) return;
        for (const std::string& name : alternatives) {
            const SubmodelProgress record = _skuProgressController->GetSubModelProgress(name);
            if (!record) continue;
            // An alternative opens once the offering model is finished, so the builder may have begun the one they
            // now take from its card: that stays. Only the ones not taken start over.
            if (name != choiceIdentifier) record->ResetSubmodelProgress();
            // Set after the reset, so the flags hold whatever it does to them. If A is taken from
            // A and B, both end unlocked but only A has wasChosen, which also clears an earlier
            // pick of B.
            record->unlocked = true;
            record->wasChosen = name == choiceIdentifier;
        }
        return;
    }
}

bool GravoV1ProgressImplementation::WasChosen(SubModelInfo* subModel, const MekLib::SubBuild*) const {
    const SubmodelProgress record = _skuProgressController->GetSubModelProgress(subModel);
    return record && record->wasChosen;
}

} // namespace QudaPlatform
