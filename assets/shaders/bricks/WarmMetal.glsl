//! shader TRP/Brick/WarmMetal
#include "include/Brick.glsl"
//! property _Metallic float 0.6
//! property _Smoothness float 0.7
//! property _SpecularStrength float 1.6
