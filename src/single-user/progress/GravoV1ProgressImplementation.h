#pragma once

#include "single-user/progress/ProgressLock.h"

namespace QudaPlatform {

/// Locks whole sub-models, by name, until those that unlock them in the product's dependency graph are completed.
class GravoV1ProgressImplementation final : public IProgressLockImplementation {
public:
    GravoV1ProgressImplementation(std::vector<Ref<SubModelInfo>> subModelInfos, const DependencyGraph* dependencyGraph,
                                  Ref<ISkuProgressController> skuProgressController);

    bool IsLocked(SubModelInfo* subModel, const Paths& subBuilds) const override;
    bool IsLocked(SubModelInfo* subModel, const MekLib::SubBuild* subBuild) const override;
    Names GetOrderedByDependency() const override;
    Names GetPredecessors(SubModelInfo* subModel, const MekLib::SubBuild* subBuild) const override;
    Names GetSuccessors(SubModelInfo* subModel, const MekLib::SubBuild* subBuild) const override;
    bool HasDependencies() const override;
    /// The identifier is the chosen sub-model's name. All the alternatives start afresh.
    void ChoiceMade(const std::string& choiceIdentifier) override;
    bool WasChosen(SubModelInfo* subModel, const MekLib::SubBuild* subBuild) const override;

private:
    std::optional<DependencyGraph> _dependencyGraph;

    std::vector<Ref<SubModelInfo>> _subModelInfos;
    Ref<ISkuProgressController> _skuProgressController;
};

} // namespace QudaPlatform
