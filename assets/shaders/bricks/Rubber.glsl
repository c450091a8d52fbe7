//! shader TRP/Brick/Rubber
#include "include/Brick.glsl"
//! property _Metallic float 0
//! property _Smoothness float 0.15
//! property _SpecularStrength float 0.4
