//! shader Hidden/CopyDepth
#include "include/FullScreen.glsl"
//! zwrite On
//! colormask 0

#ifdef FRAGMENT
uniform sampler2D _MainTex;

void main() { gl_FragDepth = Nearest(_MainTex, vUv).r; }
#endif
