#pragma once

#include "co-building/simulated-server/SubBuildScheduling.h"
#include "samples/products/Catalogue.h"

#include <map>
#include <memory>
#include <mutex>

namespace QudaPlatform::Samples {

/// What the co-building server hands out of one sub-model of a sample product: its instructions as the library reads
/// them, and its sub-builds in the order in which a server deals them out.
struct SubModelPlan {
    /// As the library sends it.
    std::string Id;
    std::string Revision;
    std::shared_ptr<Tavo::MekLib::BuildingExperience> Experience;
    CoBuilding::SubBuildOrder Order;
};

struct ProductPlan {
    std::string Number;
    /// Those that the co-building service offers, in the product's order.
    std::vector<SubModelPlan> SubModels;

    /// Null for an id that it lacks.
    const SubModelPlan* SubModel(std::string_view id) const;
};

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
