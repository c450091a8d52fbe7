//! shader Figma/Sdf/FigmaCornerRounding
// An image with rounded corners. Here _Rounding is the radius itself.
#include "include/RoundedShape.glsl"

#ifndef VERTEX
vec4 Shade() {
    vec4 color = MainTexture() * vColor;
    return vec4(color.rgb, color.a * Coverage(InsetDistance(vec4(0.0), _Rounding), Point()));
}
#endif
