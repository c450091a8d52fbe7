#pragma once

#include "engine/physics/CollisionShape.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "scene/connectivity/BrickUtility.h"
#include "scene/connectivity/Connection.h"

namespace QudaPlatform {

class Connectivity;
class ScenePart;

using FieldSet = OrderedSet<Handle<ConnectionField>>;

/// The male side (studs, axles, pins) or the female side (tubes, holes).
enum class FieldKind { connector, receptor };
DESCRIBE_ENUM(FieldKind, connector, receptor)

/// A group of connection points on a part, on a scene object of its own under the part's connectivity. Its trigger
/// collider, on the layer of its kind, is how the queries of other fields find it.
class ConnectionField : public Component {
public:
    Handle<QudaPlatform::Connectivity> Connectivity;
    FieldKind Kind = FieldKind::connector;
    /// The bone that carries the field in a flexible part, and the field's pose relative to it; -1 for none.
    int FlexJointIndex = -1;
    Vector3 FlexJointOffset;
    Quaternion FlexJointRotation;

    static const char* GetLayer(FieldKind kind);
    /// Both layers, or that of the other kind: a field looks for fields of the opposite kind.
    static LayerMask GetMask(FieldKind kind, bool bothKinds);

    /// The part whose connectivity holds the field.
    ScenePart* Part() const;
    /// That part's brick.
    SceneBrick* Brick() const;

    /// Pairs of one of this field's points with a point of another field. A pair that rejects sets `reject` and is
    /// then the only one.
    virtual ConnectionPairSet QueryConnections(bool& reject, bool bothKinds, const FieldSet* onlyConnectTo) = 0;
    /// Each gives the partner fields that it disconnected.
    virtual FieldSet DisconnectAll() = 0;
    /// Only the connections that no longer hold at the present poses.
    virtual FieldSet DisconnectAllInvalid() = 0;
    virtual FieldSet DisconnectInverse(const SceneBrickSet& bricksToKeep) = 0;

protected:
    /// Walks the fields of class `Field` that the volume touches, in the order they were made, skipping this field,
    /// those of its own part and those outside `onlyConnectTo`, until `visit` answers false.
    template <class Field, class Visit>
    void ForEachCandidate(const CollisionShape& volume, bool bothKinds, const FieldSet* onlyConnectTo, Visit visit) {
        const std::span<Collider*> buffer = BrickUtility::ColliderBuffer();
        const int count = Physics::Overlap(volume, buffer, {GetMask(Kind, bothKinds), true});
        for (Collider* hit : BrickUtility::InCreationOrder(buffer, count)) {
            auto* candidate = hit->template GetComponent<Field>();
            if (candidate && IsCandidate(candidate, onlyConnectTo) && !visit(*candidate)) return;
        }
    }

private:
    bool IsCandidate(ConnectionField* candidate, const FieldSet* onlyConnectTo) const;
};

} // namespace QudaPlatform
