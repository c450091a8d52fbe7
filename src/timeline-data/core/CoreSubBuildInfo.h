#pragma once

#include <optional>
#include <string>
#include <vector>

#include "timeline-data/core/CoreBiStep.h"

namespace QudaPlatform {

/// One copy of a repeated sub-build, and the bricks that make it.
class CoreMultiBuildInfo {
public:
    /// The master copy, in which every brick stands for itself.
    CoreMultiBuildInfo(const BrickList& bricks, int multiBuildIndex, int multiBuildCount);
    CoreMultiBuildInfo(const MekLib::MultiBuild& multiBuild, int multiBuildIndex, int multiBuildCount);

    /// The sub-build record of this copy.
    CoreSubBuildInfo* Master = nullptr;
    const int MultiBuildIndex;
    const int MultiBuildCount;

    const MultiBuildBrickMap& GetBrickMap() const { return _brickMap; }

private:
    MultiBuildBrickMap _brickMap;
};

/// One copy of one sub-build. Copies share the model's steps and bricks, and differ in the suffix of their ids.
class CoreSubBuildInfo {
public:
    /// Builds the whole tree below it in `arena`. A root has no parent, index 0 and no chain.
    CoreSubBuildInfo(TimelineArena& arena, CoreBiStep* parent, MekLib::SubBuild* subBuild, int multiBuildIndex,
                     const MultiBuildChain& parentMultiBuilds = {});

    /// Where this record and its tree live.
    TimelineArena& Records;
    MekLib::SubBuild* const SubBuild;
    CoreBiStep* ParentStep;
    std::vector<CoreBiStep*> Steps;
    std::vector<CoreViewInfo*> StartImageCoreViewInfos;
    /// The id in the file, without the copy suffix.
    std::string ZemoraId;
    std::string Id;
    std::string Name;
    const int Multiplier;
    /// 0 for the master copy and for a sub-build that is not repeated.
    const int MultibuildIndex;

    CoreBiStep* FirstBiStep() const { return Steps.empty() ? nullptr : Steps.front(); }
    CoreBiStep* LastBiStep() const { return Steps.empty() ? nullptr : Steps.back(); }
    bool IsMultiBuild() const { return Multiplier > 1; }
    bool IsRootSubBuild() const { return ParentStep == nullptr; }
    std::vector<MekLib::Part*> Parts() const;
    /// The name of the root's step through which this copy is reached; failing that, of its own first step.
    std::string RootSubBuildName() const;

    /// Cached on first use.
    const BrickSet& GetAllIntroducedBricks() const;
    void ResetAllIntroducedBricks();
    static BrickSet GetAllIntroducedBricksFromSteps(const std::vector<CoreBiStep*>& steps);
    static BrickSet GetSceneBricksAlreadyIntroduced(const CoreBiStep& biStep,
                                                    BrickSet bricksAlreadyIntroducedInPreviousStepOfSubBuild = {});
    BrickSet GetSceneBricksToBeIntroducedFromNowOn(const BrickSet& bricksAlreadyIntroducedInSubBuild) const;

    /// Makes the start images show the sub-build as its last step leaves it.
    void ComputeStartImageVisibility();

    /// "_M" and the copy index for every enclosing copy, outermost first.
    static std::string CopySuffix(const MultiBuildChain& parentMultiBuilds);
    /// A step in the arena of `parentSubBuild`; it is not added to that sub-build's `Steps`.
    static CoreBiStep* CreateCoreBiStep(MekLib::Step* biStep, CoreSubBuildInfo& parentSubBuild,
                                        const MultiBuildChain& parentMultiBuilds = {});

private:
    mutable std::optional<BrickSet> _allIntroducedBricks;
};

} // namespace QudaPlatform
