#pragma once

#include "timeline/TimelineTypes.h"

namespace QudaPlatform {

/// The built timeline of some loaded sub-builds, which the step screens share. It owns what it holds.
class TimelineContext final : public Object {
public:
    Ref<QudaPlatform::TimelineData> TimelineData;
    Ref<IExplosionsManager> ExplosionsManager;
    Ref<IFunctionArrowsManager> FunctionArrowsManager;
    Ref<IStepCameraProcessor> StepCameraProcessor;

    /// Gives every view new camera records.
    void RecalculateCameraData(int viewportWidth, int viewportHeight);
    /// Releases everything, the scene bricks included.
    void Cleanup();
    /// Releases the managers and leaves the scene bricks, which the next context takes over.
    void CleanupForRefresh();
};

} // namespace QudaPlatform
