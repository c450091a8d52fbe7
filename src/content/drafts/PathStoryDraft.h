#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/entities/CompoundEntity.h"
#include "content/providers/LoadMethod.h"
#include "engine/async/Task.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"

namespace QudaPlatform {

class FranchiseFactory;
class JsonAsset;
class QudaAssetProvider;

struct PathStoryDraftArgs {
    /// May be null. Its items are changed in place.
    const QudaPlatform::StoryData* StoryData = nullptr;
    std::string SkuId;
    Ref<QudaPlatform::FranchiseFactory> FranchiseFactory;
};

/// Brings the pictures of one path's story into the disk cache, points the story at them, and reads its items' themes.
class PathStoryDraft final : public CompoundEntity {
public:
    PathStoryDraft(Ref<QudaAssetProvider> provider, const PathStoryDraftArgs& args);

    /// Fetches the backgrounds of the themes that the finished draft has read.
    Task<> DownloadFranchiseStyleThemesData(CancellationToken token, Engine::Progress<> progress = {});

private:
    void PopulateBaseEntities() override { _baseEntities.emplace(); }
    void ReadRecipe() override {}
    void PopulateDataEntities() override;

    void AddStyledTheme(const std::shared_ptr<StoryItemData>& item);
    void AddPopupBkgToDownloads(std::optional<StoryItemPopupButton>& button);
    /// Replaces the address by the one under which the picture is cached.
    void SetupTextureAsset(std::string& url, LoadMethod loadMethod);
    void OnFinishDownload();
    void ReadTheme(const JsonAsset& asset, StoryItemData& item);

    Ref<QudaAssetProvider> _provider;
    StoryItems _story;
    std::string _skuId;
    Ref<FranchiseFactory> _franchiseFactory;
    std::vector<std::pair<Ref<JsonAsset>, std::shared_ptr<StoryItemData>>> _styledItems;
    std::vector<std::string> _franchiseDataBackgroundTexturesUrls;
};

} // namespace QudaPlatform
