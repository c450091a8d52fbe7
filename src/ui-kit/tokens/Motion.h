/*
 * Fixes the easing, length and depth of button presses as compile-time constants, with one shape
 * for buttons that shrink and another for buttons that sink.
 */
#pragma once

#include "engine/tween/Ease.h"
#include "ui-kit/tokens/Types.h"

namespace QudaPlatform::Morvik {

namespace Easing {
inline constexpr Ease Default = Ease::InOutQuad;
inline constexpr Ease EaseOutBack = Ease::OutBack;
inline constexpr Ease EaseInOutQuart = Ease::InOutQuart;
} // namespace Easing

/// How buttons answer a press; durations are in seconds.
namespace Motion {

struct ScalePress {
    // Qualified because the member takes the type's own name.
    Engine::Ease Ease;
    float Duration;
    // A factor, not points: at 0.9, a 100-point button shrinks to 90.
    float PressedScale;
};

struct SinkPress {
    Engine::Ease Ease;
    float Duration;
    float PressedShadowSize;
};

inline constexpr ScalePress IconButtonAnimation{Easing::Default, 0.2f, 0.9f};
inline constexpr ScalePress FlatButtonAnimation{Easing::Default, 0.2f, 0.95f};
inline constexpr SinkPress ElevatedButtonAnimation{Easing::Default, 0.15f, 3};

} // namespace Motion

} // namespace QudaPlatform::Morvik
