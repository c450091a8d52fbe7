#pragma once

#include <array>
#include <span>

#include "engine/physics/Physics.h"
#include "scene/SceneBrick.h"
#include "scene/connectivity/ConnectionField.h"
#include "scene/connectivity/Connectivity.h"
#include "scene/connectivity/MathUtils.h"

namespace QudaPlatform {

/// How a dragged selection turns and moves to make one connection.
struct ConnectionResult {
    ConnectionHandle srcConnection;
    ConnectionHandle dstConnection;
    ConnectionInteraction interaction = ConnectionInteraction::Reject;
    /// Axle pairs only: where on the destination axle the dragged axle starts.
    Vector3 intersectionPoint;
    /// What ranked the candidate, and bounds the later ones.
    float maxSqrDistance = 0;
    /// Degrees about the pivot.
    float angleToConnect = 0;
    Vector3 rotationAxisToConnect;
    /// Applied after the turn.
    Vector3 connectionOffset;
    /// The connected selection overlaps other geometry.
    bool colliding = false;

    static ConnectionResult Empty();
    /// Also when a connection's field is gone.
    bool IsEmpty() const;
    void Reset() { *this = Empty(); }
};

/// Finds where a dragged selection of bricks goes: on a surface's stud grid, or connected to a brick in the scene.
/// Every operation tries moves on the selection and puts it back as it found it; they share buffers, so none of them
/// may run inside another.
class BrickBuildingUtility {
public:
    // Connecting.

    /// Joins the pair, and everything else that the source's part can join now, when the pair is valid. Gives the
    /// fields that made a connection; `recordUndo` changes nothing.
    static FieldSet Connect(Connection* src, Connection* dst, const SceneBrickSet* onlyConnectTo = nullptr,
                            const SceneBrickSet* ignoreForCollision = nullptr, bool recordUndo = true);
    /// Joins every pair, kind by kind; a hinge pair with a colliding brick on either side stays apart. Gives the
    /// first field of each pair that connected.
    static FieldSet Connect(const Connectivity::ConnectionIterator& connections, bool recordUndo);

    // Grid placement.

    /// The longest pointer ray meant for `maxDistance`.
    static constexpr float MaxRayDistance = 250;
    static std::span<RaycastHit> RaycastBuffer();

    /// The nearest hit on anything that is not a brick, else on the plane; false for neither within `maxDistance`.
    static bool CastRayIntoBuildingScene(const Ray& ray, const Plane& worldPlane, float maxDistance,
                                         RaycastHit& collidingHit);
    /// In the grid frame, whose surface is its y = 0 plane: how the pick-up point follows the ray onto the grid.
    static Vector3 GetOffsetToGrid(Vector3 focusBrickPosition, const SceneBrickList& bricks, const Ray& ray,
                                   Vector3 pickupOffset, const Matrix4x4& transformation);
    /// Rounds x and z, in the grid frame shifted by one stud back along x and z, to multiples of `LU`.
    static void AlignToGrid(Vector3& position, const Matrix4x4& transformation, float LU = BrickUtility::LU_5);
    /// The index counts the skipped brick too.
    static void ResetTransformations(const SceneBrickList& bricks, std::span<const Vector3> positions,
                                     std::span<const Quaternion> rotations, const SceneBrick* ignore = nullptr);
    /// The turn about `pivot` and the moves that rest the selection on the surface under the pointer, one of its
    /// axes along the normal and on the surface's grid. The bricks are left where they were.
    static void AlignBricks(const SceneBrick& sourceBrick, const SceneBrickList& bricks, Vector3 pivot,
                            Vector3 pickupOffset, const Ray& ray, const Plane& fallbackWorldPlane, float maxDistance,
                            Vector3& alignedOffset, Vector3& offset, Vector3& prerotateOffset, Quaternion& rotation,
                            RaycastHit& hit);

    // The connection candidate check.

    /// Grid offsets about the projected point, tried in this order.
    static constexpr std::array<std::pair<int, int>, 9> ConnectionFieldOffsets{
        {{0, 0}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};
    /// The largest squared distance between the projected axles.
    static constexpr float axleDistanceTolerance = 0.16f;
    /// How far from a fixed, hinge or ball destination's origin the projected point may lie.
    static constexpr float fixedDistanceTolerance = 1.6f;

    /// Whether the pair can connect near the pointer, and how the selection must turn and move for it. The caller
    /// saves the selection's poses in `oldPositions` and `oldRotations` first; they are restored before this returns.
    static bool CheckConnectionCandidate(ConnectionField& sourceField, ConnectionField* destinationField,
                                         const SceneBrickList& selectedBricks, Vector3 pickupOffset, const Ray& ray,
                                         float maxSqrDistance, const Bounds& bounds, ConnectionResult& result);
    /// Each brick turns about the pivot, then moves.
    static void AlignTransformations(const SceneBrickList& selectedBricks, Vector3 pivot, Vector3 axis, float angle,
                                     Vector3 offset);
    /// How far a dragged axle must slide back out of an axle that it would pierce. It never rejects.
    static bool CheckRejection(const SceneBrickList& bricks, float& overlapCompensation,
                               const SceneBrick* ignore = nullptr);
    /// Whether the bricks overlap anything else inside `bounds`.
    static bool Colliding(const SceneBrickList& bricks, const Bounds& bounds, int& hits, bool checkRejection = false,
                          std::span<Collider*> colliderBuffer = {});
    static bool IsCollidingAtTransformation(const SceneBrick& brick, const SceneBrickList& ignoreList);

    // The best connection search.

    static constexpr int DefaultMaxBricksToConsiderWhenFindingConnections = 3;

    /// Up to `maxTries` connections to the bricks around the pointer ray, one a brick, nearest in view first, each
    /// nearer than the one before. Slots beyond those found keep the zero record.
    static bool FindBestConnections(Vector3 pickupOffset, const SceneBrickList& selectedBricks, const Ray& ray,
                                    const Matrix4x4& viewTransform, std::span<SceneBrick* const> bricksToCheck,
                                    const Bounds& bounds, std::vector<ConnectionResult>& result,
                                    int maxTries = DefaultMaxBricksToConsiderWhenFindingConnections);
    /// The bricks, in their order, whose bounding spheres meet the cone from the pointer that holds the selection.
    static SceneBrickList CastBricks(const SceneBrickSet& castBricks, const Ray& ray,
                                     std::span<SceneBrick* const> bricksToCheck);
    /// The first of up to three accepted candidates on the brick that collides with nothing, else the first.
    static bool FindBestConnectionOnBrick(const SceneBrickList& selectedBricks, const FieldSet& selectedFields,
                                          Vector3 pickupOffset, const SceneBrick& brick, const Ray& ray,
                                          float maxSqrDistance, const Bounds& bounds, ConnectionResult& result);

    /// The selection's world poses, in its order, while trial moves are made.
    static inline std::vector<Vector3> oldPositions;
    static inline std::vector<Quaternion> oldRotations;
};

} // namespace QudaPlatform
