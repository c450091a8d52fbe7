//! shader Hidden/TRP/Tonemapping/Unreal
#include "include/ToneCurve.glsl"

// The formula includes a gamma of 2.2, which is taken out again.
vec3 ToneCurve(vec3 x) { return pow(x / (x + 0.155) * 1.019, vec3(2.2)); }
