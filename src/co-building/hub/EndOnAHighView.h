#pragma once

#include "co-building/hub/IProgressVisualizerControl.h"

namespace QudaPlatform::CoBuilding {

/// The finished model as the hub shows it: a step made from one view of the model's finishing step.
namespace EndOnAHighView {

/// A one-step timeline, new at every call, holding a step over the chosen view; empty when the model has no step.
Ref<IInstructionsTimeline> CreateInstructionTimeline(TimelineData* data, IStepCameraProcessor* cameraProcessor,
                                                     EoahViewType viewType);
/// Its step; null when there is none or it is no brick step.
Ref<BiStep> CreateStep(const TimelineContext& context, EoahViewType viewType);

} // namespace EndOnAHighView

} // namespace QudaPlatform::CoBuilding
