//! shader Unlit/Color
#include "include/Unlit.glsl"
