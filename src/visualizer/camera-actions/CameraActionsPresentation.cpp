/*
 * Builds the two round camera buttons and animates them in and out. The template fills each
 * button's handles, OnCreate forwards the clicks as events, and the public show and hide calls end
 * in one fade routine that runs once per button. Each fade looks at the other button's state, so
 * that opposite fades follow one another instead of overlapping.
 */
#include "visualizer/camera-actions/CameraActionsPresentation.h"

#include "engine/ui/UiTweens.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<CameraActionsPresentation> TEMPLATE{"Presentations/CameraActions"};

constexpr const char* CLICK_SOUND = "id_brick_zoom";
constexpr const char* CALLOUT_GLYPH = "zoom_in";

} // namespace

Ui::Node CameraActionsPresentation::Template() {
    using namespace Kit;
    using Self = CameraActionsPresentation;
    // The same field is passed twice, so one FadingButton receives both the button and the group
    // that fades it.
    const auto place = [](Node button, FadingButton Self::* field, float y) {
        return button.At(Align::Right, {0, y})
            .Group()
            .Into(field, &FadingButton::Button)
            .Into(field, &FadingButton::Group);
    };
    // The buttons sit at plus and minus this offset, which puts their anchors 60 or 76 points
    // apart.
    const float offset = ByDevice(30, 38);
    // clang-format off
    return Node().Screen().Children({
        SafeArea().Children({
            place(RoundButton("ResetCamera", Types::Icon::Restart), &Self::_reset, offset),
            place(RoundButton("Callout", Types::Icon::ModelExplorer), &Self::_callout, -offset).Children({
                Picture("Selected", Sprites::Ring(0.07f), Colors::Blue700)
                    .IgnoreLayout().Stretch(-4).Inactive().Into(&Self::_calloutButtonBackgroundOverlay),
            }),
        }),
    });
    // clang-format on
}

void CameraActionsPresentation::OnCreate() {
    _reset.Button->SetAudioId(CLICK_SOUND);
    _callout.Button->SetAudioId(CLICK_SOUND);
    // Goes with SetCalloutButtonState, which gives the icon its own colour.
    _callout.Button->GetOptions()->useOverwriteIconColor = true;
    _reset.Button->OnClick += Bind(this, [this] { ResetButtonClicked(); });
    _callout.Button->OnClick += Bind(this, [this] { CalloutButtonClicked(); });
}

void CameraActionsPresentation::SetCalloutButtonState(bool isSelected) {
    // Replaces the icon from the template, in the unselected state too.
    _callout.Button->SetIcon(Sprites::Icon(CALLOUT_GLYPH), isSelected ? Colors::Blue700 : Colors::Icon::Default);
    _calloutButtonBackgroundOverlay->SetActive(isSelected);
}

void CameraActionsPresentation::SetLocked(CameraActionButton buttons, bool locked) {
    if (HasFlag(buttons, CameraActionButton::ResetCamera)) _reset.Button->SetLocked(locked);
    if (HasFlag(buttons, CameraActionButton::Callout)) _callout.Button->SetLocked(locked);
}

void CameraActionsPresentation::Fade(CameraActionButton buttons, bool fadeIn, float duration,
                                     const Action<>& onComplete) {
    if (HasFlag(buttons, CameraActionButton::ResetCamera)) Fade(_reset, _callout, fadeIn, duration, onComplete);
    if (HasFlag(buttons, CameraActionButton::Callout)) Fade(_callout, _reset, fadeIn, duration, onComplete);
}

void CameraActionsPresentation::Fade(FadingButton& button, const FadingButton& other, bool fadeIn, float duration,
                                     Action<> onComplete) {
    button.IsFadingIn = fadeIn;
    // Waits only for a running fade in the opposite direction. If the other button is 0.1 s into a
    // 0.25 s fade-out, this one starts after the remaining 0.15 s.
    const bool waitsForOther = other.IsFadingIn != fadeIn && other.Fade.IsActive();
    const float delay = waitsForOther ? other.Fade.Duration() - other.Fade.Elapsed() : 0;
    // The object is switched on when the fade starts, after the delay. A fade-out needs nothing
    // here, as the object has to stay active until it has vanished.
    const auto begin = [&button, fadeIn] {
        if (fadeIn) button.Button->GetSceneObject()->SetActive(true);
    };
    // Runs last, so a hidden button becomes interactable only once it has faded in. The lambda
    // holds a reference to a member of this object, which is why Destroy kills the fades.
    const auto end = [&button, fadeIn, onComplete] {
        button.Group->SetInteractable(fadeIn);
        button.Button->GetSceneObject()->SetActive(fadeIn);
        onComplete();
    };

    // Stops the earlier fade before a new one drives the same group's opacity.
    button.Fade.Kill();
    button.Fade = Tweens::Fade(button.Group, fadeIn ? 1 : 0, duration)
                      .SetDelay(delay)
                      .SetEase(Ease::InOutQuad)
                      .OnStart(Bind(this, begin))
                      .OnComplete(Bind(this, end));
    // Finishes inside the call, so an immediate show or hide with no delay is in effect on return.
    if (duration == 0 && delay == 0) button.Fade.Complete();
}

void CameraActionsPresentation::Destroy() {
    _reset.Fade.Kill();
    _callout.Fade.Kill();
    Presentation::Destroy();
}

} // namespace QudaPlatform
