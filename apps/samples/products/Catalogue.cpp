/*
 * Pairs each product number with a function that makes the product only when called, so listing
 * the catalogue builds nothing. The helpers wrap models into a Product and derive the seeds for
 * their ids.
 */
#include "samples/products/Catalogue.h"

namespace QudaPlatform::Samples {

std::vector<CatalogueEntry> Catalogue() {
    return {
        {Sku::CAR, [] { return CarProduct(); }},
        {Sku::LIGHTHOUSE, LighthouseProduct},
        {Sku::WORKSHOP, WorkshopProduct, HomeScreen::Hub},
        {Sku::ANIMALS, [] { return AnimalsProduct(Sku::ANIMALS); }},
        {Sku::ANIMALS_IN_HUB, [] { return AnimalsProduct(Sku::ANIMALS_IN_HUB); }, HomeScreen::Hub},
        {Sku::CASTLE, CastleProduct, HomeScreen::CardStack, Purpose::Benchmarks},
        {Sku::CO_BUILDING, CoBuildingProduct},
        {Sku::FUNFAIR, FunfairProduct},
    };
}

Product ProductOf(std::string number, std::string title, std::vector<Model> models) {
    Product product{std::move(number), std::move(title)};
    for (Model& model : models) product.SubModels.emplace_back(std::move(model));
    return product;
}

// Sub-model 1 of 900915 gets 900915 * 1792 + 1 = 1614439681. An int has room for product numbers
// up to 1198372.
int SeedOf(const std::string& number, int subModel) { return std::stoi(number) * 0x700 + subModel; }

} // namespace QudaPlatform::Samples
