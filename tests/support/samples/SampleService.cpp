#include "support/samples/SampleService.h"

#include "engine/core/Collections.h"

namespace Testing {

using namespace QudaPlatform::Samples;

namespace {

std::vector<CatalogueEntry> AllProducts() {
    std::vector<CatalogueEntry> products = Catalogue();
    Append(products, TestCatalogue());
    return products;
}

} // namespace

SampleService::SampleService() : SampleService(std::make_shared<GeneratedContent>(AllProducts())) {}

SampleService::SampleService(std::shared_ptr<GeneratedContent> content)
    : ContentService(content), _content(std::move(content)) {
    BecomeLibraryOrigin();
}

std::vector<std::string> SampleService::Targets(std::string_view targetContains) const {
    return Map(Requests(targetContains), &LoggedRequest::Target);
}

std::string SampleInstructions(const std::string& productNumber, int subModel) {
    const auto entries =
        Filter(AllProducts(), [&](const CatalogueEntry& entry) { return entry.Number == productNumber; });
    const Product product = entries.at(0).Make();
    return WriteInstructions(*product.SubModels.at(subModel).Plan, product.SubModels[subModel].Version);
}

} // namespace Testing
