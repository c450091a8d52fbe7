//! shader Hidden/TRP/Tonemapping/ACES
#include "include/ToneCurve.glsl"

// Narkowicz's fit of the ACES curve.
vec3 ToneCurve(vec3 x) { return saturate(x * (2.51 * x + 0.03) / (x * (2.43 * x + 0.59) + 0.14)); }
