//! shader Figma/Sdf/LinearGradient
//! property _GradientStart float 0
//! property _GradientDirection float 1
#include "include/Gradient.glsl"

#ifndef VERTEX
uniform float _GradientStart;
uniform float _GradientDirection; // 0 rightwards, 1 downwards, 2 leftwards, 3 upwards

vec4 Shade() {
    vec4 positions = vec4(vPlace.x, 1.0 - vPlace.y, 1.0 - vPlace.x, vPlace.y);
    return Gradient(positions[int(_GradientDirection) & 3], _GradientStart);
}
#endif
