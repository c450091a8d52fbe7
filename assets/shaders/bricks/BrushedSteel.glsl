//! shader TRP/Brick/BrushedSteel
#define BRUSHED
#include "include/Brick.glsl"
//! property _Metallic float 0.85
//! property _Smoothness float 0.55
//! property _SpecularStrength float 1.2
