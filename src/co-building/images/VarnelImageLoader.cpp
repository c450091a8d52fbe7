/*
 * Answers requests for step pictures from memory, then from the disk cache, and otherwise from a
 * queue that is drawn a little each frame. GenerateImageWithCallback answers at once when it can
 * and queues the rest; ProcessQueue takes requests off the queue, and ProcessRequest renders,
 * stores and delivers them. The texture map, the queue and the loading states share the key that
 * GetCacheKey builds, so one step in two sizes counts as two pictures.
 */
#include "co-building/images/VarnelImageLoader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "cache/DataDiskCache.h"
#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "timeline-data/side-data/StoryItemData.h"
#include "timeline/data/BiStep.h"

namespace QudaPlatform::CoBuilding {
namespace {

// Decides the fate of a cache entry that failed to load: after an I/O failure LoadFromDiskCache
// keeps it, after any other std::exception it deletes it.
bool IsIoFailure(const std::exception& error) {
    return dynamic_cast<const IOException*>(&error) || dynamic_cast<const std::filesystem::filesystem_error*>(&error) ||
           dynamic_cast<const std::ios_base::failure*>(&error);
}

/// The cover of a media step's picture or video; empty for any other kind.
std::string CoverOf(const MediaStep& step) {
    if (!step.StoryItem) return {};
    if (const auto* image = step.StoryItem->As<ImageMediaData>()) return image->Cover;
    if (const auto* video = step.StoryItem->As<VideoMediaData>()) return video->Cover;
    return {};
}

} // namespace

// A rate below 0.01 is raised to 0.01, one picture in a hundred frames, so that the sum in
// ProcessQueue keeps growing. An empty prefix becomes the default one, which keeps the keys
// recognisable in the shared disk cache.
VarnelImageLoader::VarnelImageLoader(IVarnelImageService* imageService, bool useStepCamera, bool enableDiskCache,
                                     float imagesPerFrame, std::string cacheKeyPrefix, bool enableProcessing,
                                     bool enableQueue)
    : EnableDiskCache(enableDiskCache),
      ImagesPerFrame(std::max(imagesPerFrame, MINIMUM_IMAGES_PER_FRAME)),
      CacheKeyPrefix(cacheKeyPrefix.empty() ? std::string(DEFAULT_CACHE_KEY_PREFIX) : std::move(cacheKeyPrefix)),
      EnableProcessing(enableProcessing),
      EnableQueue(enableQueue),
      _imageService(imageService),
      _useStepCamera(useStepCamera) {
    if (!imageService) throw ArgumentNullException("Value cannot be null. (Parameter 'imageService')");
}

void VarnelImageLoader::Construct() {
    Object::Construct();
    _queueProcessor.StartUpdating(Bind(this, &VarnelImageLoader::ProcessQueue), FrameStage::Update);
}

// With the default prefix, a step whose id prints as 12 and a size of 256 by 128 give
// VarnelImageLoader_TimelineStep_12_256x128. The prefix is read at each call, so changing it later
// hides pictures stored under the old one.
std::string VarnelImageLoader::GetCacheKey(const TimelineStep& step, Vector2Int size) const {
    return Format("{0}TimelineStep_{1}_{2}x{3}", CacheKeyPrefix, step.Id(), size.x, size.y);
}

void VarnelImageLoader::GenerateImageWithCallback(TimelineStep* timelineStep, Vector2Int targetSize,
                                                  StepImageCallback onComplete, bool priority) {
    if (!timelineStep) return onComplete(nullptr, nullptr);
    // Covers bypass the target size, the queue and this loader's own texture map, so a media step
    // is served even while EnableQueue is off.
    if (timelineStep->As<MediaStep>()) return DeliverMediaPicture(timelineStep, onComplete);
    if (!EnableQueue) return onComplete(timelineStep, nullptr);

    std::string key = GetCacheKey(*timelineStep, targetSize);
    if (const auto cached = _textureCache.find(key); cached != _textureCache.end())
        return onComplete(timelineStep, cached->second);
    if (EnableDiskCache) {
        if (Ref<Texture> stored = LoadFromDiskCache(key)) {
            _textureCache[key] = stored;
            return onComplete(timelineStep, stored);
        }
    }

    // The state is set before the key is moved into the request, after which the string can no
    // longer be relied on.
    _loadingStates[key] = true;
    ImageLoadRequest request{timelineStep, targetSize, std::move(onComplete), std::move(key)};
    // Priority requests overtake one another as well: with A waiting, priority requests B and then
    // C leave the order C, B, A.
    if (priority)
        _loadingQueue.push_front(std::move(request));
    else
        _loadingQueue.push_back(std::move(request));
}

void VarnelImageLoader::DeliverMediaPicture(TimelineStep* step, const StepImageCallback& onComplete) {
    const std::string cover = CoverOf(*step->As<MediaStep>());
    if (cover.empty()) return onComplete(step, nullptr);
    // A cover that is not cached gives the cache's shared placeholder, which nobody may destroy.
    onComplete(step, DataDiskCache::Instance().LoadTexture(cover, true));
}

Ref<Texture> VarnelImageLoader::LoadFromDiskCache(const std::string& cacheKey) {
    try {
        DataDiskCache& cache = DataDiskCache::Instance();
        if (!cache.Exists(cacheKey)) return {};
        Ref<Texture2D> texture = cache.LoadTexture(cacheKey, true);
        if (texture && texture != DataDiskCache::ErrorTexture()) return texture;
        // Thrown to land in the handler below, which deletes the unreadable entry so that the step
        // can be drawn afresh.
        throw FormatException("The cached picture " + cacheKey + " could not be decoded.");
    } catch (const std::exception& error) {
        if (IsIoFailure(error)) {
            Log::Warning(std::string("Disk cache access failed (disk may be full or inaccessible): ") + error.what());
            return {};
        }
        Log::Warning(std::string("Failed to load texture from disk cache: ") + error.what());
        // A failed delete must not escape either: GenerateImageWithCallback would end before
        // queueing the request, and its callback would go unanswered.
        try {
            DataDiskCache::Instance().Delete(cacheKey);
        } catch (const std::exception& removal) {
            Log::Warning("Failed to remove corrupted cache entry " + cacheKey + ": " + removal.what());
        }
        return {};
    }
}

void VarnelImageLoader::ProcessQueue() {
    if (!EnableProcessing) return;
    // At 0.2 the sum reaches 1 on the fifth frame and one picture is due; at 2.5 two are due on
    // the first frame and, with 0.5 carried over, three on the second.
    _frameAccumulator += ImagesPerFrame;
    // Sums of a fraction such as 0.01 fall a hair short of the whole number that they stand for.
    const float owed = std::floor(_frameAccumulator + ACCUMULATOR_TOLERANCE);
    if (owed < 1) return;
    // The amount due is taken off even when the queue is empty, so idle frames do not save up for
    // a burst. The tolerance can make it exceed the sum, as with 0.99995 and 1, hence the limit at
    // zero.
    _frameAccumulator = std::max(0.0f, _frameAccumulator - owed);

    for (int made = 0; !_loadingQueue.empty() && made < owed;) {
        ImageLoadRequest request = std::move(_loadingQueue.front());
        _loadingQueue.pop_front();
        // A picture that an earlier request of the same key left behind costs nothing.
        if (const auto cached = _textureCache.find(request.CacheKey); cached != _textureCache.end()) {
            if (request.OnComplete) request.OnComplete(request.TimelineStep.Get(), cached->second);
            continue;
        }
        ProcessRequest(std::move(request));
        ++made;
    }
}

// A std::exception while rendering ends as a logged error and a null picture, so the callback
// still runs and the loop in ProcessQueue goes on.
void VarnelImageLoader::ProcessRequest(ImageLoadRequest request) {
    TimelineStep* step = request.TimelineStep.Get();
    Ref<RenderTexture> picture;
    try {
        picture = Render(&Require(step), request.TargetSize);
        if (picture) {
            _textureCache[request.CacheKey] = picture;
            if (EnableDiskCache) SaveToDiskCache(request.CacheKey, *picture);
        }
    } catch (const std::exception& error) {
        Log::Error(std::string("Failed to process image load request: ") + error.what());
        picture = {};
    }
    // Cleared before the callback, so that a callback asking IsLoading sees the finished state.
    _loadingStates[request.CacheKey] = false;
    if (request.OnComplete) request.OnComplete(step, picture);
}

// Draws into a fresh target and returns what the service answers, which may be null. The step
// camera applies to building steps; other steps take the hand-over path even when it is on.
Ref<RenderTexture> VarnelImageLoader::Render(TimelineStep* step, Vector2Int size) {
    auto target = Make<RenderTexture>(size.x, size.y, 0);
    target->Name = Format("Snapshot_{0}_{1}x{2}", step->Id(), size.x, size.y);
    auto* biStep = step->As<BiStep>();
    if (_useStepCamera && biStep) {
        const std::shared_ptr<StepCameraData>& enlarged = Require(biStep->CurrentView.Get()).EnlargedCameraData;
        SnapshotSettings settings;
        if (enlarged) settings.Fitting = enlarged->actualFitting ? enlarged->actualFitting : enlarged->visibleFitting;
        settings.ClearBackground = true;
        settings.RenderNonOverlayUI = true;
        settings.OverrideExplosionMask = ExplosionMask::All;
        settings.OverrideTextureSize = size;
        settings.RenderArrows = true;
        return _imageService->GetStepSnapshot(biStep, target, settings);
    }
    Ref<RenderTexture> picture = _imageService->GetHandoverSnapshot(step, target, size);
    // The service may answer with null or another texture; the target is then destroyed here,
    // because the caller never gets to see it.
    if (picture != target) target->Destroy();
    return picture;
}

// Failures end here as warnings: the picture is already in memory and is still delivered.
void VarnelImageLoader::SaveToDiskCache(const std::string& cacheKey, RenderTexture& picture) {
    try {
        auto readBack = Make<Texture2D>(picture.Width(), picture.Height());
        readBack->ReadPixels(picture, {0, 0, picture.Width(), picture.Height()});
        const std::vector<uint8_t> png = readBack->EncodeToPng();
        readBack->Destroy();
        DataDiskCache::Instance().SaveTexture(cacheKey, png);
    } catch (const std::exception& error) {
        const char* kind = IsIoFailure(error) ? "Disk cache save failed (likely insufficient disk space): "
                                              : "Failed to save texture to disk cache: ";
        Log::Warning(kind + std::string(error.what()));
    }
}

// Pictures drawn by this loader are render textures and are destroyed here; those read from the
// disk cache are Texture2D and merely leave the map. A screen must stop showing a drawn picture
// before it is released.
void VarnelImageLoader::Release(const Ref<Texture>& picture) {
    if (auto* renderTexture = dynamic_cast<RenderTexture*>(picture.Get())) {
        renderTexture->Release();
        renderTexture->Destroy();
    }
}

void VarnelImageLoader::ReleaseImage(TimelineStep* timelineStep, Vector2Int targetSize) {
    if (!timelineStep) return;
    const std::string key = GetCacheKey(*timelineStep, targetSize);
    if (const auto cached = _textureCache.find(key); cached != _textureCache.end()) {
        Release(cached->second);
        _textureCache.erase(cached);
    }
    // Without this the queue would draw the released picture again and put it back into memory.
    std::erase_if(_loadingQueue, [&](const ImageLoadRequest& request) { return request.CacheKey == key; });
    _loadingStates[key] = false;
}

// Looks in memory alone; a picture that exists just on disk counts as not cached.
bool VarnelImageLoader::IsImageCached(TimelineStep* timelineStep, Vector2Int targetSize) const {
    return timelineStep && _textureCache.contains(GetCacheKey(*timelineStep, targetSize));
}

bool VarnelImageLoader::HasPendingRequest(TimelineStep* timelineStep, Vector2Int targetSize) const {
    if (!timelineStep) return false;
    const std::string key = GetCacheKey(*timelineStep, targetSize);
    return std::ranges::any_of(_loadingQueue, [&](const ImageLoadRequest& request) { return request.CacheKey == key; });
}

bool VarnelImageLoader::IsLoading(const std::string& cacheKey) const {
    const auto state = _loadingStates.find(cacheKey);
    return state != _loadingStates.end() && state->second;
}

void VarnelImageLoader::CleanupAllImagesFromMemory() {
    for (const auto& [key, picture] : _textureCache) Release(picture);
    _textureCache.clear();
}

void VarnelImageLoader::ClearAllImagesFromDiskCache() {
    if (!EnableDiskCache) return;
    try {
        DataDiskCache& cache = DataDiskCache::Instance();
        std::vector<std::string> keys;
        for (const auto& entry : cache.CacheEntries())
            if (entry->Key.starts_with(CacheKeyPrefix)) keys.push_back(entry->Key);
        for (const std::string& key : keys) cache.Delete(key);
        Log::Info("Disk cache cleared successfully");
    } catch (const std::filesystem::filesystem_error& error) {
        // This handler must stand before the one for std::exception, the base class, which would
        // otherwise catch these errors too and lose the permission case.
        const bool denied = error.code() == std::errc::permission_denied;
        Log::Warning(std::string(denied ? "Failed to clear disk cache due to access permissions: "
                                        : "Failed to clear disk cache due to IO error: ") +
                     error.what());
    } catch (const std::exception& error) {
        if (IsIoFailure(error))
            Log::Warning(std::string("Failed to clear disk cache due to IO error: ") + error.what());
        else
            Log::Error(std::string("Failed to clear disk cache: ") + error.what());
    }
}

// The updates stop first, so that no frame draws new pictures into a cache that is being emptied.
// Disk entries stay for later loaders.
void VarnelImageLoader::Dispose() {
    _queueProcessor.Dispose();
    CleanupAllImagesFromMemory();
    ClearQueue();
}

} // namespace QudaPlatform::CoBuilding
