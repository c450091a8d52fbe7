//! shader TRP/Brick/MattePlastic
#include "include/Brick.glsl"
//! property _Metallic float 0
//! property _Smoothness float 0.4
//! property _SpecularStrength float 0.6
