#pragma once

#include "single-user/progress/ProgressLock.h"

namespace QudaPlatform {

/// Locks paths by the flow graph in their sub-model's instructions. A path outside the graph is free.
class BIFlowProgressImplementation final : public IProgressLockImplementation {
public:
    BIFlowProgressImplementation(std::vector<Ref<SubModelInfo>> subModelInfos,
                                 Ref<ISkuProgressController> skuProgressController);

    using IProgressLockImplementation::IsLocked;
    bool IsLocked(SubModelInfo* subModel, const MekLib::SubBuild* subBuild) const override;
    Names GetOrderedByDependency() const override;
    Names GetPredecessors(SubModelInfo* subModel, const MekLib::SubBuild* subBuild) const override;
    Names GetSuccessors(SubModelInfo* subModel, const MekLib::SubBuild* subBuild) const override;
    bool HasDependencies() const override;
    /// The identifier is that of the chosen node.
    void ChoiceMade(const std::string& choiceIdentifier) override;
    bool WasChosen(SubModelInfo* subModel, const MekLib::SubBuild* subBuild) const override;

private:
    bool AreDependenciesCompleted(const SubModelInfo* subModel, const MekLib::BaseNode& node) const;
    bool IsCompleted(const SubModelInfo* subModel, const MekLib::BaseNode* node) const;

    std::vector<Ref<SubModelInfo>> _subModelInfos;
    Ref<ISkuProgressController> _skuProgressController;
};

} // namespace QudaPlatform
