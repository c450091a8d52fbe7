// For interface shaders that blend two colours.
//! property _Color1 color 1 1 1 1
//! property _Color2 color 1 1 1 1
//! property _GradientEnd float 1
#include "include/Interface.glsl"

#ifndef VERTEX
uniform vec4 _Color1;
uniform vec4 _Color2;
uniform float _GradientEnd;

// Blends in sRGB, as designers' tools do.
vec4 Gradient(float position, float start) {
    float progress = saturate((position - start) / max(_GradientEnd - start, 1e-5));
    vec3 color = mix(LinearToSrgb(_Color1.rgb), LinearToSrgb(_Color2.rgb), progress);
    return vec4(SrgbToLinear(color), mix(_Color1.a, _Color2.a, progress)) * vColor;
}
#endif
