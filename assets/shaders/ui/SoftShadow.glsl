//! shader Figma/Sdf/FigmaSoftShadow
// The shadow of a rounded rectangle, on a graphic that is larger than the rectangle by the shadow's reach.
//! property _Color color 0 0 0 1
//! property _ShadowSize vector 0 0 0 5
#include "include/RoundedShape.glsl"

#ifndef VERTEX
uniform vec4 _Color;
uniform vec4 _ShadowSize; // right, left, up, down

const float DARKEST = 0.42;

vec4 Shade() {
    float blur = 1.5 * max(max(max(_ShadowSize.x, _ShadowSize.y), max(_ShadowSize.z, _ShadowSize.w)), 1.0);
    float radius = 0.5 * _Rounding + min(_ShadowSize.x, _ShadowSize.y);
    float shadow = smoothstep(0.0, blur, -InsetDistance(vec4(0.0), radius));
    // It is left out behind the rectangle, where it would show through during a fade.
    float outside = saturate(InsetDistance(_ShadowSize.yxzw, 0.5 * _Rounding) + 2.0);
    return vec4(_Color.rgb, _Color.a * DARKEST * shadow * outside) * vColor;
}
#endif
