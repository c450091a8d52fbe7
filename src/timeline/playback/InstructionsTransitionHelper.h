#pragma once

#include "services/settings/ElementOverviewState.h"
#include "timeline/explosions/IExplosionsManager.h"

namespace QudaPlatform {

/// What a camera needs to know of the parts panel; the panel's control implements it.
class IElementOverviewStateProvider {
public:
    virtual ~IElementOverviewStateProvider() = default;

    virtual ElementOverviewState State() const = 0;
};

/// Tells how the two steps of a change relate, and what that asks of the transitions.
class InstructionsTransitionHelper {
public:
    /// `from` is null when the change starts at no building step. Without `toView` the target's current view is shown.
    InstructionsTransitionHelper(BiStep* from, BiStep* to, bool isForward, ViewInfo* toView = nullptr,
                                 IElementOverviewStateProvider* elementOverviewControl = nullptr);

    Ref<ViewInfo> ToView;
    Ref<BiStep> FromBiStep;
    Ref<BiStep> ToBiStep;
    bool IsForward;
    /// The step that mounts the finished sub-build shows none of it.
    bool SubBuildIsHiddenInMountingStep = false;

    bool IsSameStep() const;
    bool IsSameSubBuild() const;
    /// The target is the step that mounts the source's sub-build.
    bool IsMountingSubBuild() const;
    static bool EvaluateIsMountingSubBuild(const BiStep* from, const BiStep* to);
    /// The target's sub-build is mounted in a step of the source's.
    bool IsEnteringSubBuild() const;
    bool IsEnteringAnySubBuild() const;
    bool IsEnteringSiblingSubBuild() const;
    bool IsEnteringMultibuild() const;
    bool IsGoingToOrFromCallout() const;

    bool HasSubBuildAnimation() const;
    bool HasSmallSubBuildAnimation() const;
    bool HasSubBuildTransition() const;
    bool HasCompletelyDifferentActiveBricksInTheNextStep() const;
    bool AreAllPartsExplodedInFromStep() const;
    bool HasBrickAnimations() const;

    /// The explosions to apply while the bricks fly in.
    ExplosionMask SelectExplosionMask() const;
    std::shared_ptr<StepCameraData> GetToStepActiveCameraData() const { return GetActiveCameraData(ToView); }
    /// The enlarged camera while the parts panel is collapsed or hidden; null for no view.
    std::shared_ptr<StepCameraData> GetActiveCameraData(const ViewInfo* view) const;
    SceneBrickList GetBricksToGhost() const;
    SceneBrickList GetBricksToUnghost() const;

    static std::vector<MekLib::Part*> GetExplodedPartsList(const ExplodeList& explosions);

private:
    /// Whether the target has a moment of its own or an orthographic camera, with which nothing flies.
    bool TargetIsStill() const;

    Handle<IElementOverviewStateProvider> _elementOverviewControl;
};

} // namespace QudaPlatform
