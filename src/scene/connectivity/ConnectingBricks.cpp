/*
 * Turns pairs of points into joins between fields. The first `Connect` checks one requested pair,
 * gathers the other pairs that the source's connectivity finds, and passes them all to the second,
 * which joins them kind by kind. The result holds the fields of the pairs' first points; a
 * partner's field appears only if it also comes first in some pair.
 */
#include "scene/SceneBrick.h"
#include "scene/building/BrickBuildingUtility.h"
#include "scene/connectivity/AxleField.h"
#include "scene/connectivity/BallField.h"
#include "scene/connectivity/FixedField.h"
#include "scene/connectivity/HingeField.h"
#include "scene/connectivity/PlanarField.h"

namespace QudaPlatform {
namespace {

// A field without a brick counts as not colliding.
bool IsColliding(const ConnectionField* field) {
    const SceneBrick* brick = field ? field->Brick() : nullptr;
    return brick && brick->Colliding;
}

} // namespace

FieldSet BrickBuildingUtility::Connect(Connection* src, Connection* dst, const SceneBrickSet* onlyConnectTo,
                                       const SceneBrickSet* ignoreForCollision, bool /*recordUndo*/) {
    if (!src || !dst || !src->Field() || !dst->Field()) return {};
    // The stored `Colliding` flags are passed over here, but the source brick is still tested for
    // collisions at its present pose, less the bricks in `ignoreForCollision`.
    if (!src->IsConnectionValid(dst, ignoreForCollision, false, true)) return {};
    bool reject = false;
    Connectivity::ConnectionIterator connections =
        Require(src->Field()->Connectivity.Get()).QueryConnections(reject, onlyConnectTo);
    connections.Add(src, dst);
    return Connect(connections, false);
}

FieldSet BrickBuildingUtility::Connect(const Connectivity::ConnectionIterator& connections, bool /*recordUndo*/) {
    FieldSet connected;
    for (const auto& [a, b] : connections.PlanarFeatures) {
        a->Field()->Connect(a->Index, b, true);
        connected.insert(a->Field());
    }
    for (const auto& [a, b] : connections.AxleFeatures) {
        a->Field()->Connect(b);
        connected.insert(a->Field());
    }
    for (const auto& [a, b] : connections.FixedFeatures) {
        a->Field()->Connect(b);
        connected.insert(a->Field());
    }
    for (const auto& [a, b] : connections.HingeFeatures) {
        // Hinges alone are held back by a collision on either side. This reads the stored flags
        // and runs no new test, and a skipped pair adds no field to the result.
        if (IsColliding(a->Field()) || IsColliding(b->Field())) continue;
        a->Field()->Connect(b);
        connected.insert(a->Field());
    }
    for (const auto& [a, b] : connections.BallFeatures) {
        a->Field()->Connect(b);
        connected.insert(a->Field());
    }
    return connected;
}

} // namespace QudaPlatform
