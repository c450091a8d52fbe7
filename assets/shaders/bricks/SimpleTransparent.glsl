//! shader TRP/Unlit/Transparent
// For objects on the simple transparent layer, which are blended without depth peeling.
#include "include/AlphaBlended.glsl"
#include "include/Unlit.glsl"
//! pass TAVO_LitTransparentSimplePass
