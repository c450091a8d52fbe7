#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "rendering/cameras/StepCameraData.h"
#include <array>
#include <vector>

namespace Engine {
class Camera;
}

namespace QudaPlatform {

/// Frames boxes as tightly as a perspective camera can without turning. Margins are fractions of the view: left,
/// right, top and bottom.
namespace CustomZoomProcessor {

/// Throws for no boxes. Opposite margins must add up to less than 1.
StepCameraData CalculateZoomCameraPosition(const Camera& camera, const std::vector<Bounds>& boxes, Vector4 margins);
/// The margins that the boxes leave when the camera stands at that position.
Vector4 GetCurrentPadding(Vector3 position, Camera& camera, const std::vector<Bounds>& boxes);

/// Every corner of every box, box by box: seen from the side, any corner of a box may be the one that sticks out.
std::vector<Vector3> GetBoundingBoxPoints(const std::vector<Bounds>& boxes);
/// For each direction the index of the first outermost point, or -1 without points.
std::array<int, 4> GetExtremePoints(const std::vector<Vector3>& points, const std::array<Vector3, 4>& directions);
bool IsOutermostPointInDirection(int pointIndex, Vector3 direction, const std::vector<Vector3>& points);
Ray GetPlanesIntersection(const Plane& first, const Plane& second);
std::pair<Vector3, Vector3> FindClosestPointsOnTwoLines(const Ray& line1, const Ray& line2);
/// Two opposite corners of the box around all. Throws for no boxes.
Fitting GetFitting(const Camera& camera, const std::vector<Bounds>& boundsList);

} // namespace CustomZoomProcessor

} // namespace QudaPlatform
