//! shader TRP/Unlit/Color
// A flat colour; with the outline, a rim keeps it readable in front of bricks of the same colour.
//! keywords _USEOUTLINE
#include "include/GuideStrip.glsl"

#ifdef FRAGMENT
void main() {
    outColor = _Color;
#ifdef _USEOUTLINE
    float fromSide = PixelsFromSide();
    vec3 rim = MaxComponent(_Color.rgb) < 0.05 ? vec3(0.9) : _Color.rgb * 0.12;
    // A thin line keeps its colour in the middle.
    float isCore = max(smoothstep(0.9, 1.7, fromSide), 1.0 - smoothstep(0.2, 0.35, abs(vUv.y - 0.5)));
    outColor = vec4(mix(rim, _Color.rgb, isCore), _Color.a * saturate(fromSide + 0.35));
#endif
}
#endif
