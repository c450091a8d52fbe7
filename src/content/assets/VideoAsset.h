#pragma once

#include "content/assets/BundleAsset.h"

namespace QudaPlatform {

/// A video that comes inside a bundle. Unlike the other bundle kinds it goes through the data cache.
class VideoAsset final : public BundleAsset {
public:
    static constexpr std::string_view VIDEO_ASSET_NAME = "TAVO1080p_exported.mp4";

    /// The video's file.
    Bytes Clip;

    using BundleAsset::BundleAsset;

    void UnloadResources() override { Clip = Bytes(); }
    bool IsCacheHandledByBundleCache() const override { return false; }

private:
    void CreateRequest(const std::string& url) override { Asset::CreateRequest(url); }
    Task<> Transfer() override { return Asset::Transfer(); }
    bool OnFinishedSuccessful() override;
    bool ReadContent() override;
    void ReportCorrupted() const override;
    Bytes GetPostData() override;
};

} // namespace QudaPlatform
