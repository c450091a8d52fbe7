// A product's recipe, read as its draft reads it: the record, and the age that its suitability starts at.

#include "content/product/SkuRecipe.h"
#include "engine/json/Json.h"
#include "engine/math/Math.h"
#include "engine/text/Numbers.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace QudaPlatform;
    std::optional<SkuRecipe> recipe;
    try {
        recipe = Engine::Json::Deserialize<std::optional<SkuRecipe>>(Fuzzing::AsText(data, size));
        if (recipe && recipe->Suitability)
            Engine::Math::RoundToInt(Engine::Numbers::Parse<float>(recipe->Suitability->From));
    } catch (const Engine::FormatException&) {
    } catch (const Engine::OverflowException&) {
    }
    return 0;
}
