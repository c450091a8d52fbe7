#pragma once

#include "engine/async/Task.h"
#include "framework/agents/IControl.h"

namespace QudaPlatform {

class FranchiseData;
class SkuAssetAccessor;
class SkuProgressController;

struct CreateModelPreviewerOptions {
    Ref<QudaPlatform::SkuAssetAccessor> SkuAssetAccessor;
    Callback<FranchiseData*()> GetFranchiseData;
    /// Without one, nothing counts as built.
    Handle<QudaPlatform::SkuProgressController> SkuProgressController;
    /// The empty scene is framed, and the bricks are about to arrive.
    Action<> OnReadyEvent;
};

/// Shows a product's finished model before building starts: solid as far as it is built, and ghosted beyond.
class IModelPreviewerControl : public virtual IControl {
public:
    /// Call it once. It ends when the model stands and the camera has arrived, or with the error of the load.
    virtual Task<> LoadAndShow(CancellationToken token) = 0;
};

} // namespace QudaPlatform
