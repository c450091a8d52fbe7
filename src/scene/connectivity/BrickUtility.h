#pragma once

#include <array>
#include <span>

#include "engine/math/Bounds.h"
#include "engine/physics/Collider.h"
#include "scene/SceneBrick.h"

namespace QudaPlatform {

/// The units, thresholds, layers and the one collider buffer that connecting and placing bricks share.
class BrickUtility {
public:
    static constexpr float LU_1 = 0.08f;
    // Multiples in single precision: LU_5 is one step below the float nearest 0.4, and every grid uses exactly it.
    static constexpr float LU_5 = 5 * LU_1;
    static constexpr float LU_10 = 10 * LU_1;
    /// The least agreement of up directions for aligning planar, fixed and hinge fields: about 80 degrees.
    static constexpr float Cos80 = 0.173612f;
    /// The least agreement, either way round, of two axle directions: 46 degrees.
    static constexpr float Cos45Epsilon = 0.6946584f;
    static constexpr int COLLIDER_BUFFER_SIZE = 512;

    static constexpr const char* ConnectivityConnectorLayerName = "ConnectivityConnector";
    static constexpr const char* ConnectivityReceptorLayerName = "ConnectivityReceptor";

    /// The number of a layer by its name, once every layer has one; -1 for a name that the engine does not know.
    static int LayerOf(std::string_view layerName);
    static LayerMask ConnectivityConnectorMask();
    static LayerMask ConnectivityReceptorMask();
    static LayerMask ConnectivityMask();
    /// Every layer but the two connectivity layers, so that ray casts and collision tests pass connection fields by.
    static LayerMask IgnoreMask() { return ~ConnectivityMask(); }
    /// Moves by one stud pitch back along x and z.
    static const Matrix4x4 LU_5_OFFSET;

    /// Every overlap query and collision test writes into this one buffer, so none of them may nest.
    static std::span<Collider*> ColliderBuffer();
    /// The first `count` hits of an overlap query, put in the order in which their colliders were made, so that
    /// results do not depend on which objects were switched off and on again.
    static std::span<Collider*> InCreationOrder(std::span<Collider*> hits, int count);

    /// The world box of the bricks' mesh vertices. The transformation is not used.
    static Bounds ComputeBounds(const SceneBrickList& bricks, const Matrix4x4& transformation);
    static Bounds ComputeBounds(const SceneBrickList& bricks);
    /// Built from the two mapped corners only, so it is the true corner set only without rotation.
    static std::array<Vector3, 8> GetBoundingCorners(const Bounds& bounds, const Matrix4x4& transformation);
    static void GetMinMax(std::span<const Vector3> positions, Vector3& min, Vector3& max);
};

} // namespace QudaPlatform
