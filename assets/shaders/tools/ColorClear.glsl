//! shader Hidden/ColorClear
// Fills the whole target in its first pass, and only "_Viewport" in its second.
#if PASS == 1
#define MOVE_VERTICES
#endif
#include "include/FullScreen.glsl"
//! pass Whole
//! pass Viewport

#ifdef FRAGMENT
uniform vec4 _Color;

void main() { outColor = _Color; }
#endif
