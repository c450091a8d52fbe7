/*
 * Records a part's colliders and, for a flexible part, moves them with its bones. `AddCollider`
 * files a collider under its bone with a relative pose, and `UpdateFlex` later combines that pose
 * with the bone's current one.
 */
#include "scene/connectivity/Colliders.h"

#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "scene/ScenePart.h"
#include "timeline-data/queries/BrickExtensions.h"

namespace QudaPlatform {

void Colliders::AddCollider(bool isFlex, int boneIndex, Collider* collider, Vector3 offset, Quaternion rotation) {
    if (isFlex) {
        auto group = std::ranges::find(BoneColliderGroups, boneIndex, &BoneColliderGroup::BoneIndex);
        if (group == BoneColliderGroups.end()) {
            BoneColliderGroups.push_back({.BoneIndex = boneIndex});
            // The insertion may move the vector's storage, so the iterator is taken anew.
            group = std::prev(BoneColliderGroups.end());
        }
        // Entry k of the three lists describes one collider, so they must grow together.
        group->Colliders.emplace_back(collider);
        group->Offsets.push_back(offset);
        group->Rotations.push_back(rotation);
    }
    AllColliders.emplace_back(collider);
}

void Colliders::UpdateFlex(bool /*recordUndo*/) {
    if (!PartExtensions::IsFlex(*Part->PartRef)) return;
    const auto& bones = Part->CurrentGeometry->Bones;
    for (const BoneColliderGroup& group : BoneColliderGroups) {
        // A bad index skips just this group; the other bones are still updated.
        if (group.BoneIndex < 0 || group.BoneIndex >= static_cast<int>(bones.size())) {
            Log::Error(Format("Bone index {0} is out of range.", group.BoneIndex));
            continue;
        }
        const Transform* bone = (bones.begin() + group.BoneIndex)->second;
        for (size_t k = 0; k < group.Colliders.size() && bone; ++k) {
            Collider* collider = group.Colliders[k];
            if (!collider) continue;
            // The offset turns with the bone: a bone at (1, 0, 0) with a half turn about z puts
            // offset (0, 2, 0) at (1, -2, 0).
            collider->GetTransform()->SetPositionAndRotation(bone->Position() + bone->Rotation() * group.Offsets[k],
                                                             bone->Rotation() * group.Rotations[k]);
        }
    }
}

} // namespace QudaPlatform
