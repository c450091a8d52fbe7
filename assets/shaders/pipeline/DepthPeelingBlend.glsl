//! shader Hidden/TRP/OIT/DepthPeelingBlend
//! keywords MOVE_VERTICES
#include "include/FullScreen.glsl"

#ifdef FRAGMENT
uniform sampler2D _AlbedoTex;
uniform sampler2D _Layer0Tex;
uniform sampler2D _Layer1Tex;
uniform sampler2D _Layer2Tex;
uniform sampler2D _R0Tex;

// Layers are mixed in a space close to sRGB: in linear light a bright background washes their colour out.
vec4 Perceptual(vec4 color) { return vec4(sqrt(color.rgb), color.a); }

void main() {
    outColor = Nearest(_AlbedoTex, vUv);
    vec4 front = Nearest(_Layer0Tex, vUv);
    // Without a front layer the reflection buffer holds an older frame.
    if (front.a == 0.0) return;
    outColor = Over(Perceptual(Nearest(_Layer2Tex, vUv)), Perceptual(outColor));
    outColor = Over(Perceptual(front), Over(Perceptual(Nearest(_Layer1Tex, vUv)), outColor));
    outColor.rgb = outColor.rgb * outColor.rgb + Nearest(_R0Tex, vUv).rgb;
}
#endif
