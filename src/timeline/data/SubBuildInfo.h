#pragma once

#include "timeline-data/core/CoreSubBuildInfo.h"
#include "timeline/data/BiStep.h"

namespace QudaPlatform {

/// One copy of a sub-build. Making it wraps the whole tree below it.
class SubBuildInfo final : public Object {
public:
    SubBuildInfo(std::shared_ptr<QudaPlatform::CoreSubBuildInfo> coreSubBuild, ZemoraStep* parentStep);
    /// Builds a core tree of its own. `model` owns the sub-build; with a parent step it may be left out.
    SubBuildInfo(ZemoraStep* parentStep, MekLib::SubBuild* subBuild, int multiBuildIndex,
                 MekLib::ModelHandle model = {});

    std::shared_ptr<QudaPlatform::CoreSubBuildInfo> CoreSubBuildInfo;
    /// The step that mounts it; null for a root.
    Handle<ZemoraStep> ParentStep;
    ZemoraSteps Steps;
    std::vector<Ref<BiViewInfo>> StartImageViewInfos;

    std::string& Id() const { return CoreSubBuildInfo->Id; }
    std::string& Name() const { return CoreSubBuildInfo->Name; }
    /// The id in the file, without the copy suffix.
    std::string& ZemoraId() const { return CoreSubBuildInfo->ZemoraId; }
    int Multiplier() const { return CoreSubBuildInfo->Multiplier; }
    bool IsMultiBuild() const { return CoreSubBuildInfo->IsMultiBuild(); }
    int MultibuildIndex() const { return CoreSubBuildInfo->MultibuildIndex; }
    bool IsRootSubBuild() const { return CoreSubBuildInfo->IsRootSubBuild(); }
    std::vector<MekLib::Part*> Parts() const { return CoreSubBuildInfo->Parts(); }
    std::string RootSubBuildName() const { return CoreSubBuildInfo->RootSubBuildName(); }
    MekLib::SubBuild* SubBuild() const { return CoreSubBuildInfo->SubBuild; }

    ZemoraStep* FirstBiStep() const { return Steps.empty() ? nullptr : Steps.front().Get(); }
    ZemoraStep* LastBiStep() const { return Steps.empty() ? nullptr : Steps.back().Get(); }
    /// The sub-build of the step that mounts it; null for a root.
    SubBuildInfo* ParentSubBuild() const { return ParentStep ? ParentStep->ParentSubBuild.Get() : nullptr; }
    /// Both are empty for a step of another sub-build.
    ZemoraSteps GetPreviousSteps(const TimelineStep* step) const;
    ZemoraSteps GetNextSteps(const TimelineStep* step) const;

    /// `GetSceneBricksFromSteps` as it was on first use.
    const SceneBrickSet& GetSceneBricks() const;
    SceneBrickSet GetSceneBricksFromSteps() const;
    void SetupStartImageSceneBricks(const SceneBricksByBrick& brickMap);
    bool MatchesZemoraSubBuild(const MekLib::SubBuild* subBuild) const { return subBuild && subBuild == SubBuild(); }

private:
    void Construct() override;
    void CreateStartImageViews();

    mutable std::optional<SceneBrickSet> _sceneBricks;
};

inline namespace StepInfoExtensions {

ISubBuildInfo* GetRootSubBuild(ISubBuildInfo* subBuild);
/// Null for a step without a sub-build.
ISubBuildInfo* GetRootSubBuild(const BiStep* step);

} // namespace StepInfoExtensions

inline namespace SubBuildInfoExtensions {
/// Whether the ids agree up to their first "_", as those of the copies of one sub-build do.
bool IsSameMultiBuild(const ISubBuildInfo& a, const ISubBuildInfo& b);
} // namespace SubBuildInfoExtensions

/// Walks over the tree of sub-builds.
namespace TimelineDataUtils {

/// In building order: the steps of a mounted sub-build come before the step that mounts it.
ZemoraSteps GetAllSteps(const ISubBuildInfo* subBuildInfo);
/// Those of the sub-builds that the step mounts.
ZemoraSteps GetAllSteps(const BiStep* biStep);
/// Everything below, each before those mounted in it.
SubBuildInfos GetAllSubBuilds(const ISubBuildInfo* subBuildInfo);
SubBuildInfos GetAllSubBuilds(const BiStep* biStep);
/// A path is a root, or is mounted in a step of a root.
bool SubBuildIsPath(const ISubBuildInfo* subBuildInfo);
/// Logs the steps, and can also write them to a file in the persistent folder.
void PrintAllSteps(const ISubBuildInfo* subBuildInfo, bool printParent, bool printIds, bool writeToFile);

} // namespace TimelineDataUtils

} // namespace QudaPlatform
