//! shader Figma/Sdf/RadialGradientCSS
//! property _Center vector 0.5 0.5 0 0
//! property _GradientSize vector 1 1 0 0
#include "include/Gradient.glsl"

#ifndef VERTEX
uniform vec4 _Center;
uniform vec4 _GradientSize;

vec4 Shade() { return Gradient(length((vPlace - _Center.xy) / max(_GradientSize.xy, 1e-5)), 0.0); }
#endif
