// A light animation's keyframes, read from CSV and played as a light brick plays them.

#include "fuzz/FuzzSupport.h"
#include "timeline/services/LumoProximityBrickService.h"
#include "visualizer/lights/LumoProximityBrickAnimationCurves.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace QudaPlatform;
    const auto keyframes = LumoProximityBrickDataAccess::ParseKeyframes(Fuzzing::AsText(data, size));
    const LumoProximityBrickAnimationCurves curves(keyframes);
    for (const LumoProximityLightAnimationKeyframe& key : keyframes) {
        for (const float time : {key.TimeMs - 1, key.TimeMs, key.TimeMs + 0.5f}) {
            curves.EvaluateColorWithIntensity(time, true);
            curves.EvaluateColorWithIntensity(time, false);
        }
    }
    return 0;
}
