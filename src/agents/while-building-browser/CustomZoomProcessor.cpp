/*
 * Works out where a camera must stand, keeping its rotation and field of view, so that a group of
 * boxes touches the edges of the narrowed view. The corners of the boxes are tested against the
 * four side directions, and a side plane is laid through the outermost corner of each. Left and
 * right planes meet in one line, top and bottom in another, and the nearest points of these lines
 * are the two candidates for the position. GetCurrentPadding answers the reverse question by
 * projecting the corners from a given position.
 */
#include "agents/while-building-browser/CustomZoomProcessor.h"

#include "content/quality/QualityManager.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/Transform.h"
#include "framework/helpers/BoundsHelpers.h"

namespace QudaPlatform {
namespace CustomZoomProcessor {
namespace {

/// Of the sides of the camera's view, narrowed by the margins; they point outwards.
std::array<Vector3, 4> SideNormals(const Camera& camera, Vector4 margins) {
    const Transform& pose = *camera.GetTransform();
    const float vertical = camera.FieldOfView / 2;
    // The aspect scales the tangent and not the angle: a vertical half of 30 degrees at an aspect
    // of 2 gives about 49 degrees, not 60.
    const float horizontal = std::atan(camera.Aspect() * std::tan(vertical * Math::DEG_TO_RAD)) * Math::RAD_TO_DEG;
    const auto normal = [&](Vector3 axis, float halfAngle, float margin) {
        // A margin takes its share of the angle: a half angle of 30 degrees with a margin of 0.1
        // becomes 24, so the normal is turned 114 degrees away from forward.
        return Quaternion::AngleAxis(90 + halfAngle * (1 - 2 * margin), axis) * pose.Forward();
    };
    return {normal(-pose.Up(), horizontal, margins.x), normal(pose.Up(), horizontal, margins.y),
            normal(-pose.Right(), vertical, margins.z), normal(pose.Right(), vertical, margins.w)};
}

} // namespace

StepCameraData CalculateZoomCameraPosition(const Camera& camera, const std::vector<Bounds>& boxes, Vector4 margins) {
    // Comes first because it rejects an empty list; without points the extremes below would be -1
    // and no valid index.
    const Vector3 center = GetFitting(camera, boxes).Center();
    const std::vector<Vector3> points = GetBoundingBoxPoints(boxes);
    const std::array<Vector3, 4> normals = SideNormals(camera, margins);
    const std::array<int, 4> extremes = GetExtremePoints(points, normals);
    // As the plane passes through the outermost corner, no other corner lies beyond it.
    const auto side = [&](int index) { return Plane(normals[index], points.at(extremes[index])); };
    const auto [forWidth, forHeight] =
        FindClosestPointsOnTwoLines(GetPlanesIntersection(side(0), side(1)), GetPlanesIntersection(side(2), side(3)));

    const Vector3 forward = camera.GetTransform()->Forward();
    // The lines run along the camera's up and right, so the two points differ only in depth. The
    // one farther back wins: from there the tighter pair of sides still fits, and the other pair
    // gets room to spare.
    const Vector3 position = Vector3::Dot(forward, forWidth - forHeight) < 0 ? forWidth : forHeight;
    const float distance = Vector3::Distance(center, position);
    // The target lies straight ahead at the distance of the center, so it need not be the center
    // itself.
    return {.position = position,
            .target = position + forward * distance,
            .rotationPoint = center,
            .rotation = camera.GetTransform()->Rotation(),
            .fov = camera.FieldOfView,
            .focusPointDistance = distance};
}

Vector4 GetCurrentPadding(Vector3 position, Camera& camera, const std::vector<Bounds>& boxes) {
    Transform& pose = *camera.GetTransform();
    const Vector3 before = pose.Position();
    // The projection needs the camera at that position, so it is moved for the reading and put
    // back straight after.
    pose.SetPosition(position);
    const Bounds seen = Bounds::FromPoints(
        Map(GetBoundingBoxPoints(boxes), [&](Vector3 point) { return camera.WorldToScreenPoint(point); }));
    pose.SetPosition(before);
    const Vector2 screen = QualityManager::GetBaseScreenSize().ToVector2();
    // Screen points count from the lower left. On a screen 1000 wide, boxes from 100 to 800 leave
    // 0.1 on the left and 0.2 on the right. A box that sticks out gives a negative value.
    return {seen.Min().x / screen.x, 1 - seen.Max().x / screen.x, 1 - seen.Max().y / screen.y, seen.Min().y / screen.y};
}

std::vector<Vector3> GetBoundingBoxPoints(const std::vector<Bounds>& boxes) {
    std::vector<Vector3> points;
    points.reserve(boxes.size() * 8);
    for (const Bounds& box : boxes) Append(points, box.Corners());
    return points;
}

std::array<int, 4> GetExtremePoints(const std::vector<Vector3>& points, const std::array<Vector3, 4>& directions) {
    std::array<int, 4> indices{-1, -1, -1, -1};
    for (size_t side = 0; side < directions.size() && !points.empty(); ++side) {
        const auto outermost =
            std::ranges::max_element(points, {}, [&](Vector3 point) { return Vector3::Dot(directions[side], point); });
        indices[side] = static_cast<int>(outermost - points.begin());
    }
    return indices;
}

bool IsOutermostPointInDirection(int pointIndex, Vector3 direction, const std::vector<Vector3>& points) {
    // The comparison is strict, so points that tie for outermost all pass.
    return std::ranges::none_of(
        points, [&](Vector3 other) { return Vector3::Dot(direction, other - points.at(pointIndex)) > 0; });
}

// Takes planes as normal · point + distance = 0. Normals (1,0,0) and (0,1,0) with distances -2 and
// -3 meet in the line through (2,3,0) along z. Parallel planes have no such line and lead to a
// division by zero, hence the limit on opposite margins.
Ray GetPlanesIntersection(const Plane& first, const Plane& second) {
    const Vector3 along = Vector3::Cross(first.Normal, second.Normal);
    const Vector3 origin =
        Vector3::Cross(along, second.Normal) * first.Distance + Vector3::Cross(first.Normal, along) * second.Distance;
    return {origin / Vector3::Dot(along, along), along};
}

// Holds for directions of unit length that are not parallel, as the determinant is 0 for parallel
// ones. The x axis and a line along y through (3,4,5) give (3,0,0) and (3,0,5).
std::pair<Vector3, Vector3> FindClosestPointsOnTwoLines(const Ray& line1, const Ray& line2) {
    const Vector3 between = line1.Origin - line2.Origin;
    const float cosine = Vector3::Dot(line1.Direction, line2.Direction);
    const float along1 = Vector3::Dot(line1.Direction, between);
    const float along2 = Vector3::Dot(line2.Direction, between);
    const float determinant = 1 - cosine * cosine;
    return {line1.GetPoint((cosine * along2 - along1) / determinant),
            line2.GetPoint((along2 - cosine * along1) / determinant)};
}

Fitting GetFitting(const Camera& camera, const std::vector<Bounds>& boundsList) {
    if (boundsList.empty()) throw ArgumentException("There are no boxes to frame.");
    Bounds all = boundsList.front();
    for (const Bounds& box : boundsList) all.Encapsulate(box);

    const std::array<Vector3, 8> corners = Utils::GetBoundsCorners(all);
    Vector2 largest{-1, -1};
    int widest = 0;
    int tallest = 0;
    for (int corner = 0; corner < 8; ++corner) {
        // Relies on the corner order, in which n and 7 - n are opposite. The diagonal is measured
        // along the camera's own axes, so x and y are its spread across and up the view.
        const Vector3 diagonal = camera.GetTransform()->InverseTransformVector(corners[corner] - corners[7 - corner]);
        const Vector2 spread{std::abs(diagonal.x), std::abs(diagonal.y)};
        if (spread.x > largest.x) widest = corner;
        if (spread.y > largest.y) tallest = corner;
        largest = Vector2::Max(largest, spread);
    }
    const int chosen = largest.y > largest.x ? widest : tallest;
    return {corners[chosen], corners[7 - chosen]};
}

} // namespace CustomZoomProcessor
} // namespace QudaPlatform
