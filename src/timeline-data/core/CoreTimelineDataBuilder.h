#pragma once

#include <memory>
#include <vector>

#include "timeline-data/core/CoreTimelineData.h"
#include "timeline-data/queries/BuildingExperienceExtensions.h"

namespace QudaPlatform {

struct ElementsData;
struct MiscDataBuildingInstruction;

/// What to build a timeline from; the scene-side configuration adds to it.
struct CoreTimelineBuilderConfiguration {
    /// The roots to build, which belong to `BuildingExperience`.
    std::vector<MekLib::SubBuild*> SubBuilds{};
    std::shared_ptr<MekLib::BuildingExperience> BuildingExperience{};
    std::shared_ptr<QudaPlatform::MiscDataBuildingInstruction> MiscDataBuildingInstruction{};
    std::shared_ptr<ElementsData> AdditionalBrickData{};
    bool IsFourPlus = false;
    bool DisableBags = false;

    // Carried for the scene side.
    BrickBagMap BagMapping{};
    bool IsOldVersion = false;
    bool HasPreferredFitting = false;

    const std::vector<MekLib::Bag>& Bags() const;
};

/// Turns root sub-builds into timeline data, with the state of every brick in every view. Constructing it does the
/// work.
class CoreTimelineDataBuilder {
public:
    explicit CoreTimelineDataBuilder(const CoreTimelineBuilderConfiguration& configuration);

    const std::shared_ptr<QudaPlatform::CoreTimelineData> CoreTimelineData;

private:
    void CreateTree(const std::vector<MekLib::SubBuild*>& subBuilds);
    void SetupFlattenedStepList();
    void SetupStepsMiscDataForSteps(const MiscDataBuildingInstruction* miscDataBuildingInstruction);
    void SetupStepsBagsAndLooseBricks(const BagIndex& bags);
    void ComputeBricksVisibility();
};

} // namespace QudaPlatform
