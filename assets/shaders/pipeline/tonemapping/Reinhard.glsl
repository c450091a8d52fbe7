//! shader Hidden/TRP/Tonemapping/Reinhard
#include "include/ToneCurve.glsl"

vec3 ToneCurve(vec3 x) { return x / (1.0 + x); }
