/*
 * Hands requests to a listener under a fresh key and later matches the answering text to the
 * waiting asset. `WrapSendRESTRequest` records the key in the shared map `assetsInProgress`, and
 * `CompleteRESTRequest` takes it out again. The asset is then reported with
 * `RequestOperator::OnEntityComplete`, which frees its place in the tier.
 */
#include "content/entities/RESTHelper.h"

#include <algorithm>
#include <map>

#include "content/assets/TextAsset.h"
#include "content/entities/RequestOperator.h"
#include "engine/text/Guid.h"
#include "framework/helpers/CollectionHelpers.h"
#include "framework/logging/DivavEVELogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {

namespace {

Ref<IRESTRequestListener> requestListener;
std::map<std::string, Handle<TextAsset>> assetsInProgress;

/// Cuts the text up to the next separator off its front.
std::string TakePiece(std::string_view& text) {
    // "k|s|r" gives "k" and leaves "s|r". Without a separator the whole text is the piece, and
    // `min` keeps the cut within it.
    const std::string piece(text.substr(0, text.find('|')));
    text.remove_prefix(std::min(piece.size() + 1, text.size()));
    return piece;
}

} // namespace

void RESTHelper::SetRequestListener(Ref<IRESTRequestListener> listener) {
    if (!requestListener) requestListener = std::move(listener);
}

void RESTHelper::WrapSendRESTRequest(const std::string& url, const std::string& postData, TextAsset* asset) {
    // The answer to a run that was stopped must not end this one.
    std::erase_if(assetsInProgress, [asset](const auto& entry) { return !entry.second || entry.second == asset; });
    const std::string key = Guid::NewGuid().ToString();
    // Recorded before sending, so that a listener that answers at once finds the key.
    assetsInProgress[key] = asset;
    if (requestListener) requestListener->SendRESTRequest(key, url, EnumName(asset->Args.OperationType), postData);
}

void RESTHelper::CompleteRESTRequest(std::string_view receivedData) {
    // Extracting uses the key up: a second answer with it gets only the warning.
    const auto entry = assetsInProgress.extract(TakePiece(receivedData));
    if (!entry)
        return TavoLogger::LogWarning(DivavEVELogCategories::RESTHelper,
                                      "Asset not found in REST Helper. This should never happen");

    TextAsset* asset = entry.mapped();
    if (!asset || !asset->IsInProgress()) return;
    asset->Status = Utils::TryParseEnum<EntityStatus>(TakePiece(receivedData));
    // Only two pieces were cut off, so the result may itself contain separators.
    if (asset->IsComplete()) asset->Text() = receivedData;
    asset->Report(asset->Status, Bind(&RequestOperator::Instance(), &RequestOperator::OnEntityComplete));
}

} // namespace QudaPlatform
