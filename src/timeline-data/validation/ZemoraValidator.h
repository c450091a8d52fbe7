#pragma once

#include <memory>
#include <vector>

#include "timeline-data/ModelTypes.h"
#include "timeline-data/validation/ZemoraMessage.h"

/// Finds the authoring problems of an instructions file that the reader lets pass.
namespace QudaPlatform::ZemoraValidator {

using Messages = std::vector<std::shared_ptr<ZemoraMessage>>;

/// Runs the checks below in order; a clean experience gives no message.
Messages Validate(const MekLib::BuildingExperience* buildingExperience);

Messages CheckEoahView(const MekLib::BuildingExperience& buildingExperience);
Messages CheckVisibilityRanges(const MekLib::BuildingExperience& buildingExperience);
Messages CheckAssetsInNonFinalRevisions(const MekLib::BuildingExperience& buildingExperience);
Messages CheckStepsWithInBricksAndSubbuilds(const MekLib::BuildingExperience& buildingExperience);
Messages CheckAssetsWithInvalidSAP(const MekLib::BuildingExperience& buildingExperience);
Messages CheckStepsWithExplosionsWithoutArrows(const MekLib::BuildingExperience& buildingExperience);

} // namespace QudaPlatform::ZemoraValidator
