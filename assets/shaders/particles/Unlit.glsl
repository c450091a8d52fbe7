//! shader Particles/Unlit
#include "include/AlphaBlended.glsl"
#include "include/Unlit.glsl"
//! pass Default TAVO_LitPass TAVO_LitTransparentSimplePass
