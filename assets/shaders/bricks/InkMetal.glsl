//! shader TRP/Brick/InkMetal
#include "include/Brick.glsl"
//! property _Metallic float 0.7
//! property _Smoothness float 0.6
//! property _SpecularStrength float 1.4
