//! shader Figma/Sdf/FigmaRectangle
// A rounded rectangle with a band of a second colour along its edges.
//! property _Color color 1 1 1 1
//! property _SecondaryColor color 1 1 1 1
//! property _Insets vector 0 0 0 0
#include "include/RoundedShape.glsl"

#ifndef VERTEX
uniform vec4 _Color;
uniform vec4 _SecondaryColor;
uniform vec4 _Insets; // left, right, top, bottom

vec4 Shade() {
#ifdef PLAIN_PART
    // Inside the band and away from the corners, where the face covers every pixel whole.
    vec4 face = mix(_SecondaryColor, _Color, 1.0);
    return vec4(face.rgb, face.a) * vColor;
#else
    float whole = Coverage(InsetDistance(vec4(0.0), 0.5 * _Rounding), Point());
    float radius = 0.5 * _Rounding - min(min(_Insets.x, _Insets.y), min(_Insets.z, _Insets.w));
    float face = Coverage(InsetDistance(_Insets, radius), Point());
    // As a share of the whole, so that a side without a band gets no fringe of its colour.
    vec4 color = mix(_SecondaryColor, _Color, saturate(face / max(whole, 1e-4)));
    return vec4(color.rgb, color.a * whole) * vColor;
#endif
}
#endif
