#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"

namespace QudaPlatform {

using namespace Engine;

class ScenePart;

/// The collision volumes of a part; for a flexible part it keeps them on the bones that carry them.
class Colliders final : public Component {
public:
    /// The colliders that follow one bone, with their poses relative to it.
    struct BoneColliderGroup {
        int BoneIndex = 0;
        std::vector<Handle<Collider>> Colliders;
        std::vector<Vector3> Offsets;
        std::vector<Quaternion> Rotations;
    };

    int Version = 0;
    /// Every collider added, in order.
    std::vector<Handle<Collider>> AllColliders;
    std::vector<BoneColliderGroup> BoneColliderGroups;
    Handle<ScenePart> Part;

    void AddCollider(bool isFlex, int boneIndex, Collider* collider, Vector3 offset, Quaternion rotation);
    /// Puts the colliders of a flexible part back on their bones after these moved.
    void UpdateFlex(bool recordUndo = false);

    auto begin() const { return AllColliders.begin(); }
    auto end() const { return AllColliders.end(); }
};

} // namespace QudaPlatform
