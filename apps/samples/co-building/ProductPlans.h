#pragma once

#include "co-building/simulated-server/SubBuildSchedule.h"
#include "samples/products/Catalogue.h"

#include <map>
#include <memory>
#include <mutex>

namespace QudaPlatform::Samples {

/// What the co-building server schedules of one sub-model of a sample product.
struct SubModelPlan {
    /// As the library sends it.
    std::string Id;
    std::string Revision;
    CoBuilding::SchedulePlan Schedule;
};

struct ProductPlan {
    std::string Number;
    /// In the product's order.
    std::vector<SubModelPlan> SubModels;

    /// Null for an id that it lacks.
    const SubModelPlan* SubModel(std::string_view id) const;
};

/// The sub-builds, steps and bags of a sample model, with the ids that its instructions file gives them.
CoBuilding::SchedulePlan PlanOf(const Model& model);

/// The plans of the sample products, each made when it is first asked for. Any thread may ask.
class ProductPlans {
public:
    explicit ProductPlans(std::vector<CatalogueEntry> catalogue) : _catalogue(std::move(catalogue)) {}

    /// Null for a product that the catalogue lacks.
    std::shared_ptr<const ProductPlan> Find(const std::string& number);

private:
    std::mutex _mutex;
    std::vector<CatalogueEntry> _catalogue;
    std::map<std::string, std::shared_ptr<const ProductPlan>> _plans;
};

} // namespace QudaPlatform::Samples
