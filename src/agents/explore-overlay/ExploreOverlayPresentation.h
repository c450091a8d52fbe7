/*
 * Declares a view that reports input through events and takes its looks through setters, holding
 * no playback state, so its owner decides what a tap means. Button taps and drags come through
 * handlers added in OnCreate; a tap on the screen comes straight from the pointer interface.
 * OnCreate dereferences the handles, so the template has to have filled them by then.
 */
#pragma once

#include "engine/input/PointerEvents.h"
#include "engine/tween/Tween.h"
#include "framework/agents/Presentation.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {

class DragHandle;

/// A player's controls over the darkened model: play and pause, the speed, and a bar to scrub with.
class ExploreOverlayPresentation final : public Presentation, public virtual IPointerClickHandler {
public:
    static Ui::Node Template();

    Event<> PlayPauseTapped;
    Event<> SpeedButtonTapped;
    Event<> ScreenTapped;
    /// With the finger's place along the bar, from 0 to 1.
    Event<float> ProgressDragStarted;
    Event<float> ProgressDragged;
    Event<float> ProgressDragEnded;

    /// The controls stay invisible until `ShowOverlay`.
    void Show(Action<> onComplete) override;
    // Deactivates the whole view, while HideOverlay only fades the controls and leaves the view
    // active to receive the tap that brings them back.
    void Hide(Action<> onComplete) override;
    void HideImmediate() override { Hide({}); }
    void ShowOverlay(float fadeDuration) { FadeControls(true, fadeDuration); }
    void HideOverlay(float fadeDuration) { FadeControls(false, fadeDuration); }

    // The icon shows what a tap will do, so a playing build gets the pause sign.
    void SetPlayPauseIcon(bool isPlaying) {
        SetIcon(isPlaying ? Types::Icon::MediaPauseSolid : Types::Icon::MediaPlaySolid);
    }
    void SetRestartIcon() { SetIcon(Types::Icon::Restart); }
    void SetSpeedLabel(const std::string& label) { _speedButton->SetText(label); }
    void SetProgress(float normalizedProgress);
    void SetProgressInteractable(bool interactable);

    void OnPointerClick(PointerEventData&) override { ScreenTapped(); }

private:
    void OnCreate() override;
    void FadeControls(bool isVisible, float duration);
    void SetIcon(Types::Icon icon) { _playPauseButton->SetIcon(Kit::IconSprite(icon), Color::Black); }
    float NormalizedPosition(Vector2 screenPoint) const;

    Handle<CanvasGroup> _darkeningCanvasGroup;
    Handle<ConfigurableButton> _playPauseButton;
    Handle<CanvasGroup> _playPauseCanvasGroup;
    Handle<CanvasGroup> _bottomBarCanvasGroup;
    Handle<ConfigurableButton> _speedButton;
    Handle<RectTransform> _progressBarContainer;
    Handle<RectTransform> _progressBarFill;
    Handle<DragHandle> _progressDragHandle;
    // Kept so that the next fade, or Hide, can kill it.
    Sequence _fadeSequence;
};

using IExploreOverlayPresentation = ExploreOverlayPresentation;

} // namespace QudaPlatform
