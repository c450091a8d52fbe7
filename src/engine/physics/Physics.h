#pragma once

#include "engine/async/Task.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"

#include <span>

namespace Engine {

/// Where a ray meets a collider.
struct RaycastHit {
    Handle<Engine::Collider> Collider;
    Vector3 Point;
    Vector3 Normal;
    float Distance = 0;
};

/// Which colliders a query looks at.
struct QueryFilter {
    LayerMask Mask = ~Layers::Mask(Layers::IGNORE_RAYCAST);
    bool HitsTriggers = true;
};

/// How far, and which way, a collider must move to stand clear of another.
struct Penetration {
    bool Overlaps = false;
    /// A unit vector away from the other collider; zero when they do not overlap.
    Vector3 Direction;
    /// Zero when they do not overlap.
    float Distance = 0;
};

/// The one physics world, which all scenes share.
namespace Physics {

inline constexpr Vector3 GRAVITY{0, -9.81f, 0};

/// What a body starts with.
inline int DefaultSolverIterations = 6;
inline int DefaultSolverVelocityIterations = 1;

/// A ray does not hit the collider that it starts in.
std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Math::INFINITE, QueryFilter filter = {});
/// Nearest first.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Math::INFINITE, QueryFilter filter = {});
/// Fills the buffer with the nearest hits, and gives their count.
int Raycast(const Ray& ray, std::span<RaycastHit> hits, float maxDistance = Math::INFINITE, QueryFilter filter = {});

/// The colliders that touch a volume, such as `CollisionShape::Sphere(center, radius)`, in the order of enabling.
std::vector<Collider*> Overlap(const CollisionShape& volume, QueryFilter filter = {});
/// Fills the buffer with the first of them, and gives their count.
int Overlap(const CollisionShape& volume, std::span<Collider*> colliders, QueryFilter filter = {});

/// Places each collider's transform at a pose, keeping its scale, and measures how deep `a` lies in `b`. Neither
/// needs to be enabled.
Penetration ComputePenetration(const Collider& a, Vector3 positionA, Quaternion rotationA, const Collider& b,
                               Vector3 positionB, Quaternion rotationB);

/// Ends once the physics world has taken its next step.
Task<> NextStep(CancellationToken token = {});

} // namespace Physics

} // namespace Engine
