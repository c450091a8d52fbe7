#pragma once

#include "directing/BaseTransitionSequence.h"

namespace QudaPlatform {

class IMultiBuildPreviewControl;

/// The ordinary step change: the ghosts fade while the camera flies, for longer the further it has to go.
class MoveSimpleCameraTransition : public CameraTransitionSequence {
public:
    /// Whether the camera cuts is decided here, once.
    explicit MoveSimpleCameraTransition(Ref<InstructionsTransitionContext> context);

    float CameraAnimationDurationPerUnit = 0.05f;
    float MinCameraAnimationDuration = 0.375f;
    float MaxCameraAnimationDuration = 0.8f;

protected:
    Task<> PreCameraSequence() override;
    Task<> CameraSequence() override;
    Task<> PostCameraSequence() override { return _ghosting; }

private:
    bool ShouldCut() const;
    Task<> FadeGhosts();

    const bool _shouldSkipCameraTransition;
    Task<> _ghosting;
};

/// The move into a step whose model is to be held against the screen, and then its check mark.
class AlignmentValidationTransitionSequence : public MoveSimpleCameraTransition {
public:
    using MoveSimpleCameraTransition::MoveSimpleCameraTransition;

protected:
    Task<> PlaySequence() override;
};

/// A change between sub-builds. A finished one stays while its parent fades in around it; any other fades out.
class ExitSubBuildTransition : public CameraTransitionSequence {
public:
    ExitSubBuildTransition(Ref<InstructionsTransitionContext> context, const InstructionsTransitionHelper& change)
        : CameraTransitionSequence(std::move(context)), _isMountingSubBuild(change.IsMountingSubBuild()) {}

    /// Both are longer for a builder who prefers the parts panel in full screen.
    float FadeDuration() const { return PrefersFullscreen() ? 0.6f : 0.3f; }
    float MoveCameraTime() const { return PrefersFullscreen() ? 0.8f : 0.5f; }

protected:
    Task<> PreCameraSequence() override;
    Task<> CameraSequence() override;
    Task<> PostCameraSequence() override { return {}; }
    void CompleteInternal() override;

private:
    bool PrefersFullscreen() const;
    bool TargetExplodesSubBuild() const;
    Task<> ExecuteMountingSubBuildCameraSequence();
    Task<> ExecuteSmallSubBuildCameraSequence();
    Task<> FadeIn(SceneBrickList bricks);

    const bool _isMountingSubBuild;
};

/// Clears the screen while the preview announces how many copies of a sub-build are needed.
class MultiBuildTransitionSequence : public CameraTransitionSequence {
public:
    MultiBuildTransitionSequence(Ref<InstructionsTransitionContext> context, Handle<IMultiBuildPreviewControl> preview)
        : CameraTransitionSequence(std::move(context)), _multiBuildPreviewControl(std::move(preview)) {}

    float FadeOutBricksTime = 0.7f;

protected:
    Task<> PreCameraSequence() override;
    Task<> CameraSequence() override;
    Task<> PostCameraSequence() override;
    void CompleteInternal() override;

private:
    const Handle<IMultiBuildPreviewControl> _multiBuildPreviewControl;
};

/// Puts the target step in place at once, fully exploded.
class InstantTransitionSequence : public BaseTransitionSequence {
public:
    using BaseTransitionSequence::BaseTransitionSequence;

protected:
    Task<> PlaySequence() override;
    void Cleanup() override;

private:
    void ShowTargetBricks();
};

} // namespace QudaPlatform
