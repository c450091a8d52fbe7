#include "samples/products/Catalogue.h"

namespace QudaPlatform::Samples {

std::vector<CatalogueEntry> Catalogue() {
    return {
        {Sku::CAR, [] { return CarProduct(); }},
    };
}

Product ProductOf(std::string number, std::string title, std::vector<Model> models) {
    Product product{std::move(number), std::move(title)};
    for (Model& model : models) product.SubModels.emplace_back(std::move(model));
    return product;
}

int SeedOf(const std::string& number, int subModel) { return std::stoi(number) * 0x700 + subModel; }

std::vector<CatalogueEntry> TestCatalogue() { return {}; }

} // namespace QudaPlatform::Samples
