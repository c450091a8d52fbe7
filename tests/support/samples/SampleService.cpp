/*
 * Serves the sample catalogue and the test catalogue as one content service, and gives tests the
 * same instructions and metadata directly. The service and the free functions both start from
 * AllProducts, so what a test computes here describes the products that are served.
 */
#include "support/samples/SampleService.h"

#include "engine/core/Collections.h"
#include "engine/json/JsonValue.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"

namespace Testing {

using namespace QudaPlatform::Samples;
using Engine::JsonValue;

namespace {

std::vector<CatalogueEntry> AllProducts() {
    std::vector<CatalogueEntry> products = Catalogue();
    Append(products, TestCatalogue());
    return products;
}

} // namespace

SampleService::SampleService() : SampleService(std::make_shared<GeneratedContent>(AllProducts())) {}

// The base class is initialised before the member, so it gets a copy of the pointer and the member
// takes the original. Both hold the same content, which lets later calls through _content affect
// what is served.
SampleService::SampleService(std::shared_ptr<GeneratedContent> content)
    : ContentService(content), _content(std::move(content)) {
    BecomeLibraryOrigin();
}

void SampleService::TakeMadeMedia() {
    // Where tests/CMakeLists.txt has the build put them.
    const std::filesystem::path folder = Engine::AssetPath().parent_path() / "quda-sample-media";
    // Without the folder the content is left as it was.
    if (Engine::Files::DirectoryExists(folder)) _content->TakeMediaFrom(folder);
}

std::vector<std::string> SampleService::Targets(std::string_view targetContains) const {
    return Map(Requests(targetContains), &LoggedRequest::Target);
}

// Throws std::out_of_range for an unknown product number or submodel index. The second access
// needs no check, since at() has already tested the index.
std::string SampleInstructions(const std::string& productNumber, int subModel) {
    const auto entries =
        Filter(AllProducts(), [&](const CatalogueEntry& entry) { return entry.Number == productNumber; });
    const Product product = entries.at(0).Make();
    return WriteInstructions(*product.SubModels.at(subModel).Plan, product.SubModels[subModel].Version);
}

// An unknown product still gives a document that says "supported", with an empty list of
// submodels.
std::string SampleMetadata(const std::string& productNumber, const std::map<std::string, std::string>& revisions) {
    const auto entries =
        Filter(AllProducts(), [&](const CatalogueEntry& entry) { return entry.Number == productNumber; });
    JsonValue subModels = JsonValue::Array();
    if (!entries.empty()) {
        for (const SubModel& subModel : entries[0].Make().SubModels) {
            const std::string id = subModel.Id();
            // The map is keyed by submodel id and replaces the revision just for the ids it holds:
            // with {"x", "7"}, the submodel "x" reports "7" and the others keep their own. Both
            // cases write the revision as a string.
            const auto revision = revisions.find(id);
            subModels.Add(JsonValue::Object(
                {{"id", id},
                 {"revision", revision == revisions.end() ? std::to_string(subModel.Revision) : revision->second},
                 {"maxBuilders", 8},
                 {"minSubBuildSize", 1},
                 {"recommendedBuilders", 3}}));
        }
    }
    return JsonValue::Object(
               {{"productNumber", productNumber}, {"supported", true}, {"subModels", std::move(subModels)}})
        .ToString();
}

} // namespace Testing
