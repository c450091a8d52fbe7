//! shader Hidden/TRP/FinalPass
// Draws the outline on the lower side of every border between two marks.
#include "include/FullScreen.glsl"

#ifdef FRAGMENT
uniform sampler2D _Albedo;
uniform sampler2D _MarkTex;
uniform vec4 _TexelSize;
uniform vec4 _OutlineColor;

const int TAPS = 12;
// Eight taps on the rim, and four inside it for shapes thinner than the outline.
const vec2 KERNEL[TAPS] = vec2[](vec2(1, 0), vec2(0.707, 0.707), vec2(0, 1), vec2(-0.707, 0.707), vec2(-1, 0),
                                 vec2(-0.707, -0.707), vec2(0, -1), vec2(0.707, -0.707), vec2(0.6, 0.25),
                                 vec2(-0.25, 0.6), vec2(-0.6, -0.25), vec2(0.25, -0.6));

float MarkAt(vec2 uv) { return dot(Nearest(_MarkTex, uv).rg, vec2(1.0, 0.001)); }

void main() {
    float own = MarkAt(vUv);
    float higher = 0.0;
    for (int i = 0; i < TAPS; i++) higher += MarkAt(vUv + KERNEL[i] * _TexelSize.xy) > own ? 1.0 : 0.0;
    outColor = Over(vec4(_OutlineColor.rgb, _OutlineColor.a * saturate(higher * 0.45)), texture(_Albedo, vUv));
}
#endif
