//! shader Hidden/TRP/Tonemapping/Reinhard2
#include "include/ToneCurve.glsl"

vec3 ToneCurve(vec3 x) {
    const float WHITE = 4.0;
    return x * (1.0 + x / (WHITE * WHITE)) / (1.0 + x);
}
