//! shader TRP/Brick/Opalescence
#define OPALESCENT
#include "include/Brick.glsl"
//! property _Metallic float 0.1
//! property _Smoothness float 0.8
//! property _SpecularStrength float 1.3
