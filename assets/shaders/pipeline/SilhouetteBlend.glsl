//! shader Hidden/TRP/SilhouetteBlend
//! keywords USE_GHOSTING
#include "include/FullScreen.glsl"

#ifdef FRAGMENT
#include "include/Ghost.glsl"
uniform sampler2D _MainAlbedo;
uniform sampler2D _GhostAlbedo;
uniform sampler2D _SilhouetteAlbedo;
uniform sampler2D _SilhouetteDepth;
uniform float _SilhouetteAlpha;
uniform vec4 _SilhouetteColor;

void main() {
    outColor = Nearest(_MainAlbedo, vUv);
#ifdef USE_GHOSTING
    outColor = WithGhost(outColor, _GhostAlbedo);
#endif
    if (Nearest(_SilhouetteDepth, vUv).r > Nearest(_MainDepth, vUv).r) return;
    float coverage = Nearest(_SilhouetteAlbedo, vUv).r;
    outColor = Over(vec4(_SilhouetteColor.rgb, coverage * saturate(_SilhouetteAlpha)), outColor);
}
#endif
