#pragma once

#include "content/entities/Asset.h"

namespace Engine {
class AudioClip;
struct SoundSamples;
} // namespace Engine

namespace QudaPlatform {

/// A piece of music or a sound.
class AudioAsset final : public Asset {
public:
    Ref<AudioClip> Clip;

    explicit AudioAsset(AssetArgs args, Ref<AudioClip> clip = nullptr);

    void UnloadResources() override;

private:
    void CreateRequest(const std::string& url) override;
    Task<> Transfer() override;
    bool OnFinishedSuccessful() override;
    Bytes GetPostData() override;
    bool CompletesFromCache() const override { return false; }
    /// It stores its own copy, whatever the access method.
    bool IsFitForCache() const override { return false; }
    std::size_t LargestBody() const override;

    std::shared_ptr<SoundSamples> _decoded;
};

} // namespace QudaPlatform
