#pragma once

#include <vector>

#include "engine/math/Vector.h"

namespace QudaPlatform::ArrowUtils {

using namespace Engine;

// Both take a cubic Hermite curve, whose tangents are vectors and not points.

float ComputeSplineLength(Vector3 start, Vector3 startTangent, Vector3 end, Vector3 endTangent);
/// Evenly spaced in the curve's parameter, both ends included.
std::vector<Vector3> SampleSpline(Vector3 start, Vector3 startTangent, Vector3 end, Vector3 endTangent, int count);

} // namespace QudaPlatform::ArrowUtils
