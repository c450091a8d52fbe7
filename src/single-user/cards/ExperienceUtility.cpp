/*
 * Gathers the downloads of a product's card pictures into one task that waits for them all, with
 * the same progress and token handed to each.
 */
#include "single-user/cards/ExperienceUtility.h"

namespace QudaPlatform {

Task<> ExperienceUtility::DownloadCardCoverAssets(Ref<SkuAssetAccessor> skuAssetAccessor, Progress<> progress,
                                                  CancellationToken token) {
    const auto withStatic = [&](ImageMode SubModelInfo::* mode) {
        return Filter(skuAssetAccessor->SkuInfo->SubModels,
                      [&](const SubModelInfo* subModel) { return subModel->*mode == ImageMode::Static; });
    };

    // Model covers share one task, path covers take one per sub-model: three static model covers
    // and two static path sets make four tasks with the additional textures.
    std::vector<Task<>> downloads;
    if (const auto subModels = withStatic(&SubModelInfo::ModelImageMode); !subModels.empty())
        downloads.push_back(skuAssetAccessor->SaveSubModelCovers(subModels, token, progress));
    for (const SubModelInfo* subModel : withStatic(&SubModelInfo::CYPImageMode))
        downloads.push_back(skuAssetAccessor->SavePathCovers(subModel, token, progress));
    downloads.push_back(skuAssetAccessor->SaveAdditionalTextures(token, progress));
    return WhenAll(downloads);
}

} // namespace QudaPlatform
