//! shader TRP/Brick/Metallic
#include "include/Brick.glsl"
//! property _Metallic float 0.55
//! property _Smoothness float 0.65
//! property _SpecularStrength float 1.3
