#pragma once

#include <optional>

#include "engine/math/Curve.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiComponent.h"

namespace QudaPlatform {

using namespace Engine;

/// Shows its element by fading it in as it jumps up into place, and hides it by fading. It needs a canvas group.
class ElementShowHideTween final : public UiComponent {
public:
    float ShowFadeDuration = 0.75f;
    float ShowJumpDuration = 0.75f;
    float HideDuration = 0.75f;
    Curve ShowCurve = Curve::Smooth({{0, 0}, {0.6f, 1.12f}, {1, 1}});

    bool IsVisible() const { return _isVisible; }
    bool IsAnimating() const { return _currentTween.IsActive(); }

    void Show(bool immediate);
    void Hide(bool immediate);

private:
    Tween _currentTween;
    /// Where it stood when it was first shown.
    std::optional<Vector2> _startPosition;
    bool _isVisible = true;
};

} // namespace QudaPlatform
