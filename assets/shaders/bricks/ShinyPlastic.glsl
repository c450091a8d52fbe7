//! shader TRP/Brick/ShinyPlastic
#include "include/Brick.glsl"
//! property _Metallic float 0
//! property _Smoothness float 0.85
//! property _SpecularStrength float 1
