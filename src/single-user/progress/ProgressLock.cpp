/*
 * Picks the locking scheme for a product's sub-models and routes questions when no single scheme
 * fits them all. Create sorts the sub-models by whether they have a flow graph of their own or are
 * named in the product's dependency graph, then returns one scheme or the composite. The composite
 * finds a sub-model's scheme in its map, while order, dependencies and choices go through its list
 * of schemes. IsForcedUnlocked is read from the object that is asked and is not handed on to the
 * schemes inside a composite.
 */
#include "single-user/progress/ProgressLock.h"

#include "content/product/SubModelInfo.h"
#include "single-user/progress/BIFlowProgressImplementation.h"
#include "single-user/progress/GravoV1ProgressImplementation.h"

namespace QudaPlatform {
namespace {

using SubModels = std::vector<Ref<SubModelInfo>>;
using Path = const MekLib::SubBuild*;

/// Locks nothing.
class NoProgressLockImplementation final : public IProgressLockImplementation {
public:
    explicit NoProgressLockImplementation(SubModels subModelInfos) : _subModelInfos(std::move(subModelInfos)) {}

    bool IsLocked(SubModelInfo*, Path) const override { return false; }
    bool IsLocked(SubModelInfo*, const Paths&) const override { return false; }
    Names GetOrderedByDependency() const override { return Map(_subModelInfos, &SubModelInfo::Name); }
    Names GetPredecessors(SubModelInfo*, Path) const override { return {}; }
    Names GetSuccessors(SubModelInfo*, Path) const override { return {}; }
    bool HasDependencies() const override { return false; }
    void ChoiceMade(const std::string&) override {}
    bool WasChosen(SubModelInfo*, Path) const override { return false; }

private:
    SubModels _subModelInfos;
};

/// Passes each question to the scheme of the sub-model that it is about.
class MultipleProgressImplementation final : public IProgressLockImplementation {
public:
    /// A later scheme takes a sub-model over from an earlier one.
    void Add(const SubModels& subModels, const Ref<IProgressLockImplementation>& scheme) {
        // An empty group must stay out of the list: the dependency-graph scheme answers true to
        // HasDependencies even with no sub-models, and would make the composite do so too.
        if (subModels.empty()) return;
        _progressLocks.push_back(scheme);
        // Only the map entry is overwritten. The earlier scheme of a sub-model that is in two
        // groups stays in the list and is still asked for its order and told of choices.
        for (SubModelInfo* subModel : subModels) _progressLockMap[subModel] = scheme;
    }

    bool IsLocked(SubModelInfo* subModel, Path subBuild) const override {
        const auto* scheme = SchemeOf(subModel);
        return scheme && !IsForcedUnlocked && scheme->IsLocked(subModel, subBuild);
    }

    Names GetOrderedByDependency() const override {
        Names names;
        for (const auto& scheme : _progressLocks) Append(names, scheme->GetOrderedByDependency());
        return names;
    }

    Names GetPredecessors(SubModelInfo* subModel, Path subBuild) const override {
        const auto* scheme = SchemeOf(subModel);
        return scheme ? scheme->GetPredecessors(subModel, subBuild) : Names{};
    }

    Names GetSuccessors(SubModelInfo* subModel, Path subBuild) const override {
        const auto* scheme = SchemeOf(subModel);
        return scheme ? scheme->GetSuccessors(subModel, subBuild) : Names{};
    }

    bool HasDependencies() const override {
        return std::ranges::any_of(_progressLocks, &IProgressLockImplementation::HasDependencies);
    }

    void ChoiceMade(const std::string& choiceIdentifier) override {
        // The identifier may be that of a node or the name of a sub-model, and nothing here tells
        // which, so every scheme gets it. The dependency-graph scheme does nothing with one that
        // no sub-model offers.
        for (const auto& scheme : _progressLocks) scheme->ChoiceMade(choiceIdentifier);
    }

