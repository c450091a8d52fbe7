#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace QudaPlatform {

using namespace Engine;

enum class RewardBadgeType { None, Wing, Arm, Sidekick, Bed, Campfire };

struct BadgeMapping {
    std::string SkuId;
    /// The step's name.
    std::string StepId;
    RewardBadgeType BadgeType = RewardBadgeType::None;
};

/// The steps that still have a badge to hand out in this experience.
class BadgeMappingManager final : public Object {
public:
    /// The rows of the building-techniques experiment. Its products are the setting "buildingTechniqueProducts".
    static std::vector<BadgeMapping> GetRelevantBuildingTechniqueMappings(const std::string& skuId);
    static bool IsBuildingtechniquesABSKU(const std::string& skuId);

    void AddMapping(std::string skuId, std::string stepId, RewardBadgeType badgeType);
    /// An empty id removes nothing.
    void RemoveMapping(const std::string& stepId);
    void RemoveMapping(const std::string& skuId, const std::string& stepId);
    RewardBadgeType GetBadgeType(const std::string& stepId) const;
    RewardBadgeType GetBadgeType(const std::string& skuId, const std::string& stepId) const;

private:
    std::vector<BadgeMapping> _mappings;
};

} // namespace QudaPlatform
