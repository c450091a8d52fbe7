#pragma once

#include "engine/tween/Tween.h"
#include "framework/agents/HighRefreshRate.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {

/// The round button on the right edge that reopens the closing moment. It stands on a place of its own at (0, 0).
class ClosingMomentHandle final : public Component {
public:
    static Ui::Node Template();

    Handle<ConfigurableButton> Button;

    /// Shows it at the foot of the screen, and gives its rectangle.
    RectTransform* Enable();
    void EnableAndAnimateIn();
    void Disable() { Button->GetSceneObject()->SetActive(false); }

    void Fade(bool visibility, bool immediate, Action<> onComplete);
    void FlyIn(bool visibility, bool immediate, Action<> onComplete);
    void MoveHome(bool visibility, bool immediate, Action<> onComplete);
    void Flash(float duration, Action<> onComplete);

private:
    bool IsActive() const { return Button->GetSceneObject()->ActiveSelf(); }
    Sequence Animation(Action<> onComplete);

    Handle<CanvasGroup> _group;
    Sequence _visibilitySequence;
    bool _isFadingIn = false;
};

} // namespace QudaPlatform
