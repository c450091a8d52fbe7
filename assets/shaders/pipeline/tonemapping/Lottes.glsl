//! shader Hidden/TRP/Tonemapping/Lottes
#include "include/ToneCurve.glsl"

vec3 ToneCurve(vec3 x) {
    const float A = 1.6, D = 0.977, PEAK = 8.0, MID_IN = 0.18, MID_OUT = 0.267;
    float divisor = (pow(PEAK, A * D) - pow(MID_IN, A * D)) * MID_OUT;
    float b = (pow(PEAK, A) * MID_OUT - pow(MID_IN, A)) / divisor;
    float c = (pow(PEAK, A * D) * pow(MID_IN, A) - pow(PEAK, A) * pow(MID_IN, A * D) * MID_OUT) / divisor;
    return pow(x, vec3(A)) / (pow(x, vec3(A * D)) * b + c);
}
