//! shader Unlit/Transparent
#include "include/AlphaBlended.glsl"
#include "include/Unlit.glsl"
