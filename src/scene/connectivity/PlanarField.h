#pragma once

#include <memory>

#include "scene/connectivity/ConnectionField.h"
#include "scene/connectivity/PlanarFeature.h"

namespace QudaPlatform {

class InsideDetail;

/// A flat grid of points, `LU_5` apart in the field's local x-z plane: point i sits in column i mod (width + 1) and
/// row i div (width + 1), at (-column, 0, row) pitches. Studs, tubes and holes of one face of a part.
class PlanarField final : public ConnectionField {
public:
    /// The partner of one point.
    struct ConnectionTuple {
        Handle<PlanarField> Field;
        int IndexOfConnection = -1;

        static ConnectionTuple Empty() { return {}; }
        bool IsEmpty() const { return !Field || IndexOfConnection == -1; }
        void Reset() { *this = {}; }
    };

    using Pairs = std::vector<std::pair<PlanarFeature*, PlanarFeature*>>;
    using FeaturePairSet = OrderedSet<std::pair<PlanarFeature*, PlanarFeature*>, ConnectionPairHash>;

    /// In index order.
    std::vector<std::unique_ptr<PlanarFeature>> Connections;
    /// The points that are joined now, each once, in the order they were joined.
    std::vector<int> Connected;
    int ConnectableConnections = 0;
    /// One for each point.
    std::vector<ConnectionTuple> ConnectedTo;
    Handle<QudaPlatform::InsideDetail> InsideDetail;
    /// Cells across x and along z; there is one more point than cells each way.
    Vector2Int GridSize;

    Vector3 GetPosition(const PlanarFeature& point) const;
    /// The nearest grid position of a local position; halves go to the even neighbour.
    static Vector2Int ToGridPos(Vector3 localPos);
    int GetIndex(Vector2Int gridPos) const { return gridPos.y * (GridSize.x + 1) + gridPos.x; }
    /// Null outside the grid.
    PlanarFeature* GetConnectionAt(Vector2Int gridPos) const;
    PlanarFeature* GetConnectionAt(Vector3 worldPos) const;
    PlanarFeature* GetConnection(int index) const;
    bool HasConnection(int index) const;
    bool HasAvailableConnections() const { return static_cast<int>(Connected.size()) < ConnectableConnections; }
    const std::vector<int>& GetConnectedConnections() const { return Connected; }
    void OnConnect(const PlanarFeature& point);
    void OnDisconnect(const PlanarFeature& point);

    /// Joins point `src` of this field to `dst` at both ends, first breaking what either held; a null `dst` only
    /// breaks. A point stays with the field it is joined to. Nothing is hidden under joined points, so
    /// `updateHiddenGeometry` changes nothing.
    void Connect(int src, PlanarFeature* dst, bool updateHiddenGeometry);
    void Connect(const PlanarFeature& src, PlanarFeature* dst, bool updateDetails) {
        Connect(src.Index, dst, updateDetails);
    }
    /// Both ends at once.
    void Disconnect(int index, bool updateHiddenGeometry);
    void Disconnect(const PlanarFeature& point, bool updateHiddenGeometry);
    static void Disconnect(const Pairs& pairs, bool updateHiddenGeometry);

    ConnectionPairSet QueryConnections(bool& reject, bool bothKinds, const FieldSet* onlyConnectTo) override;
    FieldSet DisconnectAll() override;
    FieldSet DisconnectAllInvalid() override;
    FieldSet DisconnectInverse(const SceneBrickSet& bricksToKeep) override;

    /// The grid range of f1 that f2's grid covers, in grid units (x is 0 or negative: column = -x).
    static bool GetOverlap(const PlanarField& f1, const PlanarField& f2, const Matrix4x4& f1Transform,
                           const Matrix4x4& f2Transform, Vector2Int& min, Vector2Int& max);
    /// Pairs (rhs point, lhs point) of the free points in the range, matched by type only. A reject leaves only the
    /// rejecting pair.
    static FeaturePairSet GetConnectionsOnOverlap(const PlanarField& lhs, const PlanarField& rhs,
                                                  const Matrix4x4& rhsTransformation, Vector2Int min, Vector2Int max,
                                                  bool& reject);
    /// The turn that lays the source grid on the destination's, square to it; false beyond about 80 degrees.
    static bool AlignRotation(const Matrix4x4& source, const Matrix4x4& destination, Quaternion& resultRotation);
    /// The move about `pivot` that seats `src` on `dst`.
    static void GetConnectedTransformation(const PlanarFeature* src, const PlanarFeature* dst, Vector3 pivot,
                                           Vector3& offset, float& angle, Vector3& axis);

private:
    template <class Keep>
    FieldSet DisconnectWhere(Keep keep);
};

/// Marks the inside detail of a part that a planar field covers.
class InsideDetail final : public Component {
public:
    Handle<ScenePart> Part;
    Handle<PlanarField> Field;
};

} // namespace QudaPlatform
