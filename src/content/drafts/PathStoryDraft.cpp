/*
 * Collects the themes, covers and popup backgrounds of a story as data entities and rewrites the
 * picture addresses in the story while doing so. When the download finishes, OnFinishDownload
 * reads each complete theme into its item and then unloads the assets. Reading also gathers the
 * background addresses of the themes, which DownloadFranchiseStyleThemesData fetches as a
 * separate, later step.
 */
#include "content/drafts/PathStoryDraft.h"

#include "content/entities/RequestOperatorAsync.h"
#include "content/loading/LoadHelpers.h"
#include "content/providers/QudaAssetProvider.h"
#include "framework/logging/QudaPlatformLogCategories.h"
#include "framework/logging/TavoLogger.h"
#include "services/theming/FranchiseManager.h"

namespace QudaPlatform {

PathStoryDraft::PathStoryDraft(Ref<QudaAssetProvider> provider, const PathStoryDraftArgs& args)
    : CompoundEntity(provider, false),
      _provider(provider),
      _story(args.StoryData ? args.StoryData->Story : StoryItems()),
      _skuId(args.SkuId),
      _franchiseFactory(args.FranchiseFactory) {}

void PathStoryDraft::PopulateDataEntities() {
    _dataEntities.emplace();
    for (const std::shared_ptr<StoryItemData>& item : _story) {
        if (!item) continue;
        if (!item->StylingUrl.empty()) AddStyledTheme(item);
        if (auto* image = item->As<ImageMediaData>()) SetupTextureAsset(image->Cover, _provider->ResourcesMethod);
        if (auto* video = item->As<VideoMediaData>()) SetupTextureAsset(video->Cover, _provider->ResourcesMethod);

        for (const auto& augmentation : item->Augmentations) {
            auto* popup = dynamic_cast<StoryItemAugmentationPopup*>(augmentation.get());
            if (!popup) continue;
            AddPopupBkgToDownloads(popup->LeftTriggerButton);
            AddPopupBkgToDownloads(popup->CenterTriggerButton);
            AddPopupBkgToDownloads(popup->RightTriggerButton);
            AddPopupBkgToDownloads(popup->BrickSeperatorButton);
        }
    }
    // Items may share a theme or a picture, so repeats are dropped before the list is loaded.
    _dataEntities = Distinct(*_dataEntities);
    FinishedCallback += Bind(this, &PathStoryDraft::OnFinishDownload);
}

// The pair remembers which item the theme belongs to. Two items with one styling address give two
// pairs, so each item gets its theme even though the asset is listed once.
void PathStoryDraft::AddStyledTheme(const std::shared_ptr<StoryItemData>& item) {
    const Ref<JsonAsset> theme = AsOptional(_provider->StyledThemeAsset(item->StylingUrl));
    if (!theme) return;
    _styledItems.emplace_back(theme, item);
    _dataEntities->push_back(theme);
}

// Both the button and its background may be absent, and then nothing is added. These pictures are
// requested with the WEB method, whatever method the provider uses for covers.
void PathStoryDraft::AddPopupBkgToDownloads(std::optional<StoryItemPopupButton>& button) {
    if (button && button->BackgroundImageReference)
        SetupTextureAsset(button->BackgroundImageReference->Url, LoadMethod::WEB);
}

// The asset must be requested before the address is overwritten, since the request needs the
// original one. When the provider returns no asset, the address stays as it was.
void PathStoryDraft::SetupTextureAsset(std::string& url, LoadMethod loadMethod) {
    const Ref<TextureAsset> picture = AsOptional(_provider->StoryAsset(url, _skuId, loadMethod));
    if (!picture) return;
    url = picture->Args.FullUrl;
    _dataEntities->push_back(picture);
}

// Unloading comes last because ReadTheme still needs the JSON text of the themes. A theme that did
// not complete is skipped, and its item keeps the data it had.
void PathStoryDraft::OnFinishDownload() {
    for (const auto& [theme, item] : _styledItems)
        if (theme->IsComplete()) ReadTheme(*theme, *item);
    for (const Ref<Entity>& asset : GetDataEntities()) asset->UnloadResources();
}

// A theme that cannot be read is logged and passed over, so the other items still get theirs. A
// background without an address is recorded as an empty string, which the later download skips.
void PathStoryDraft::ReadTheme(const JsonAsset& asset, StoryItemData& item) {
    try {
        const Ref<FranchiseData> theme = _franchiseFactory->FromJson(asset.JsonText);
        if (!theme) return;
        item.FranchiseData = std::make_shared<FranchiseDataModel>(theme->Model);
        if (const auto& background = theme->Model.BackgroundTexture)
            _franchiseDataBackgroundTexturesUrls.push_back(background->ImageUrl.value_or(""));
    } catch (const FormatException& error) {
        TavoLogger::LogWarning(QudaPlatformLogCategories::Loaders, "Failed to read the theme at {0}: {1}",
                               item.StylingUrl, error);
    }
}

// The addresses are filled in by OnFinishDownload, so a call before the draft has finished loads
// an empty batch.
Task<> PathStoryDraft::DownloadFranchiseStyleThemesData(CancellationToken token, Engine::Progress<> progress) {
    EntityList batch;
    for (const std::string& url : _franchiseDataBackgroundTexturesUrls)
        if (!url.empty()) batch.push_back(AsPrefetched(_provider->FranchiseTextureAsset(url)));
    return RequestOperatorAsync::LoadEntities(batch, progress, token);
}

} // namespace QudaPlatform
