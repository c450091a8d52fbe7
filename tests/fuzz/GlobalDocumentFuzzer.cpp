// The documents that are the same for every product, each read as the global data loader or its user reads it: the
// performance configuration, the special materials, the compatibility list, the conflicting elements and the sticker
// rotations. Each gets the same bytes.

#include "content/assets/TextAsset.h"
#include "content/loading/GlobalDataLoader.h"
#include "content/materials/MaterialLibraryAsset.h"
#include "engine/json/Json.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace QudaPlatform;
    const std::string text(Fuzzing::AsText(data, size));
    const auto json = Engine::Make<JsonAsset>(AssetArgs{}, text, true);
    const auto xml = Engine::Make<XmlAsset>(AssetArgs{}, text);
    // Each throws the library's own errors for a document that it cannot read, which its loader then reports.
    const auto read = [](const auto& reader) {
        try {
            reader();
        } catch (const Engine::Exception&) {
        }
    };
    read([&] { GlobalDataLoader::GetSkuPerformanceConfig(json); });
    read([&] { GlobalDataLoader::GetConflictingElements(json); });
    read([&] { GlobalDataLoader::GetStickerRotations(xml); });
    read([&] { Engine::Json::Deserialize<std::optional<std::vector<std::string>>>(text); });
    static const Engine::Ref<MaterialLibraryAsset> library =
        Engine::Make<MaterialLibraryAsset>(std::vector<MaterialData>{}, std::vector<SpecialMaterial>{}, std::nullopt);
    try {
        library->ProcessLibraryJson(text);
        library->GetBrickData(1);
    } catch (const Engine::Exception&) {
    }
    return 0;
}
