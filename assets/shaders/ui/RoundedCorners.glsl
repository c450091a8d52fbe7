//! shader UI/RoundedCorners
//! property _WidthHeightRadius vector 1 1 0 0
#include "include/Interface.glsl"

#ifndef VERTEX
uniform vec4 _WidthHeightRadius;

vec4 Shade() {
    vec2 point = (vPlace - 0.5) * _WidthHeightRadius.xy;
    float coverage = Coverage(BoxDistance(point, _WidthHeightRadius.xy, _WidthHeightRadius.z), point);
    return MainTexture() * vColor * vec4(1.0, 1.0, 1.0, coverage);
}
#endif
