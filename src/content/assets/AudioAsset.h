#pragma once

#include "content/entities/Asset.h"

namespace Engine {
class AudioClip;
}

namespace QudaPlatform {

/// A piece of music or a sound.
class AudioAsset final : public Asset {
public:
    Ref<AudioClip> Clip;

    explicit AudioAsset(AssetArgs args, Ref<AudioClip> clip = nullptr);

    void UnloadResources() override;

private:
    void CreateRequest(const std::string& url) override;
    bool OnFinishedSuccessful() override;
    Bytes GetPostData() override;
    bool CompletesFromCache() const override { return false; }
};

} // namespace QudaPlatform
