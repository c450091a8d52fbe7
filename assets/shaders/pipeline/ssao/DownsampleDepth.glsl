//! shader Hidden/TRP/SSAO/DownsampleDepth
// Picks one depth of every four: an average would invent surfaces along edges.
#include "include/FullScreen.glsl"

#ifdef FRAGMENT
uniform sampler2D _DepthTex;

void main() { outColor = texelFetch(_DepthTex, ivec2(gl_FragCoord.xy) * 2, 0); }
#endif
