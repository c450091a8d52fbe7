#pragma once

#include "content/loading/SkuAssetAccessor.h"

namespace QudaPlatform::ExperienceUtility {

/// Puts the product's static covers and its additional textures in the disk cache. Fails with the first that fails.
Task<> DownloadCardCoverAssets(Ref<SkuAssetAccessor> skuAssetAccessor, Progress<> progress, CancellationToken token);

} // namespace QudaPlatform::ExperienceUtility
