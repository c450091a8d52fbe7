//! shader UI/Default
//! property _Color color 1 1 1 1
#include "include/Interface.glsl"

#ifndef VERTEX
uniform vec4 _Color;

vec4 Shade() { return MainTexture() * vColor * _Color; }
#endif
