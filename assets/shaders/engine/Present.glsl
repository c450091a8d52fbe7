//! shader Hidden/Present
// Copies the screen to a window, whose pixels are stored as they are written.
#include "include/FullScreen.glsl"

#ifdef FRAGMENT
uniform sampler2D _MainTex;

void main() { outColor = vec4(LinearToSrgb(texture(_MainTex, vUv).rgb), 1.0); }
#endif
