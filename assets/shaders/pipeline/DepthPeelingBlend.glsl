//! shader Hidden/TRP/OIT/DepthPeelingBlend
//! keywords MOVE_VERTICES
#include "include/FullScreen.glsl"

#ifdef FRAGMENT
uniform sampler2D _AlbedoTex;
uniform sampler2D _Layer0Tex;
uniform sampler2D _Layer1Tex;
uniform sampler2D _Layer2Tex;
uniform sampler2D _R0Tex;

void main() {
    outColor = Nearest(_AlbedoTex, vUv);
    vec4 front = Nearest(_Layer0Tex, vUv);
    // Without a front layer the reflection buffer holds an older frame.
    if (front.a == 0.0) return;
    outColor = Over(front, Over(Nearest(_Layer1Tex, vUv), Over(Nearest(_Layer2Tex, vUv), outColor)));
    outColor.rgb += Nearest(_R0Tex, vUv).rgb;
}
#endif
