//! shader Hidden/TRP/Tonemapping/Uncharted2
#include "include/ToneCurve.glsl"

vec3 Hable(vec3 x) {
    const float A = 0.15, B = 0.5, C = 0.1, D = 0.2, E = 0.02, F = 0.3;
    return (x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F) - E / F;
}

vec3 ToneCurve(vec3 x) {
    const float EXPOSURE = 2.0, WHITE = 11.2;
    return Hable(EXPOSURE * x) / Hable(vec3(WHITE));
}
