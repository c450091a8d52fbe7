//! shader Hidden/TRP/GhostBlend
#include "include/FullScreen.glsl"

#ifdef FRAGMENT
#include "include/Ghost.glsl"
uniform sampler2D _Albedo;
uniform sampler2D _GhostTex;

void main() { outColor = WithGhost(Nearest(_Albedo, vUv), _GhostTex); }
#endif
