#pragma once

#include <deque>

#include "co-building/images/VarnelImageService.h"
#include "engine/core/Collections.h"
#include "framework/async/FrameLoopUpdate.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// Gets the picture of a step: the step, and the picture or null when none could be made.
using StepImageCallback = Action<TimelineStep*, const Ref<Texture>&>;

/// One picture that waits for its turn.
struct ImageLoadRequest {
    Handle<QudaPlatform::TimelineStep> TimelineStep;
    Vector2Int TargetSize;
    StepImageCallback OnComplete;
    std::string CacheKey;
};

/// Pictures of timeline steps for the screens that show many of them.
class IVarnelImageLoader {
public:
    virtual ~IVarnelImageLoader() = default;

    /// Calls `onComplete` exactly once, at once or from the queue; a priority request is drawn before the others.
    virtual void GenerateImageWithCallback(TimelineStep* timelineStep, Vector2Int targetSize,
                                           StepImageCallback onComplete, bool priority = true) = 0;
};

/// Draws step pictures off screen a few at a time, a fraction of a picture each frame, and keeps them in memory and,
/// as PNG, in the disk cache, where a later loader with the same prefix finds them.
class VarnelImageLoader final : public Object, public virtual IVarnelImageLoader, public virtual IDisposable {
public:
    static constexpr float DEFAULT_IMAGES_PER_FRAME = 0.2f;
    static constexpr float MINIMUM_IMAGES_PER_FRAME = 0.01f;
    static constexpr float ACCUMULATOR_TOLERANCE = 1e-4f;
    static constexpr std::string_view DEFAULT_CACHE_KEY_PREFIX = "VarnelImageLoader_";

    /// `useStepCamera` draws a building step through its own enlarged view, in place of its hand-over picture.
    VarnelImageLoader(IVarnelImageService* imageService, bool useStepCamera, bool enableDiskCache = true,
                      float imagesPerFrame = DEFAULT_IMAGES_PER_FRAME,
                      std::string cacheKeyPrefix = std::string(DEFAULT_CACHE_KEY_PREFIX), bool enableProcessing = true,
                      bool enableQueue = true);

    bool EnableDiskCache = true;
    /// Pictures drawn per frame; 1/k draws one every k-th frame.
    float ImagesPerFrame = DEFAULT_IMAGES_PER_FRAME;
    std::string CacheKeyPrefix;
    /// Off, the queue waits.
    bool EnableProcessing = true;
    /// Off, every request of a building step is answered at once without a picture.
    bool EnableQueue = true;

    IVarnelImageService* ImageService() const { return _imageService; }
    int QueueSize() const { return static_cast<int>(_loadingQueue.size()); }

    void GenerateImageWithCallback(TimelineStep* timelineStep, Vector2Int targetSize, StepImageCallback onComplete,
                                   bool priority = true) override;
    /// Forgets the picture and every waiting request for it; their callbacks are never called.
    void ReleaseImage(TimelineStep* timelineStep, Vector2Int targetSize);
    bool IsImageCached(TimelineStep* timelineStep, Vector2Int targetSize) const;
    bool HasPendingRequest(TimelineStep* timelineStep, Vector2Int targetSize) const;
    bool IsLoading(const std::string& cacheKey) const;
    /// Without calling the callbacks.
    void ClearQueue() { _loadingQueue.clear(); }
    void CleanupAllImagesFromMemory();
    /// The disk cache's entries of this loader's prefix; those of others stay.
    void ClearAllImagesFromDiskCache();
    void Dispose() override;

    std::string GetCacheKey(const TimelineStep& step, Vector2Int size) const;

private:
    void Construct() override;
    void ProcessQueue();
    void ProcessRequest(ImageLoadRequest request);
    Ref<RenderTexture> Render(TimelineStep* step, Vector2Int size);
    Ref<Texture> LoadFromDiskCache(const std::string& cacheKey);
    void SaveToDiskCache(const std::string& cacheKey, RenderTexture& picture);
    static void DeliverMediaPicture(TimelineStep* step, const StepImageCallback& onComplete);
    static void Release(const Ref<Texture>& picture);

    Handle<IVarnelImageService> _imageService;
    bool _useStepCamera;
    OrderedMap<std::string, Ref<Texture>> _textureCache;
    std::deque<ImageLoadRequest> _loadingQueue;
    OrderedMap<std::string, bool> _loadingStates;
    float _frameAccumulator = 0;
    FrameLoopUpdate _queueProcessor;
};

} // namespace QudaPlatform::CoBuilding
