#pragma once

#include "rendering/cameras/StepCameraData.h"
#include "timeline/TimelineTypes.h"

namespace QudaPlatform {

struct CustomCamera;

/// Works out where the camera of a view stands. A viewport with a side below 1 stands for the base screen size.
/// The padding (left, bottom, right, top) is that of `StepPadding`, and so is shared by all processors.
class IStepCameraProcessor {
public:
    virtual ~IStepCameraProcessor() = default;

    /// `fixedZoom` is the `referenceZ` of a camera that this one should not be nearer than.
    virtual std::shared_ptr<StepCameraData> Compute(BiStep* step, ViewInfo* view, int viewportWidth, int viewportHeight,
                                                    bool ignorePadding = false, std::optional<float> fixedZoom = {},
                                                    const CustomCamera* customCamera = nullptr) = 0;
    /// Frames the bricks from the view's direction.
    virtual std::shared_ptr<StepCameraData> ComputeZoom(ViewInfo* view, const SceneBrickList& bricks, int viewportWidth,
                                                        int viewportHeight) = 0;
    /// These two first replace the current padding, without saving it.
    virtual std::shared_ptr<StepCameraData> Compute(BiStep* step, ViewInfo* view, Vector4 padding, int viewportWidth,
                                                    int viewportHeight, bool ignorePadding = false,
                                                    std::optional<float> fixedZoom = {}) = 0;
    virtual std::shared_ptr<StepCameraData> ComputeZoom(ViewInfo* view, const SceneBrickList& bricks, Vector4 padding,
                                                        int viewportWidth, int viewportHeight) = 0;

    /// Both give nothing when there are no bricks to measure.
    virtual std::optional<Fitting> ConstructCustomFitting(const ISubBuildInfo* subBuild) = 0;
    virtual std::optional<Fitting> ConstructCustomFitting(const BiStep* step) = 0;
    virtual bool HasValidFittings(const ViewInfo* view) const = 0;

    /// Saves the current padding, to which `ResetPadding` and `Cleanup` go back.
    virtual void UpdatePadding(Vector4 padding) = 0;
    virtual Vector4 GetPadding() const = 0;
    virtual void ResetPadding() = 0;

    /// Repairs the main-view cameras that stand on their own target.
    virtual void FixDistances(const std::vector<BiStep*>& steps) = 0;
    /// Ends a batch of computations; the processor can be used again.
    virtual void Cleanup() = 0;
};

} // namespace QudaPlatform
