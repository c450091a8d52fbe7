//! shader Hidden/TRP/Tonemapping/Uchimura
#include "include/ToneCurve.glsl"

// A toe, a straight section and a shoulder.
vec3 ToneCurve(vec3 x) {
    const float PEAK = 1.0, CONTRAST = 1.0, START = 0.22, LENGTH = 0.4, BLACK = 1.33;
    float straightEnd = START + (PEAK - START) * LENGTH / CONTRAST;
    float shoulderStart = START + CONTRAST * (straightEnd - START);
    vec3 toe = START * pow(x / START, vec3(BLACK));
    vec3 straight = START + CONTRAST * (x - START);
    vec3 shoulder = PEAK - (PEAK - shoulderStart) * exp(-CONTRAST / (PEAK - shoulderStart) * (x - straightEnd));
    return mix(mix(toe, straight, smoothstep(0.0, START, x)), shoulder, step(straightEnd, x));
}
