// For interface shaders that blend two colours.
//! property _Color1 color 1 1 1 1
//! property _Color2 color 1 1 1 1
//! property _GradientEnd float 1
#define INTERFACE_VERTEX
#include "include/Interface.glsl"

uniform vec4 _Color1;
uniform vec4 _Color2;
// The two colours in sRGB: the same for every pixel, and dear for a software rasteriser to convert at each.
flat VARYING vec3 vSrgb1;
flat VARYING vec3 vSrgb2;
// The second colour as the gradient ends in it, for the plain part beyond its end.
flat VARYING vec4 vEndColor;

#ifdef VERTEX
void InterfaceVertex() {
    vec3 first = LinearToSrgb(_Color1.rgb), second = LinearToSrgb(_Color2.rgb);
    vSrgb1 = first;
    vSrgb2 = second;
    vEndColor = vec4(SrgbToLinear(mix(first, second, 1.0)), mix(_Color1.a, _Color2.a, 1.0));
}
#else
uniform float _GradientEnd;

// Blends in sRGB, as designers' tools do.
vec4 Gradient(float position, float start) {
#ifdef PLAIN_PART
    return vEndColor * vColor;
#else
    float progress = saturate((position - start) / max(_GradientEnd - start, 1e-5));
    vec3 color = mix(vSrgb1, vSrgb2, progress);
    return vec4(SrgbToLinear(color), mix(_Color1.a, _Color2.a, progress)) * vColor;
#endif
}
#endif
