// Themes from outside: the catalogue of themes, read as its manager reads it and looked up by id, and a product's
// styled theme, made into a theme as the product's loader makes it, with each of its colours read.

#include "engine/json/Json.h"
#include "fuzz/FuzzSupport.h"
#include "services/theming/FranchiseData.h"
#include "services/theming/FranchiseManager.h"
#include "ui-kit/themes/ThemeData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace QudaPlatform;
    const std::string_view json = Fuzzing::AsText(data, size);
    try {
        const auto records = Engine::Json::Deserialize<std::optional<std::vector<std::shared_ptr<ThemeData>>>>(json);
        if (records) {
            ThemeDataCollection themes;
            for (const auto& record : *records)
                if (record) themes.Themes.push_back(record);
            if (!themes.Themes.empty()) themes.FindByThemeId(themes.Themes.front()->ThemeId);
        }
    } catch (const Engine::JsonException&) {
    }
    try {
        static const Engine::Ref<FranchiseFactory> factory = Engine::Make<FranchiseFactory>();
        if (const Engine::Ref<FranchiseData> theme = factory->FromJson(json)) {
            theme->PrimaryColor();
            theme->SecondaryColor();
            theme->ProgressBarColor();
            theme->LoadingBackgroundColor();
            theme->EopOutlineColor();
            theme->ButtonOutlineColor();
        }
    } catch (const Engine::JsonException&) {
    }
    return 0;
}
