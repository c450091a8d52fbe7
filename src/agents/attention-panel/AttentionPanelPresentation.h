/*
 * Declares the view of the hint icons, whose four ways to show and hide all end in one fade method
 * and differ in target alpha, duration and callback.
 */
#pragma once

#include "agents/attention-panel/IAttentionPanelControl.h"
#include "engine/tween/Tween.h"
#include "framework/agents/Presentation.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {

/// A row of round hint icons that fades in and out as one.
class AttentionPanelPresentation final : public Presentation {
public:
    static Ui::Node Template();

    Event<> RotateButtonClicked;

    void SetAttentionIcons(AttentionIcon activeAttentionIcons);
    void SetPosition(Vector3 position) { _icons->SetPosition(position); }
    // The parent is a node of no size at the safe area's top left. SetPosition moves the icons and
    // not the parent, so its place remains the way back.
    void SetDefaultPosition() { SetPosition(_icons->Parent()->Position()); }

    void Show(Action<> onComplete) override { AnimateAlpha(1, FADE_DURATION, std::move(onComplete)); }
    void Hide(Action<> onComplete) override { AnimateAlpha(0, FADE_DURATION, std::move(onComplete)); }
    // A duration of 0 skips the tween, so the icons are fully visible on return.
    void ShowImmediate() override { AnimateAlpha(1, 0); }
    void HideImmediate() override { AnimateAlpha(0, 0); }

private:
    static constexpr float FADE_DURATION = 0.5f;

    void OnCreate() override;
    void AnimateAlpha(float targetAlpha, float duration, Action<> onComplete = {});

    Handle<CanvasGroup> _canvasGroup;
    Handle<RectTransform> _icons;
    Handle<SceneObject> _dontShootIcon;
    Handle<ConfigurableButton> _rotationIcon;
    Handle<SceneObject> _clickIcon;
    // Kept so that the next change can stop a fade that is still running.
    Tween _fade;
};

} // namespace QudaPlatform
