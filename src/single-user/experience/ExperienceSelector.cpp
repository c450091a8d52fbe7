/*
 * Picks the hub or the card stack for a product by looking it up in a compatibility list. The
 * provider says where the list is found, on the web or among the shipped files, and the selector
 * loads it, parses it and searches for the product. A missing list or an exception during the work
 * leads to the card stack.
 */
#include "single-user/experience/ExperienceSelector.h"

#include "content/assets/TextAsset.h"
#include "content/entities/RequestOperatorAsync.h"
#include "content/loading/GlobalDataLoader.h"
#include "content/providers/DocumentProviders.h"
#include "content/providers/QudaAssetProvider.h"
#include "engine/json/Json.h"

namespace QudaPlatform {
namespace {

class HoYMCompatibilityListProvider final : public ContentProvider<JsonLoader, ServiceOptions> {
public:
    using ContentProvider::ContentProvider;

    Ref<Asset> LoadWebAsset(AssetArgs args) override {
        const auto url = Require(_options.Endpoints).TryGetEndpoint("hoym_compatibility");
        // Without a known endpoint no request is made, and the caller still gets an asset rather
        // than null.
        if (!url) return Make<JsonAsset>(AssetArgs(), "", true);
        return JsonLoader::LoadWebAsset(Web(args, *url, ResponseRequest::JSON));
    }

    Ref<Asset> LoadStreamingFileAsset(AssetArgs args) override {
        args.PreferredResponseType = ResponseRequest::JSON;
        return JsonLoader::LoadStreamingFileAsset(Shipped(args, "Text/hoym_compatibility.json"));
    }
};

} // namespace

Task<ExperienceType> ExperienceSelector::GetExperienceTypeBasedOnCompatibilityList(Ref<GlobalDataAccessor> globalData,
                                                                                   std::string skuId,
                                                                                   Ref<IQudaWexaService> wexaService,
                                                                                   CancellationToken token) {
    try {
        const Ref<QudaAssetProvider> assets = globalData->QudaAssetProvider;
        HoYMCompatibilityListProvider provider({{wexaService}, assets->QudaEndpoints()});
        const Ref<JsonAsset> list = assets->GetConfigAsset(provider).As<JsonAsset>();
        if (!list) co_return ExperienceType::CYP;

        co_await RequestOperatorAsync::LoadEntity(list, token);
        // The optional lets a JSON null parse as no list, which gives the cards.
        const auto products = Json::Deserialize<std::optional<std::vector<std::string>>>(list->JsonText);
        // Being listed rules the hub out: with "A" and "B" on the list, "A" gets CYP and "C" gets
        // HoYM. A list that is present but empty gives HoYM to every product.
        co_return products && !Contains(*products, skuId) ? ExperienceType::HoYM : ExperienceType::CYP;
    } catch (const Exception&) {
        co_return ExperienceType::CYP;
    }
}

} // namespace QudaPlatform
