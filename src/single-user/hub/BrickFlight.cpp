/*
 * Moves bricks between two views by animating their parts in front of a camera that does not move.
 * GetAnimationPositionsFromView lays out the target view, pairs bricks and parts through their
 * equality comparers, and expresses each end pose in the target camera's frame. Fly puts an anchor
 * where the current camera stands and uses those poses as local poses under it, so the parts end
 * up looking as the target camera would see them. Its two phases share the parent links, which is
 * why reparenting and tweens have to stay in step.
 */
#include "single-user/hub/BrickFlight.h"

#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "engine/tween/Tweens.h"
#include "framework/helpers/MathHelpers.h"
#include "scene/SceneBrick.h"
#include "scene/SceneBrickExtensions.h"
#include "scene/ScenePart.h"
#include "scene/UndoScopes.h"
#include "timeline/data/ViewInfo.h"
#include "timeline/explosions/IExplosionsManager.h"

#include <algorithm>
#include <unordered_set>

namespace QudaPlatform::BrickFlight {
namespace {

// The phases follow one another, so a flight takes 0.8 + 0.4 = 1.2 in all.
constexpr float GROUP_MOVE_DURATION = 0.8f;
constexpr float PART_MOVE_DURATION = 0.4f;
constexpr float GROUPING_TOLERANCE = 0.01f;

ScenePart* FindTwin(const ScenePart* part, const SceneBrick& brick) {
    for (ScenePart* candidate : brick.Parts)
        if (ScenePartEqualityComparer()(part, candidate)) return candidate;
    return nullptr;
}

/// The first of the largest group of parts that all have to turn alike.
const CustomizationBrickAnimationData& FindLeader(const EndPoses& poses) {
    struct Group {
        Quaternion Turn;
        const CustomizationBrickAnimationData* First;
        int Size = 0;
    };
    const ToleranceQuaternionEqualityComparer isAlike{GROUPING_TOLERANCE};
    std::vector<Group> groups;
    for (const auto& pose : poses) {
        // Parts with an equal turn keep the right orientation when they are moved as one rigid
        // body. About one axis, a part going from 90 to 30 degrees and one going from 70 to 10
        // both have a turn of 60, so neither has to rotate in the second phase.
        const Quaternion turn = pose.Part->GetTransform()->Rotation() * pose.FinalRotation.Inverse();
        auto group = std::ranges::find_if(groups, [&](const Group& known) { return isAlike(known.Turn, turn); });
        if (group == groups.end()) group = groups.insert(group, {turn, &pose});
        ++group->Size;
    }
    // With turns of 60, 0, 60, 0, 60 the groups count 3 and 2, and the first pose leads. Among
    // equal sizes the earliest group wins. An empty list has no maximum, and the result refers
    // into `poses`, which must outlive it.
    return *std::ranges::max(groups, {}, &Group::Size).First;
}

// The final poses are relative to the camera, so as local values they fit only a part that hangs
// directly under the anchor while its tween runs.
void AddMove(const Sequence& sequence, const CustomizationBrickAnimationData& pose, float start, float duration) {
    Transform* part = pose.Part->GetTransform();
    sequence.Insert(start, Tweens::LocalMove(part, pose.FinalPosition, duration))
        .Insert(start, Tweens::LocalRotate(part, pose.FinalRotation, duration));
}

// The leader is in `poses` too and cannot become its own parent, hence the second test.
void HangUnder(Transform* parent, const EndPoses& poses) {
    for (const auto& pose : poses)
        if (pose.Part && pose.Part->GetTransform() != parent) pose.Part->GetTransform()->SetParent(parent);
}

} // namespace

EndPoses GetAnimationPositionsFromView(const AnimationsViewData& from, const AnimationsViewData& to,
                                       const SceneBrickList& bricks, bool reposition) {
    // A shared manager still serves the source view, so the target's explosions are set
    // temporarily and can be reverted below. A separate manager simply takes them.
    if (from.ExplosionsManager == to.ExplosionsManager) {
        to.ExplosionsManager->SetTemporaryExplosions(to.ViewInfo);
    } else {
        to.ExplosionsManager->SetExplosions(to.ViewInfo);
        to.ExplosionsManager->ApplyExplosions();
    }

    const SharedSceneBrickList& otherBricks = (reposition ? from : to).ViewInfo->ActiveBricks;
    // Hashes and compares through the comparer instead of by address, since the two views hold
    // different objects for the same brick.
    const std::unordered_set<const SceneBrick*, SceneBrickEqualityComparer, SceneBrickEqualityComparer> twins(
        otherBricks.begin(), otherBricks.end());
    const Quaternion intoCamera = to.CameraRotation.Inverse();

    EndPoses poses;
    for (const SceneBrick* brick : bricks) {
        const auto twinBrick = twins.find(brick);
        if (twinBrick == twins.end()) {
            Log::Warning("Unable to find corresponding brick in the target view");
            continue;
        }
        for (ScenePart* part : brick->Parts) {
            const ScenePart* twin = FindTwin(part, **twinBrick);
            if (!twin) {
                Log::Warning("Unable to find corresponding part in the target view");
                continue;
            }
            // In both cases this is the pose in the `to` view: the part's own when repositioning,
            // otherwise its twin's. It must be read before the part is moved below.
            const auto end = TransformData::FromTransform(*(reposition ? part : twin)->GetTransform());
            auto& pose = poses.emplace_back();
            pose.Part = part;
            // For an unrotated camera at (0, 0, 10), an end at (0, 2, 15) becomes (0, 2, 5).
            pose.FinalPosition = intoCamera * (end.Position - to.CameraPosition);
            pose.FinalRotation = intoCamera * end.Rotation;
            if (reposition) TransformData::FromTransform(*twin->GetTransform()).ApplyToTransform(*part->GetTransform());
        }
    }

    // Reverting has to wait until the loop has read the exploded transforms.
    to.ExplosionsManager->RevertTemporaryExplosions();
    to.ExplosionsManager->SetArrowsVisibility(false);
    return poses;
}

// `poses` is taken by value because a coroutine may outlive its caller's variables while it is
// suspended.
Routine Fly(EndPoses poses, Handle<Transform> camera, Action<> onUpdate) {
    const Handle<SceneObject> anchor = SceneObject::Create("Animation camera anchor between views");
    TransformData::FromTransform(*camera).ApplyToTransform(*anchor->GetTransform());
    const Sequence flight = Sequence::Create(anchor).OnUpdate(std::move(onUpdate));

    TransformReparentScope parents;
    // The original parents are recorded before the first SetParent below; afterwards they could no
    // longer be found.
    for (const auto& pose : poses) parents.Add(pose.Part->GetTransform());
    // Runs on completion, exception or destruction of the suspended routine. The tweens stop first
    // so that no callback reparents again, and the parts leave the anchor before it is destroyed,
    // or they would go down with it.
    const ScopeExit land([&] {
        flight.Kill();
        parents.Dispose();
        if (anchor) anchor->Destroy();
    });

    const CustomizationBrickAnimationData& leader = FindLeader(poses);
    // In the first phase only the leader is tweened; the others hang under it and are carried
    // along.
    leader.Part->GetTransform()->SetParent(anchor->GetTransform());
    HangUnder(leader.Part->GetTransform(), poses);
    AddMove(flight, leader, 0, GROUP_MOVE_DURATION);

    // The second moves need the parts directly under the anchor, so they change parents at the
    // moment the group arrives. The leader is there already, and its second move changes nothing.
    flight.InsertCallback(GROUP_MOVE_DURATION, [anchor, poses] { HangUnder(anchor->GetTransform(), poses); });
    for (const auto& pose : poses) AddMove(flight, pose, GROUP_MOVE_DURATION, PART_MOVE_DURATION);
    co_await flight;
}

} // namespace QudaPlatform::BrickFlight
