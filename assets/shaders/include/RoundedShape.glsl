// For interface shaders that draw a rounded shape as large as their graphic.
//! property _Rounding float 0
//! property _WidthHeight vector 100 100 0 0
#include "include/Interface.glsl"

#ifndef VERTEX
uniform float _Rounding;
uniform vec4 _WidthHeight;

// From the graphic's centre, in its own units.
vec2 Point() { return (vPlace - 0.5) * _WidthHeight.xy; }

// To the edge of a box that lies inside the graphic's by insets at the left, right, top and bottom.
float InsetDistance(vec4 insets, float radius) {
    vec2 center = 0.5 * (insets.xw - insets.yz);
    return BoxDistance(Point() - center, _WidthHeight.xy - insets.xw - insets.yz, radius);
}
#endif
