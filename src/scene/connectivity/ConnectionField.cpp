/*
 * Decides which fields and points may meet. `GetMask` picks the layers to search, `IsCandidate`
 * filters the fields found there, and `IsConnectionValid` judges one pair of points, with the
 * cheap type and part checks ahead of the collision test.
 */
#include "scene/connectivity/ConnectionField.h"

#include "scene/ScenePart.h"
#include "scene/connectivity/Connectivity.h"

namespace QudaPlatform {

const char* ConnectionField::GetLayer(FieldKind kind) {
    return kind == FieldKind::receptor ? BrickUtility::ConnectivityReceptorLayerName
                                       : BrickUtility::ConnectivityConnectorLayerName;
}

LayerMask ConnectionField::GetMask(FieldKind kind, bool bothKinds) {
    if (bothKinds) return BrickUtility::ConnectivityMask();
    // The mask names the opposite kind to the field's own layer: a receptor lies on the receptor
    // layer and searches the connector layer.
    return kind == FieldKind::receptor ? BrickUtility::ConnectivityConnectorMask()
                                       : BrickUtility::ConnectivityReceptorMask();
}

ScenePart* ConnectionField::Part() const { return Connectivity ? Connectivity->Part.Get() : nullptr; }

SceneBrick* ConnectionField::Brick() const {
    const ScenePart* part = Part();
    return part ? part->Brick() : nullptr;
}

bool ConnectionField::IsCandidate(ConnectionField* candidate, const FieldSet* onlyConnectTo) const {
    if (candidate == this || !candidate->Connectivity || !Connectivity) return false;
    // A part never connects to itself.
    if (candidate->Connectivity->Part.Get() == Connectivity->Part.Get()) return false;
    // A null set means no restriction, whereas an empty set turns down all candidates.
    return !onlyConnectTo || onlyConnectTo->contains(Handle<ConnectionField>(candidate));
}

bool Connection::IsConnectionValid(const Connection* dst, const SceneBrickSet* ignoredBricks, bool isCollidingUpdated,
                                   bool allowColliding) const {
    // Only `Reject` fails here; a pair that matches as `Ignore` passes this check.
    if (!dst || dst == this || MatchTypes(dst) == ConnectionInteraction::Reject) return false;
    const ScenePart* sourcePart = Require(Field()).Part();
    const ScenePart* destinationPart = Require(dst->Field()).Part();
    if (destinationPart == sourcePart) return false;
    // The source part must belong to a brick, while the destination part may have none.
    SceneBrick& brick = *Require(sourcePart).Brick();
    if (!allowColliding) {
        if (brick.Colliding) return false;
        if (const SceneBrick* other = Require(destinationPart).Brick(); other && other->Colliding) return false;
    }
    // The caller vouches that the `Colliding` flags are current, so the test below is spared. If
    // `allowColliding` is set too, collisions play no part in the answer.
    if (isCollidingUpdated) return true;

    const Matrix4x4& pose = brick.GetTransform()->LocalToWorldMatrix();
    // Each part's test writes to the shared buffer, so hits that a caller still holds there are
    // lost. One colliding part is enough to refuse the join.
    for (const ScenePart* part : brick.Parts) {
        int hits = 0;
        if (part && ScenePart::IsColliding(*part, pose, BrickUtility::ColliderBuffer(), hits, ignoredBricks, true))
            return false;
    }
    return true;
}

} // namespace QudaPlatform
