#pragma once

namespace Engine {

// clang-format off
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    /// Runs linearly there and back, one pass for each whole unit of the amplitude.
    Flash,
};
// clang-format on

/// A named easing with the parameters that some of them take.
struct Easing {
    static constexpr float DEFAULT_AMPLITUDE = 1.70158f;

    Ease Kind = Ease::OutQuad;
    /// The overshoot of the back easings, the amplitude of the elastic ones.
    float Amplitude = DEFAULT_AMPLITUDE;
    /// The period of the elastic easings, as a share of the whole; 0 for the usual one.
    float Period = 0;

    /// Maps progress from 0 to 1 to eased progress, which may overshoot.
    float Evaluate(float progress) const;
};

inline float EvaluateEase(Ease ease, float progress) { return Easing{ease}.Evaluate(progress); }

} // namespace Engine
