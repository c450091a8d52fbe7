#pragma once

#include "content/drafts/BrickDraft.h"
#include "timeline-data/core/CoreTimelineData.h"
#include "timeline/data/SubBuildInfo.h"

namespace Engine {
class SceneObject;
}

namespace QudaPlatform {

struct EnrichmentDataModel;
struct RigidSystems;

/// Gives the scene brick that stands for each brick of the instructions.
class ISceneBrickAccess {
public:
    virtual ~ISceneBrickAccess() = default;

    virtual const SceneBricksByBrick& SceneBrickMap() const = 0;
};

/// The steps and sub-builds of one load, with their scene bricks. Look-ups answer null for a miss.
class TimelineData final : public Object, public virtual ISceneBrickAccess {
public:
    /// The core data may be null.
    explicit TimelineData(std::shared_ptr<QudaPlatform::CoreTimelineData> coreTimelineData);

    std::shared_ptr<EnrichmentDataModel> EnrichmentData;
    /// Every step of every root, in building order.
    ZemoraSteps Steps;
    SubBuildInfos RootSubBuilds;
    SceneBrickList SceneBricksList;
    SceneBricksByBrick BricksMap;
    Handle<SceneObject> BricksRoot;
    OrderedSet<Handle<ScenePart>> Parts;
    /// By bag number.
    OrderedMap<int, std::vector<BrickInfo>> BagBricksInfoMap;
    std::vector<BrickInfo> LooseBricks;
    std::shared_ptr<QudaPlatform::RigidSystems> RigidSystems;
    const std::shared_ptr<QudaPlatform::CoreTimelineData> CoreTimelineData;

    bool& IsFourPlus() const { return Require(CoreTimelineData).IsFourPlus; }
    bool& DisableBags() const { return Require(CoreTimelineData).DisableBags; }
    const auto& BuildingExperience() const { return Require(CoreTimelineData).BuildingExperience; }
    const std::vector<const MekLib::Bag*>& Bags() const { return Require(CoreTimelineData).Bags; }
    const auto& LumoProximityBrickDataRoot() const { return Require(CoreTimelineData).LumoProximityBrickDataRoot; }
    const SceneBricksByBrick& SceneBrickMap() const override { return BricksMap; }

    ISubBuildInfo* FirstRootSubBuild() const { return RootSubBuilds.empty() ? nullptr : RootSubBuilds.front().Get(); }
    SubBuildInfos GetAllSubBuilds(bool includeRootSubBuilds) const;
    /// In these four, a copy index of -1 matches every copy.
    ISubBuildInfo* GetSubBuildByIdFromRoot(std::string_view subBuildId, int multiBuildIndex = -1) const;
    ISubBuildInfo* GetSubBuildByNameFromRootBF(std::string_view subBuildName, int multiBuildIndex = -1) const;
    ZemoraStep* GetStepByName(std::string_view stepName, int multiBuildIndex = -1) const;
    ZemoraStep* GetStepById(std::string_view stepId, int multiBuildIndex = -1) const;
    ISubBuildInfo* GetSubBuildInfo(const MekLib::SubBuild* subBuild) const;
    ISubBuildInfo* GetSubBuildInfoOfCore(const CoreSubBuildInfo* coreSubBuild) const;
    /// The step that presents the finished model: the graph's, or else the first step of the first root.
    BiStep* GetEoahStep() const;
    const ZemoraSteps& GetAllSteps() const { return Steps; }

    /// Destroys the bricks root with every scene brick under it. The steps stay.
    void Cleanup();

private:
    void Construct() override;
};

} // namespace QudaPlatform
