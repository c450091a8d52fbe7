#pragma once

#include "co-building/step-views/BaseVarnelTimelineViewControl.h"
#include "visualizer/confetti/ConfettiOptions.h"

namespace QudaPlatform {
class ParticleEffects;
}

namespace QudaPlatform::CoBuilding {

/// The server-paced step view's own picture: a full-screen rectangle and the confetti over the model.
class TimelineViewPresentation final : public BaseVarnelTimelineViewPresentation {
public:
    static Ui::Node Template();

    RectTransform* GetRectTransform() const override { return _fullScreenRect; }
    RectTransform* FullScreenRect() const { return _fullScreenRect; }

    void Show(Action<> onComplete) override;
    void ShowImmediate() override { GetSceneObject()->SetActive(true); }
    void Hide(Action<> onComplete) override;
    void HideImmediate() override { GetSceneObject()->SetActive(false); }

    bool IsConfettiImageActive() const;
    void SetConfettiImageActive(bool active);
    void SetConfettiImageRenderTexture(RenderTexture* renderTexture);
    void PlayConfetti(BrickConfettiOptions options);
    /// Leaves confetti that still flies alone.
    void HideConfettiIfNotPlaying();
    bool IsConfettiActive() const { return _isConfettiActive; }

    /// A hardware key that takes the step on, as Next does; one that takes it back; the device's back key.
    Event<> ForwardKeyPressed;
    Event<> BackwardKeyPressed;
    Event<> BackKeyPressed;

private:
    void OnFirstFrame() override;
    void OnUpdate() override;
    void InternalOnDestroy() override;
    void OnParticleSystemStopped() { _isConfettiActive = false; }

    Handle<RectTransform> _fullScreenRect;
    Handle<RawImage> _particleRawImage;
    Handle<ParticleEffects> _particleEffects;
    bool _isConfettiActive = false;
};
using ITimelineViewPresentation = TimelineViewPresentation;

} // namespace QudaPlatform::CoBuilding
