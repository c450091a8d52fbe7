#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "content/quality/QualityManager.h"
#include "engine/core/Object.h"

namespace Engine {
class Texture2D;
}

namespace QudaPlatform {

class Asset;
class StickerSheetAsset;

/// Shrinks the pictures of stickers and decorations for a reduced tier. Make it before content loads.
class AssetRuntimeProcessor final : public Object, public virtual IDisposable {
public:
    void RegisterAsset(Asset* asset);
    /// No texture is shrunk twice, however often this is called.
    void ProcessAssets(SrpGraphicsTier tier);
    void Dispose() override;

    /// A compressed copy of the same name, drawn on the GPU.
    static Ref<Texture2D> ScaleReadonlyTexture2D(Texture2D& texture, int newWidth, int newHeight,
                                                 bool useBilinearFiltering);

private:
    void Construct() override;
    void ProcessStickerSheet(StickerSheetAsset& sheet, int downscaleFraction, std::vector<std::string>& replacedNames);
    void ProcessTexture2DArray(std::vector<Ref<Texture2D>>& sources, int downscaleFraction,
                               std::vector<std::string>& replacedNames);

    std::vector<Handle<Asset>> _allAssets;
    std::unordered_set<Handle<Texture2D>> _shrunkTextures;
};

} // namespace QudaPlatform
