//! shader Custom/TRP_FoilDoubleSided
// One of the two prints of a foil; each shows on its own side only.
#include "include/Foil.glsl"
