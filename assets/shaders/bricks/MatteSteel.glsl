//! shader TRP/Brick/MatteSteel
#include "include/Brick.glsl"
//! property _Metallic float 0.75
//! property _Smoothness float 0.35
//! property _SpecularStrength float 0.9
