/*
 * Changes the view by moving the parts in front of a camera that stays where it is. The target
 * poses are read first, by exploding the scene for the target view for a moment, and are kept
 * relative to the target camera. An anchor object at the present camera then serves as parent, so
 * the same numbers become local targets. One part leads with the others hanging from it, then each
 * goes to its own place, and the earlier parents return at the end.
 */
#include "timeline/explosions/TransitionUtils.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "framework/helpers/MathHelpers.h"
#include "scene/SceneBrick.h"
#include "scene/ScenePart.h"
#include "timeline/explosions/IExplosionsManager.h"

namespace QudaPlatform::TransitionUtils {
namespace {

/// First the parts move as one body, then each finds its own place.
constexpr float TOGETHER_SECONDS = 0.8f;
constexpr float APART_SECONDS = 0.4f;

using Moves = std::vector<CustomizationBrickAnimationData>;

/// The first part of the largest group that turns the same way.
const CustomizationBrickAnimationData& ChooseAnchor(const Moves& moves) {
    struct Group {
        Quaternion Turn;
        const CustomizationBrickAnimationData* First;
        int Size;
    };
    constexpr ToleranceQuaternionEqualityComparer IS_SAME_TURN{0.01f};

    std::vector<Group> groups;
    for (const CustomizationBrickAnimationData& move : moves) {
        // Parts that turn as one body share this rotation, whatever their own: about one axis,
        // parts going from 30 to 0 and from 120 to 90 degrees both give 30 and fall into one
        // group.
        const Quaternion turn = move.Part->GetTransform()->Rotation() * move.FinalRotation.Inverse();
        const auto group =
            std::ranges::find_if(groups, [&](const Group& other) { return IS_SAME_TURN(other.Turn, turn); });
        if (group == groups.end())
            groups.push_back({turn, &move, 1});
        else
            ++group->Size;
    }
    // On a tie the earliest group wins. `moves` must not be empty, and the result refers into it.
    return *std::ranges::max_element(groups, {}, &Group::Size)->First;
}

void InsertMove(const Sequence& sequence, const CustomizationBrickAnimationData& move, float at, float duration) {
    Transform* part = move.Part->GetTransform();
    sequence.Insert(at, Tweens::LocalMove(part, move.FinalPosition, duration));
    sequence.Insert(at, Tweens::LocalRotate(part, move.FinalRotation, duration));
}

} // namespace

Moves GetAnimationPositionsFromView(const ViewInfo* viewInfo, SceneBrickSpan bricks, Vector3 cameraPosition,
                                    Quaternion cameraRotation, IExplosionsManager* explosionsManager) {
    Require(explosionsManager).SetTemporaryExplosions(viewInfo, ExplosionMask::All);
    const Quaternion toCamera = cameraRotation.Normalized().Inverse();
    Moves moves;
    for (const Handle<SceneBrick>& brick : bricks) {
        for (const Handle<ScenePart>& part : brick->Parts) {
            const Transform* pose = part->GetTransform();
            // With an unturned camera at z -10, a part at z 2 is kept as z 12.
            moves.push_back({part, toCamera * (pose->Position() - cameraPosition), toCamera * pose->Rotation()});
        }
    }
    explosionsManager->RevertTemporaryExplosions();
    // Has to follow the revert, which restores the earlier visibility.
    explosionsManager->SetArrowsVisibility(false);
    return moves;
}

Sequence AnimateBricksBetweenViews(const ViewInfo* targetViewInfo, SceneBrickSpan bricksToBeAnimated,
                                   Vector3 targetCameraPosition, Quaternion targetCameraRotation,
                                   const Transform* stepVisualizerCameraTransform, IExplosionsManager* explosionManager,
                                   Action<> onAnimationSequenceUpdate, Action<> onComplete) {
    const Moves moves = bricksToBeAnimated.empty()
                            ? Moves()
                            : GetAnimationPositionsFromView(targetViewInfo, bricksToBeAnimated, targetCameraPosition,
                                                            targetCameraRotation, explosionManager);
    if (moves.empty()) {
        onComplete();
        return {};
    }

    const Handle<Transform> cameraAnchor = SceneObject::Create("CameraAnchor")->GetTransform();
    const Transform& camera = Require(stepVisualizerCameraTransform);
    cameraAnchor->SetPositionAndRotation(camera.Position(), camera.Rotation());

    const CustomizationBrickAnimationData& anchor = ChooseAnchor(moves);
    Transform* anchorPart = anchor.Part->GetTransform();
    OrderedMap<Handle<Transform>, Handle<Transform>> parents;
    for (const CustomizationBrickAnimationData& move : moves) {
        Transform* part = move.Part->GetTransform();
        parents.try_emplace(part, part->Parent());
        part->SetParent(part == anchorPart ? cameraAnchor.Get() : anchorPart);
    }

    const Sequence sequence = Sequence::Create(cameraAnchor);
    // Only the leader is tweened here; the rest, as its children, keep their places relative to
    // it.
    InsertMove(sequence, anchor, 0, TOGETHER_SECONDS);
    // The local targets count from the camera anchor, so the parts must hang from it before the
    // second phase. The captures are copies because the callbacks run after this function has
    // returned.
    sequence.InsertCallback(TOGETHER_SECONDS, [parents, cameraAnchor] {
        for (const auto& [part, parent] : parents)
            if (part) part->SetParent(cameraAnchor);
    });
    // The leader is included but has reached its pose already, so it stands still from 0.8 to 1.2
    // seconds while the others settle.
    for (const CustomizationBrickAnimationData& move : moves)
        InsertMove(sequence, move, TOGETHER_SECONDS, APART_SECONDS);
    sequence.AppendCallback([parents, cameraAnchor] {
        for (const auto& [part, parent] : parents)
            if (part && parent) part->SetParent(parent);
        cameraAnchor->GetSceneObject()->Destroy();
    });
    return sequence.OnUpdate(std::move(onAnimationSequenceUpdate)).OnComplete(std::move(onComplete));
}

} // namespace QudaPlatform::TransitionUtils
