#pragma once

#include "engine/bundles/BundleContents.h"
#include "samples/parts/Pose.h"

/// The few solids that all parts are made of. Every sharp edge of them is bevelled.
namespace QudaPlatform::Samples::Meshes {

using Outline = std::vector<Vector2>;

inline constexpr float BEVEL = 0.025f;

/// Points on a circle, counter-clockwise when `to` is the larger angle.
Outline Arc(Vector2 centre, float radius, float fromDegrees, float toDegrees, int segments);
Outline RoundedRectangle(Vector2 size, float radius);
Outline Joined(std::initializer_list<Outline> pieces);

/// A counter-clockwise outline in x and y, drawn out along z to either side.
BundleMesh Prism(const Outline& outline, float depth);
/// A prism whose sides at y = 0 are opened into a cavity, as the underside of a brick is.
BundleMesh HollowPrism(const Outline& outline, float depth, float cavityHeight);
BundleMesh Box(Vector3 min, Vector3 max);
/// An outline of radius and height, from the bottom of the axis outwards and up, spun about y.
BundleMesh Lathe(const Outline& outline, int segments = 24);
BundleMesh Cylinder(float radius, float bottom, float top, int segments = 16);
BundleMesh Sphere(Vector3 centre, float radius);
/// A convex outline in x and y that faces +z, with a texture stretched over it.
BundleMesh Sheet(const Outline& outline);
/// The part of a sphere around +z that reaches `halfDegrees` each way, with a texture stretched over it.
BundleMesh SpherePatch(float radius, float halfDegrees);

BundleMesh Moved(BundleMesh mesh, const Pose& pose);
BundleMesh Scaled(BundleMesh mesh, Vector3 scale);
BundleMesh Merged(std::initializer_list<BundleMesh> meshes);
void Add(BundleMesh& mesh, const BundleMesh& more);
/// Stretches a texture over each of the six sides of the mesh's box.
void ProjectUvs(BundleMesh& mesh);

} // namespace QudaPlatform::Samples::Meshes
