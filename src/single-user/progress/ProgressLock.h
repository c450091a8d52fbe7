#pragma once

#include "single-user/progress/SkuProgressController.h"

namespace QudaPlatform {

/// Says which paths are open, in what order they come and what was chosen. Every answer is worked out from the
/// product and the progress record at the moment of the question.
class IProgressLockImplementation : public Object {
public:
    using Names = std::vector<std::string>;
    using Paths = std::vector<MekLib::SubBuild*>;

    /// Asks to treat groups of paths as open. The dependency-graph scheme does not listen.
    bool IsForcedUnlocked = false;

    virtual bool IsLocked(SubModelInfo* subModel, const MekLib::SubBuild* subBuild) const = 0;
    /// By default a group is locked when all its paths are.
    virtual bool IsLocked(SubModelInfo* subModel, const Paths& subBuilds) const;

    /// Path names in the instruction-flow scheme, and sub-model names in the others.
    virtual Names GetOrderedByDependency() const = 0;
    virtual Names GetPredecessors(SubModelInfo* subModel, const MekLib::SubBuild* subBuild) const = 0;
    virtual Names GetSuccessors(SubModelInfo* subModel, const MekLib::SubBuild* subBuild) const = 0;
    virtual bool HasDependencies() const = 0;

    /// The caller saves the store.
    virtual void ChoiceMade(const std::string& choiceIdentifier) = 0;
    virtual bool WasChosen(SubModelInfo* subModel, const MekLib::SubBuild* subBuild) const = 0;
};

namespace ProgressLockUtils {
bool IsBiFlowSubModel(SkuInfo* skuInfo, SubModelInfo* subModelInfo);
bool IsGravoV1SubModel(SkuInfo* skuInfo, SubModelInfo* subModelInfo);
} // namespace ProgressLockUtils

namespace ProgressLockFactory {
/// The one scheme that fits all the sub-models, else one that asks each sub-model's own.
Ref<IProgressLockImplementation> Create(SkuInfo* skuInfo, const std::vector<Ref<SubModelInfo>>& subModelInfos,
                                        ISkuProgressController* skuProgressController);
} // namespace ProgressLockFactory

} // namespace QudaPlatform
