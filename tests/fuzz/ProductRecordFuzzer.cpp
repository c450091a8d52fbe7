// A product's records from the content service, each read as its loader reads it: the backend's product data, a
// session of the bundle manifest, the dependency graph of its sub-models and the part information in a part's bundle.
// Each gets the same bytes.

#include "content/assets/BrickGeometryAsset.h"
#include "content/assets/BundleManifest.h"
#include "content/assets/TextAsset.h"
#include "content/product/BackendProductData.h"
#include "content/product/SkuInfo.h"
#include "engine/json/Json.h"
#include "framework/json/JsonParser.h"
#include "fuzz/FuzzSupport.h"

namespace {

template <class Record>
void Read(std::string_view json, Engine::JsonOptions options = {}) {
    try {
        Engine::Json::Deserialize<std::optional<Record>>(json, options);
    } catch (const Engine::JsonException&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace QudaPlatform;
    const std::string text(Fuzzing::AsText(data, size));
    Read<BackendProductData>(text);
    Read<DependencyGraph>(text, {.IgnoreNulls = true});
    try {
        BundleManifest manifest;
        manifest.LoadSessionAdditive(*Engine::Make<JsonAsset>(AssetArgs{}, text, true));
    } catch (const Engine::JsonException&) {
    }
    try {
        JsonParser::Parser().DeserializeJson<PartInfo>(text);
    } catch (const Engine::JsonException&) {
    }
    return 0;
}
