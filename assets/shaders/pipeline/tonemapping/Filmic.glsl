//! shader Hidden/TRP/Tonemapping/Filmic
#include "include/ToneCurve.glsl"

// Hejl and Burgess-Dawson; the formula includes a gamma of 2.2, which is taken out again.
vec3 ToneCurve(vec3 x) {
    x = max(x - 0.004, 0.0);
    return pow(x * (6.2 * x + 0.5) / (x * (6.2 * x + 1.7) + 0.06), vec3(2.2));
}
