/*
 * Builds a product's plan when its number is first looked up and keeps it, so that later lookups
 * share one read-only plan. Each co-buildable sub-model's instructions are written out, read back
 * and split into an order of sub-builds.
 */
#include "samples/co-building/ProductPlans.h"

#include "engine/core/Collections.h"
#include "instructions/BuildingExperienceFactory.h"
#include "samples/model/InstructionsWriter.h"

namespace QudaPlatform::Samples {

const SubModelPlan* ProductPlan::SubModel(std::string_view id) const {
    const auto found = std::ranges::find(SubModels, id, &SubModelPlan::Id);
    // Points into this plan, so the caller must keep the plan alive while using it.
    return found == SubModels.end() ? nullptr : &*found;
}

std::shared_ptr<const ProductPlan> ProductPlans::Find(const std::string& number) {
    // Held during the build too, so two first lookups of one number cannot both build it.
    const std::scoped_lock lock(_mutex);
    if (const auto* known = Engine::Find(_plans, number)) return *known;
    const auto entry = std::ranges::find(_catalogue, number, &CatalogueEntry::Number);
    if (entry == _catalogue.end()) return nullptr;
    const Product product = entry->Make();
    auto plan = std::make_shared<ProductPlan>();
    plan->Number = number;
    for (const SubModel& subModel : product.SubModels) {
        if (!subModel.IsCoBuildable) continue;
        // Read as the device reads the same file, so that ids, copies and bags agree with what it shows.
        auto experience =
            Tavo::MekLib::BuildingExperienceFactory::Create(WriteInstructions(*subModel.Plan, subModel.Version));
        // Has to precede the push_back below, which moves `experience` away.
        CoBuilding::SubBuildOrder order = CoBuilding::SubBuildScheduling::CreateAllSubBuilds(experience);
        plan->SubModels.push_back(
            {subModel.Id(), std::to_string(subModel.ScheduledRevision()), std::move(experience), std::move(order)});
    }
    return _plans[number] = std::move(plan);
}

} // namespace QudaPlatform::Samples
