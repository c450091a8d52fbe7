/*
 * Splits the keyframes of a pair of lights into separate hue, saturation and value curves for each
 * light, and samples them at a time in milliseconds. Value stays out of the colour and is returned
 * as the intensity.
 */
#pragma once

#include <vector>

#include "engine/math/Curve.h"
#include "timeline-data/side-data/LumoProximityBrickData.h"

namespace QudaPlatform {
using namespace Engine;

/// The colour of a light at full brightness, and how much of that it gives.
struct LumoLightValue {
    Engine::Color Color;
    float Intensity = 0;
};

/// A light animation as curves that reach every keyframe smoothly.
class LumoProximityBrickAnimationCurves {
public:
    explicit LumoProximityBrickAnimationCurves(const std::vector<LumoProximityLightAnimationKeyframe>& keyframes) {
        for (const LumoProximityLightAnimationKeyframe& key : keyframes) {
            _first.AddKey(key.TimeMs, {key.HueLight1, key.SaturationLight1, key.ValueLight1});
            _second.AddKey(key.TimeMs, {key.HueLight2, key.SaturationLight2, key.ValueLight2});
        }
    }

    LumoLightValue EvaluateColorWithIntensity(float timeMilliseconds, bool isFirstLight) const {
        const LightCurves& light = isFirstLight ? _first : _second;
        // The colour is built with a value of 1, so that dimming is not counted twice: where the
        // value curve gives 0.25, the colour stays fully bright and the intensity is 0.25.
        return {Color::FromHsv({light.Hue.Evaluate(timeMilliseconds), light.Saturation.Evaluate(timeMilliseconds), 1}),
                light.Value.Evaluate(timeMilliseconds)};
    }

private:
    struct LightCurves {
        Curve Hue;
        Curve Saturation;
        Curve Value;

        void AddKey(float time, Hsv key) {
            Hue.AddKey({time, key.h});
            Saturation.AddKey({time, key.s});
            Value.AddKey({time, key.v});
        }
    };

    LightCurves _first;
    LightCurves _second;
};

} // namespace QudaPlatform
