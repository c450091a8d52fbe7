/*
 * Replaces the textures of sticker sheets and compound decorations with smaller copies that suit a
 * graphics tier. Construct subscribes to the registry, and from then on each announced asset is
 * noted; ProcessAssets walks that list, swaps the textures and finally drops the cached materials
 * that go by their names. The set of shrunk textures is shared between passes, so a copy is not
 * shrunk again. Construct has to run before the assets are registered, as earlier ones are not
 * picked up.
 */
#include "content/quality/AssetRuntimeProcessor.h"

#include "content/assets/AssetCache.h"
#include "content/assets/DecorationAsset.h"
#include "content/assets/StickerSheetAsset.h"
#include "engine/core/ScopeExit.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RenderTexture.h"

namespace QudaPlatform {

void AssetRuntimeProcessor::Construct() {
    AssetProcessorRegistry::OnRegister += Bind(this, &AssetRuntimeProcessor::RegisterAsset);
}

void AssetRuntimeProcessor::RegisterAsset(Asset* asset) { _allAssets.emplace_back(asset); }

void AssetRuntimeProcessor::Dispose() {
    // Unsubscribing comes first, so that no asset can be added once the lists are empty and the
    // registry keeps no binding to this object.
    AssetProcessorRegistry::OnRegister.RemoveAllOf(this);
    _allAssets.clear();
    _shrunkTextures.clear();
}

void AssetRuntimeProcessor::ProcessAssets(SrpGraphicsTier tier) {
    std::vector<std::string> replacedNames;
    for (const Handle<Asset>& asset : _allAssets) {
        // An empty handle is treated like a type that needs no shrinking in this tier, and both
        // are skipped.
        const std::optional<int> divisor =
            asset ? QualityManager::DownscaleFraction(asset->GetType(), tier) : std::nullopt;
        if (!divisor) continue;

        if (auto* sheet = asset.As<StickerSheetAsset>())
            ProcessStickerSheet(*sheet, *divisor, replacedNames);
        else if (auto* compound = asset.As<CompoundDecorationAsset>())
            ProcessTexture2DArray(compound->Decorations, *divisor, replacedNames);
    }
    // The copies keep the old names, so a cached material would still be found by name and bring
    // back the large texture.
    if (!replacedNames.empty()) AssetCache::RemoveMaterialsByTextureNames(replacedNames);
}

void AssetRuntimeProcessor::ProcessStickerSheet(StickerSheetAsset& sheet, int downscaleFraction,
                                                std::vector<std::string>& replacedNames) {
    // Noted before the sheet is changed: afterwards it holds the copies, and the old textures that
    // the decorations use would no longer be found in it. The name is the link from old to new.
    OrderedMap<DecorationAsset*, std::string> borrowers;
    for (const Handle<Asset>& asset : _allAssets) {
        auto* decoration = asset.As<DecorationAsset>();
        if (decoration && decoration->Decoration && Contains(sheet.StickerDecorations, decoration->Decoration.Get()))
            borrowers[decoration] = decoration->Decoration->Name;
    }

    ProcessTexture2DArray(sheet.StickerDecorations, downscaleFraction, replacedNames);
    for (const auto& [decoration, name] : borrowers) decoration->Borrow(sheet.GetStickerDeco(name));
}

void AssetRuntimeProcessor::ProcessTexture2DArray(std::vector<Ref<Texture2D>>& sources, int downscaleFraction,
                                                  std::vector<std::string>& replacedNames) {
    for (Ref<Texture2D>& texture : sources) {
        // Skips what an earlier pass produced. With a divisor of 2, a 1024 texture becomes 512 and
        // stays so in the next pass instead of falling to 256.
        if (!texture.IsAlive() || _shrunkTextures.contains(texture)) continue;

        replacedNames.push_back(texture->Name);
        // Whole-number division can reach 0: 2 by 64 with a divisor of 4 gives 0 by 16, which is
        // raised to 1 by 16 below.
        const Vector2Int size = texture->Size() / downscaleFraction;
        // The original goes with its last user: bricks that are already in the scene still wear it.
        texture = ScaleReadonlyTexture2D(*texture, std::max(size.x, 1), std::max(size.y, 1), true);
        _shrunkTextures.insert(texture);
    }
}

Ref<Texture2D> AssetRuntimeProcessor::ScaleReadonlyTexture2D(Texture2D& texture, int newWidth, int newHeight,
                                                             bool useBilinearFiltering) {
    // The target keeps the texture's own colour space, or the copy would come out darker.
    const Ref<RenderTexture> target =
        RenderTexture::GetTemporary({.Size = {newWidth, newHeight},
                                     .IsLinear = texture.IsLinear(),
                                     .Filter = useBilinearFiltering ? FilterMode::Bilinear : FilterMode::Point});
    // Gives the target back on every way out, also when a later step throws.
    const ScopeExit release([&] { RenderTexture::ReleaseTemporary(target); });
    Graphics::Blit(&texture, *target);

    // The pixels are read into an uncompressed format, and compression waits until they are in
    // place.
    const auto copy = Make<Texture2D>(newWidth, newHeight, TextureFormat::RGBA32, false, texture.IsLinear());
    copy->ReadPixels(*target, {0, 0, newWidth, newHeight});
    // The sheet finds the copy for its borrowers by this name, so it must stay the same.
    copy->Name = texture.Name;
    copy->WrapU = texture.WrapU;
    copy->WrapV = texture.WrapV;
    copy->Compress();
    return copy;
}

} // namespace QudaPlatform