    bool WasChosen(SubModelInfo* subModel, Path subBuild) const override {
        const auto* scheme = SchemeOf(subModel);
        return scheme && scheme->WasChosen(subModel, subBuild);
    }

private:
    const IProgressLockImplementation* SchemeOf(SubModelInfo* subModel) const {
        // Null means that no scheme serves the sub-model; callers then answer open, no neighbours
        // and not chosen.
        return ValueOr(_progressLockMap, subModel);
    }

    std::vector<Ref<IProgressLockImplementation>> _progressLocks;
    OrderedMap<const SubModelInfo*, Handle<IProgressLockImplementation>> _progressLockMap;
};

void RequireArguments(const SkuInfo* skuInfo, const SubModelInfo* subModelInfo) {
    if (!skuInfo) throw ArgumentNullException("SkuInfo cannot be null");
    if (!subModelInfo) throw ArgumentNullException("SubModelInfo cannot be null");
}

} // namespace

bool IProgressLockImplementation::IsLocked(SubModelInfo* subModel, const Paths& subBuilds) const {
    // An empty group counts as locked unless forced open, because all_of is true for no elements.
    // Each path goes through the virtual overload, so the derived scheme decides.
    return !IsForcedUnlocked && std::ranges::all_of(subBuilds, [&](Path path) { return IsLocked(subModel, path); });
}

bool ProgressLockUtils::IsBiFlowSubModel(SkuInfo* skuInfo, SubModelInfo* subModelInfo) {
    RequireArguments(skuInfo, subModelInfo);
    return subModelInfo->HasBIGraph();
}

bool ProgressLockUtils::IsGravoV1SubModel(SkuInfo* skuInfo, SubModelInfo* subModelInfo) {
    RequireArguments(skuInfo, subModelInfo);
    const DependencyGraph* graph = skuInfo->DependencyGraph();
    return graph && std::ranges::any_of(graph->BuildGraph, [&name = subModelInfo->Name](const BuildGraph& entry) {
               // Both ends of an edge count: if A unlocks B, then A and B are in the graph, and a
               // C that no entry names is not.
               return entry.Name == name || Contains(Map(entry.Unlocks, &Unlock::Name), name);
           });
}

Ref<IProgressLockImplementation> ProgressLockFactory::Create(SkuInfo* skuInfo, const SubModels& subModelInfos,
                                                             ISkuProgressController* skuProgressController) {
    SubModels withFlow, withGraph, others;
    for (const Ref<SubModelInfo>& subModel : subModelInfos) {
        const bool hasFlow = ProgressLockUtils::IsBiFlowSubModel(skuInfo, subModel);
        const bool isInGraph = ProgressLockUtils::IsGravoV1SubModel(skuInfo, subModel);
        if (hasFlow) withFlow.push_back(subModel);
        if (isInGraph) withGraph.push_back(subModel);
        if (!hasFlow && !isInGraph) others.push_back(subModel);
    }
    const std::pair<const SubModels&, Ref<IProgressLockImplementation>> schemes[] = {
        {withFlow, Make<BIFlowProgressImplementation>(withFlow, skuProgressController)},
        {withGraph,
         Make<GravoV1ProgressImplementation>(withGraph, Require(skuInfo).DependencyGraph(), skuProgressController)},
        {others, Make<NoProgressLockImplementation>(others)}};

    const auto mixed = Make<MultipleProgressImplementation>();
    for (const auto& [served, scheme] : schemes) {
        // A group takes each input entry at most once, so equal sizes mean that it holds them all.
        // Three sub-models that all have a flow give the flow scheme; two with a flow and one with
        // neither give the composite. An empty input matches at once, 0 against 0, and gets the
        // flow scheme.
        if (served.size() == subModelInfos.size()) return scheme;
        mixed->Add(served, scheme);
    }
    return mixed;
}

} // namespace QudaPlatform
