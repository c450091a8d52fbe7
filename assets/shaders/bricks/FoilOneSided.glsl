//! shader Custom/TRP_FoilOneSided
// Foil with one print, which shows from both sides.
//! cull Off
#include "include/Foil.glsl"
