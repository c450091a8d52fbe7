/*
 * Opens a downloaded or cached file as a bundle and takes the video's bytes from a fixed entry in
 * it. The bundle is built here, before the base class goes on to finish the asset, because the
 * request and transfer are those of a plain Asset.
 */
#include "content/assets/VideoAsset.h"

#include "cache/DataDiskCache.h"
#include "engine/bundles/Bundle.h"
#include "engine/net/Http.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "framework/logging/DivavEVELogCategories.h"

namespace QudaPlatform {

bool VideoAsset::OnFinishedSuccessful() {
    if (!Bundle) {
        const std::filesystem::path file = HasCachedData ? DataDiskCache::Instance().GetEntryFilePath(OriginalURL)
                                                         : Folders::Persistent() / "tempvideoasset";
        // The name is fixed, so each download overwrites the previous one's file.
        if (!HasCachedData) Files::WriteBytes(file, Response().Body);
        try {
            Bundle = Engine::Bundle::FromBytes(Files::ReadBytes(file));
        } catch (const BundleException&) {
            // A file that is no bundle is reported and fails the asset instead of throwing
            // further.
            ReportCorrupted();
            return false;
        }
    }
    return BundleAsset::OnFinishedSuccessful();
}

bool VideoAsset::ReadContent() {
    Clip = ToBytes(Require(Bundle->LoadText(VIDEO_ASSET_NAME)));
    return true;
}

void VideoAsset::ReportCorrupted() const { RejectAsCorrupted(DivavEVELogCategories::BundleAsset); }

Bytes VideoAsset::GetPostData() { throw NotSupportedException("Videos cannot be uploaded."); }

} // namespace QudaPlatform
