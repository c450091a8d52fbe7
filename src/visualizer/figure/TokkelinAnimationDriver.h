#pragma once

#include "engine/animation/Animator.h"
#include "scene/UndoScopes.h"
#include "visualizer/figure/TokkelinResourceProvider.h"

namespace QudaPlatform {

/// Names the bones, attachment points and meshes of the figure's rig. The figure faces along the rig's forward axis.
class TokkelAnimationComponent final : public Component {
public:
    /// Coincides with the hip brick.
    Handle<Transform> HipOffset;
    Handle<Transform> Head, HeadAttachments, Neck, NeckAttachments, Torso;
    Handle<Transform> RightHand, LeftHand, LeftFootAttachments, RightFootAttachments;
    Handle<Transform> HeadMesh, TorsoMesh, LeftArmMesh, RightArmMesh, LeftHandMesh, RightHandMesh;
    Handle<Transform> HipMesh, LeftLegMesh, RightLegMesh;
    Handle<Engine::Animator> Animator;
};

/// Moves an object on from each freshly animated pose.
struct TransformationOffsetHandler {
    Engine::Handle<Transform> Target;
    Vector3 LocalPositionOffset;
    Quaternion LocalRotationOffset;

    void Handle() const;
};

using OffsetHandler = TransformationOffsetHandler;

/// An animated rig that stands in for a built figure, until it is disposed.
class TokkelinAnimationDriver final : public Object, public virtual IDisposable {
public:
    Handle<SceneObject> Root;
    Handle<Engine::Animator> Animator;
    Handle<TokkelAnimationComponent> TokkelinAnimationComponent;
    TransformReparentScope ReparentScope;
    /// Others may add to it.
    QudaPlatform::RestoreActionScope RestoreActionScope;
    std::vector<OffsetHandler> OffsetHandlers;

    /// Restores every brick, and destroys the rig.
    void Dispose() override;

private:
    void Construct() override;
    void OnDestroy() override { Dispose(); }
    void ApplyOffsets();

    bool _isTornDown = false;
};

namespace TokkelAnimationDriverFactory {

/// The bricks must hold a whole figure: see `TokkelinAnimationUtility::ValidateFigure`.
Ref<TokkelinAnimationDriver> Create(const TokkelinAnimationArgs& args);
/// The clips that the identifiers name; all of them when there are no identifiers, or when none matches.
Ref<AnimationCollection> GetFilteredCollection(const std::optional<std::vector<std::string>>& identifiers,
                                               Ref<AnimationCollection> collection);

} // namespace TokkelAnimationDriverFactory

} // namespace QudaPlatform
