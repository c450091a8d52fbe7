#pragma once

#include <string>

#include "timeline/TimelineTypes.h"

namespace QudaPlatform {

struct CustomCamera;
struct EnrichmentDataModel;

/// Gives every view of a timeline its cameras.
namespace CameraDataPass {

/// The hand-placed cameras of one step by the id of their view; they point into the enrichment.
using CustomCameras = OrderedMap<std::string, const CustomCamera*>;

OrderedMap<const ZemoraStep*, CustomCameras> GetCustomCamerasCollections(const EnrichmentDataModel* enrichmentDataModel,
                                                                         const ZemoraSteps& steps);
/// Replaces every record. A viewport of 0 by 0 stands for the base screen size.
void ComputeCameraData(const TimelineData& timelineData, IStepCameraProcessor& stepCameraProcessor, int viewportWidth,
                       int viewportHeight);

} // namespace CameraDataPass

} // namespace QudaPlatform
