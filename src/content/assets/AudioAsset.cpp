/*
 * Loads a sound from the network or from its copy on disk and turns it into a playable clip.
 * `CreateRequest` picks the source, `Transfer` fetches the file and decodes it on a worker, and
 * `OnFinishedSuccessful` makes the clip from the samples left in `_decoded`.
 */
#include "content/assets/AudioAsset.h"

#include "cache/DataDiskCache.h"
#include "engine/async/Workers.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Limits.h"
#include "engine/media/MediaDecoder.h"
#include "engine/net/WebRequest.h"
#include "engine/text/Uri.h"

namespace QudaPlatform {

AudioAsset::AudioAsset(AssetArgs args, Ref<AudioClip> clip) : Asset(std::move(args)), Clip(std::move(clip)) {}

void AudioAsset::UnloadResources() {
    // Without a clip nothing happens, so a second call is harmless and does not mark the asset
    // again.
    if (!Clip) return;
    std::exchange(Clip, nullptr)->DestroyImmediate();
    MarkUnloaded();
}

void AudioAsset::CreateRequest(const std::string& url) {
    if (!HasCachedData) return Asset::CreateRequest(url);
    // The file's path becomes a URI, so the copy on disk goes through the same request code as a
    // download.
    Asset::CreateRequest(Uri::Parse(DataDiskCache::Instance().GetEntryFilePath(OriginalURL).string()).AbsoluteUri());
}

std::size_t AudioAsset::LargestBody() const { return Limits::LARGEST_SOUND; }

Task<> AudioAsset::Transfer() {
    // A new attempt may replace `WebRequest` during the waits below. The local reference keeps
    // this attempt's request, and the comparison after decoding stops an outdated one from storing
    // its samples.
    const Ref<Engine::WebRequest> request = WebRequest;
    _decoded = nullptr;
    co_await request->Send();
    if (!request->Response().IsSuccess()) co_return;

    try {
        SoundSamples sound = co_await RunOnWorker([file = request->Response().Body] { return DecodeSound(file); });
        if (request == WebRequest) _decoded = std::make_shared<SoundSamples>(std::move(sound));
    } catch (const MediaException&) {
        // Reported as wrong content when the clip is asked for.
    }
}

bool AudioAsset::OnFinishedSuccessful() {
    const std::shared_ptr<SoundSamples> sound = std::exchange(_decoded, nullptr);
    if (!sound) return ReportWrongAsset("Can't load required data from AudioAsset with ID " + Args.ID);

    Clip = Make<AudioClip>(Args.FullUrl, std::move(*sound));
    // Stores the file as received, not the samples, under the same key that `CreateRequest` looks
    // up. A sound that came from disk is not written again.
    if (Args.SaveToDisk && !HasCachedData) DataDiskCache::Instance().SaveAudioClip(OriginalURL, Response().Body);
    return true;
}

Bytes AudioAsset::GetPostData() { throw NotSupportedException("Audio cannot be uploaded."); }

} // namespace QudaPlatform
