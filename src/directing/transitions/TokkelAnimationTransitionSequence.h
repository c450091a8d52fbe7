#pragma once

#include "directing/BaseTransitionSequence.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "visualizer/figure/TokkelinResourceProvider.h"

namespace QudaPlatform {

class ITrackingService;
class TokkelinAnimationDriver;

/// Celebrates a finished toy figure: it comes alive, the camera swings round to face it, and it plays until a tap on
/// Next.
class TokkelAnimationTransitionSequence : public BaseTransitionSequence, public virtual IProceedableSequence {
public:
    TokkelAnimationTransitionSequence(TokkelinAnimationArgs args, Ref<InstructionsTransitionContext> context,
                                      Ref<ITrackingService> trackingService)
        : BaseTransitionSequence(std::move(context)),
          _args(std::move(args)),
          _trackingService(std::move(trackingService)) {}

    /// The play ends in the next frame, or once the camera has arrived.
    void Proceed() override { _tearDownCancellation.Cancel(); }
    bool ShouldCompleteTransitionAfterProceeding() const override { return false; }

    SceneBrickList GetHandAttachmentBricks() const;

    /// Sweeps the camera over a sphere whose centre glides from one pivot to the other, looking at that centre.
    static Tween TweenCameraAroundPivot(Transform* camera, Vector3 startPivot, Vector3 endPivot,
                                        Vector3 startCameraPosition, Vector3 endCameraPosition, float duration,
                                        Vector3 up);

protected:
    Task<> PlaySequence() override;
    void Cleanup() override;

private:
    void AssembleFigure();
    Task<> HideOtherBricks();
    void LightFigure();
    Tween CameraTween() const;
    Tween CameraShake() const;
    void SetupParticles();
    Task<> PlaySoundLater(Ref<AudioClip> clip, float delay);
    Transform& Torso() const;

    const TokkelinAnimationArgs _args;
    const Ref<ITrackingService> _trackingService;
    const CancellationTokenSource _tearDownCancellation;
    Ref<TokkelinAnimationDriver> _animationDriver;
    /// Keeps the frame rate up.
    Tween _updateSequence;
    Tween _cameraTween;
    Tween _cameraShake;
    Handle<SceneObject> _particles;
};

} // namespace QudaPlatform
