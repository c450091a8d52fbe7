/*
 * Keeps a list of which step of which product earns which badge, and answers lookups by scanning
 * it. The static methods work apart from that list: they pair the configured products with a fixed
 * table by position, and their rows count in `GetBadgeType` only once they have been passed to
 * `AddMapping`.
 */
#include "single-user/rewards/BadgeMappingManager.h"

#include "engine/storage/Settings.h"

namespace QudaPlatform {
namespace {

using enum RewardBadgeType;

/// One row for each configured product, in the same order.
constexpr std::pair<const char*, RewardBadgeType> TECHNIQUE_STEPS[] = {{"Step #AE", Sidekick}, {"Step ##E", Sidekick},
                                                                       {"Step #AM", Arm},      {"Step #FH", Wing},
                                                                       {"Step #NW", Campfire}, {"Step #IJ", Bed}};

} // namespace

// Position decides the pairing: a product listed first and third gets two rows, a Sidekick and an
// Arm. Products beyond the table's end are ignored, and a shorter setting leaves the last rows
// unused.
std::vector<BadgeMapping> BadgeMappingManager::GetRelevantBuildingTechniqueMappings(const std::string& skuId) {
    const std::vector<std::string> products = Settings::GetStrings("buildingTechniqueProducts");
    std::vector<BadgeMapping> rows;
    for (std::size_t row = 0; row < std::min(products.size(), std::size(TECHNIQUE_STEPS)); ++row)
        if (products[row] == skuId) rows.push_back({skuId, TECHNIQUE_STEPS[row].first, TECHNIQUE_STEPS[row].second});
    return rows;
}

bool BadgeMappingManager::IsBuildingtechniquesABSKU(const std::string& skuId) {
    return !GetRelevantBuildingTechniqueMappings(skuId).empty();
}

// Duplicates are not checked for. The lookups return the row added first, while a removal takes
// out every match.
void BadgeMappingManager::AddMapping(std::string skuId, std::string stepId, RewardBadgeType badgeType) {
    _mappings.push_back({std::move(skuId), std::move(stepId), badgeType});
}

void BadgeMappingManager::RemoveMapping(const std::string& stepId) {
    if (!stepId.empty()) std::erase_if(_mappings, [&](const BadgeMapping& row) { return row.StepId == stepId; });
}

void BadgeMappingManager::RemoveMapping(const std::string& skuId, const std::string& stepId) {
    if (skuId.empty() || stepId.empty()) return;
    std::erase_if(_mappings, [&](const BadgeMapping& row) { return row.SkuId == skuId && row.StepId == stepId; });
}

// Ignores the product, so use the other overload where products may share a step name. `None` also
// means that no row matched.
RewardBadgeType BadgeMappingManager::GetBadgeType(const std::string& stepId) const {
    for (const BadgeMapping& row : _mappings)
        if (row.StepId == stepId) return row.BadgeType;
    return None;
}

RewardBadgeType BadgeMappingManager::GetBadgeType(const std::string& skuId, const std::string& stepId) const {
    for (const BadgeMapping& row : _mappings)
        if (row.SkuId == skuId && row.StepId == stepId) return row.BadgeType;
    return None;
}

} // namespace QudaPlatform
