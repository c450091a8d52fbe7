/*
 * Answers ray and overlap queries by walking the list of enabled colliders, without the Bullet
 * world that moves the bodies. A collider must pass the filter, then a cheap test of its world
 * bounds, before its exact shape is tried. Since shapes are brought up to date on demand, a query
 * sees a transform that was moved just before it. The ray queries all go through `RaycastAll`, and
 * both overlap queries through `ForEachOverlap`.
 */
#include "engine/physics/Physics.h"

#include "engine/async/Wait.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace Engine {
namespace {

bool Passes(const Collider* collider, QueryFilter filter) {
    // The null test comes first because the list has gaps where colliders were disabled.
    return collider && (filter.HitsTriggers || !collider->IsTrigger) &&
           Layers::Contains(filter.Mask, collider->GetSceneObject()->Layer());
}

/// Stops when `visit` answers false.
template <class Visit>
void ForEachOverlap(const CollisionShape& volume, QueryFilter filter, Visit visit) {
    const Bounds bounds = volume.GetBounds();
    for (Collider* collider : Collider::All()) {
        if (!Passes(collider, filter) || !bounds.Intersects(collider->WorldBounds())) continue;
        if (volume.Overlaps(collider->WorldShape()) && !visit(collider)) return;
    }
}

} // namespace

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, QueryFilter filter) {
    RaycastHit nearest;
    return Raycast(ray, {&nearest, 1}, maxDistance, filter) > 0 ? std::optional(nearest) : std::nullopt;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, QueryFilter filter) {
    std::vector<RaycastHit> hits;
    for (Collider* collider : Collider::All()) {
        if (!Passes(collider, filter) || !collider->WorldBounds().IntersectRay(ray)) continue;
        const auto hit = collider->WorldShape().Raycast(ray);
        if (!hit || hit->Distance > maxDistance) continue;
        hits.push_back({collider, ray.GetPoint(hit->Distance), hit->Normal, hit->Distance});
    }
    // Being stable, the sort leaves hits at equal distances in the order of enabling.
    std::ranges::stable_sort(hits, {}, &RaycastHit::Distance);
    return hits;
}

int Physics::Raycast(const Ray& ray, std::span<RaycastHit> hits, float maxDistance, QueryFilter filter) {
    // Which hits are nearest is known only after all are sorted, so a small buffer shortens the
    // answer but not the work.
    const auto all = RaycastAll(ray, maxDistance, filter);
    const size_t count = std::min(all.size(), hits.size());
    std::copy_n(all.begin(), count, hits.begin());
    return static_cast<int>(count);
}

std::vector<Collider*> Physics::Overlap(const CollisionShape& volume, QueryFilter filter) {
    std::vector<Collider*> colliders;
    ForEachOverlap(volume, filter, [&](Collider* collider) {
        colliders.push_back(collider);
        return true;
    });
    return colliders;
}

int Physics::Overlap(const CollisionShape& volume, std::span<Collider*> colliders, QueryFilter filter) {
    // The visitor below writes before it checks for room, so an empty buffer must not reach it.
    // With room for two it stops right after the second.
    if (colliders.empty()) return 0;
    size_t count = 0;
    ForEachOverlap(volume, filter, [&](Collider* collider) {
        colliders[count++] = collider;
        return count < colliders.size();
    });
    return static_cast<int>(count);
}

Penetration Physics::ComputePenetration(const Collider& a, Vector3 positionA, Quaternion rotationA, const Collider& b,
                                        Vector3 positionB, Quaternion rotationB) {
    // `ShapeAt` works from the given poses, so the transforms are not touched, and neither layers
    // nor triggers matter.
    const auto found = a.ShapeAt(positionA, rotationA).Penetration(b.ShapeAt(positionB, rotationB));
    return found ? Penetration{true, found->Direction, found->Distance} : Penetration{};
}

Task<> Physics::NextStep(CancellationToken token) { return NextStage(FrameStage::Physics, std::move(token)); }

} // namespace Engine
