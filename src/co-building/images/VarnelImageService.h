#pragma once

#include "snapshots/ImageService.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// The snapshot service of the co-building screens: the platform's pictures, and those of a finished sub-build and
/// of a sub-build that is handed to another builder.
class IVarnelImageService : public virtual IImageService {
public:
    /// From its parent step, or from its own last step when it is a root.
    virtual Ref<RenderTexture> GetTroubleshooterButtonSnapshot(ISubBuildInfo* subBuildInfo, RenderTexture* texture,
                                                               OptionalSize targetTextureSize = {}) = 0;
    /// The step's own view, or the start picture of its sub-build for the last step of one. Null for a step that
    /// is no building step.
    virtual Ref<RenderTexture> GetHandoverSnapshot(TimelineStep* timelineStep, RenderTexture* texture,
                                                   OptionalSize targetTextureSize = {}) = 0;
};

class VarnelImageService final : public ImageService, public virtual IVarnelImageService {
public:
    /// The explosions manager also refreshes its arrows after each of the two pictures of this service.
    VarnelImageService(TRPCamera* referenceCamera, IExplosionsManager* explosionsService);

    Ref<RenderTexture> GetTroubleshooterButtonSnapshot(ISubBuildInfo* subBuildInfo, RenderTexture* texture,
                                                       OptionalSize targetTextureSize = {}) override;
    Ref<RenderTexture> GetHandoverSnapshot(TimelineStep* timelineStep, RenderTexture* texture,
                                           OptionalSize targetTextureSize = {}) override;

    /// The view that the hand-over picture of a step shows; null when there is none.
    static ViewInfo* SelectHandoverView(TimelineStep* timelineStep);

private:
    static SnapshotSettings BaseSettings(OptionalSize targetTextureSize);
    void RefreshArrows();

    Handle<IExplosionsManager> _explosionsManager;
};

} // namespace QudaPlatform::CoBuilding
