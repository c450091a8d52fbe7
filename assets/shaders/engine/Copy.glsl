//! shader Hidden/Copy
#include "include/FullScreen.glsl"

#ifdef FRAGMENT
uniform sampler2D _MainTex;

void main() { outColor = texture(_MainTex, vUv); }
#endif
