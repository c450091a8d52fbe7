/*
 * Declares the view of the camera buttons: tap events going out, and show, hide, highlight and
 * lock calls coming in. The calls without a button argument cover both buttons, and timed and
 * immediate variants share the private Fade overloads.
 */
#pragma once

#include "engine/tween/Tween.h"
#include "framework/agents/Presentation.h"
#include "ui-kit/Kit.h"
#include "visualizer/camera-actions/ICameraActionsControl.h"

namespace QudaPlatform {

/// Two round buttons at the right edge of the screen. One that fades in waits until the other has faded out.
class CameraActionsPresentation final : public Presentation {
public:
    // Also fills the private handles below, which OnCreate relies on.
    static Ui::Node Template();

    Event<> ResetButtonClicked;
    Event<> CalloutButtonClicked;

    /// The callback runs once for each button.
    void ShowButton(CameraActionButton buttons, Action<> onComplete = {}) {
        Fade(buttons, true, FADE_DURATION, onComplete);
    }
    void HideButton(CameraActionButton buttons, Action<> onComplete = {}) {
        Fade(buttons, false, FADE_DURATION, onComplete);
    }
    // A duration of 0 makes the fade complete at once, unless it has to wait for the other button.
    void ShowImmediate(CameraActionButton buttons) { Fade(buttons, true, 0, {}); }
    void SetCalloutButtonState(bool isSelected);
    void SetLocked(CameraActionButton buttons, bool locked);

    void Show(Action<> onComplete) override { ShowButton(ALL_BUTTONS, std::move(onComplete)); }
    void Hide(Action<> onComplete) override { HideButton(ALL_BUTTONS, std::move(onComplete)); }
    void ShowImmediate() override { ShowImmediate(ALL_BUTTONS); }
    void HideImmediate() override { Fade(ALL_BUTTONS, false, 0, {}); }
    void Destroy() override;

private:
    static constexpr float FADE_DURATION = 0.25f;
    static constexpr CameraActionButton ALL_BUTTONS = CameraActionButton::ResetCamera | CameraActionButton::Callout;

    struct FadingButton {
        Handle<ConfigurableButton> Button;
        Handle<CanvasGroup> Group;
        // Kept so that a later fade can replace it and the other button can read its remaining
        // time.
        Tween Fade;
        // The direction of the latest fade. It keeps its value after the fade ends, so it says
        // something about overlap only together with Fade.IsActive().
        bool IsFadingIn = false;
    };

    void OnCreate() override;
    void Fade(CameraActionButton buttons, bool fadeIn, float duration, const Action<>& onComplete);
    void Fade(FadingButton& button, const FadingButton& other, bool fadeIn, float duration, Action<> onComplete);

    FadingButton _reset;
    FadingButton _callout;
    Handle<SceneObject> _calloutButtonBackgroundOverlay;
};

using ICameraActionsPresentation = CameraActionsPresentation;

} // namespace QudaPlatform
