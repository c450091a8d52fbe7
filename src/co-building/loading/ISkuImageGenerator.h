#pragma once

#include "engine/async/Task.h"
#include "engine/core/Callback.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// Renders a cover for each sub-model of the loaded product that has none in the disk cache, stores it there under
/// "LauncherCard_" and the sub-model's id, and points the sub-model's cover at it.
class ISkuImageGenerator {
public:
    virtual ~ISkuImageGenerator() = default;

    virtual bool IsGeneratingSubModelImages() const = 0;
    /// One pass over every sub-model; `height` is that of the pictures, in pixels.
    virtual Task<> GenerateImagesFromLoadedSubModels(int height, bool forceGeneration, Action<> onComplete,
                                                     Action<> onFailed, Action<> onCanceled) = 0;
    /// Gives up the camera of the pass.
    virtual void CleanUp() = 0;
};

} // namespace QudaPlatform::CoBuilding
