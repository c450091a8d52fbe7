//! shader TRP/Brick/ShinySteel
#include "include/Brick.glsl"
//! property _Metallic float 1
//! property _Smoothness float 0.95
//! property _SpecularStrength float 1.5
