//! shader Figma/Sdf/FigmaOutline
//! property _Color color 1 1 1 1
//! property _OutlineWidth float 2
#include "include/RoundedShape.glsl"

#ifndef VERTEX
uniform vec4 _Color;
uniform float _OutlineWidth;

vec4 Shade() {
    float distance = InsetDistance(vec4(0.0), 0.5 * _Rounding);
    float line = Coverage(distance, Point()) - Coverage(distance + _OutlineWidth, Point());
    // _Color repeats the graphic's colour, whose alpha must count only once.
    return vec4(_Color.rgb, vColor.a * line);
}
#endif
