/*
 * Draws an axis-aligned box as debug lines between corners whose numbers encode their position.
 */
#include "tools/gizmos/DebugExtensions.h"

#include "engine/gizmos/Gizmos.h"

namespace QudaPlatform::DebugExtensions {

using namespace Engine;

void DrawWireCube(Vector3 center, Vector3 size) { DrawWireCube(Bounds(center, size), Color{0, 0, 0, 0}, 0); }

void DrawWireCube(const Bounds& bounds, Color color, float duration) {
    const Vector3 min = bounds.Center - bounds.Extents;
    const Vector3 max = bounds.Center + bounds.Extents;
    // Bit 1 picks the larger x, bit 2 the larger y and bit 4 the larger z, so corner 5 is {max.x,
    // min.y, max.z}. Going only from a clear bit to a set one draws each edge once.
    const auto corner = [&](int index) {
        return Vector3{index & 1 ? max.x : min.x, index & 2 ? max.y : min.y, index & 4 ? max.z : min.z};
    };
    // Corners that differ in one axis share an edge.
    for (int from = 0; from < 8; ++from)
        for (const int axis : {1, 2, 4})
            if (!(from & axis)) DrawDebugLine(corner(from), corner(from | axis), color, duration);
}

} // namespace QudaPlatform::DebugExtensions
