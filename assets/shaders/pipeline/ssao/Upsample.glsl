//! shader Hidden/TRP/SSAO/Upsample
#include "include/FullScreen.glsl"

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _SSAOTex;
uniform vec4 _TexelSize;

void main() {
    // Float textures cannot be filtered everywhere, so four point samples stand in.
    vec2 texel = _TexelSize.xy * 0.75;
    float light = Nearest(_SSAOTex, vUv + texel).r + Nearest(_SSAOTex, vUv - texel).r +
                  Nearest(_SSAOTex, vUv + vec2(texel.x, -texel.y)).r + Nearest(_SSAOTex, vUv - vec2(texel.x, -texel.y)).r;
    vec4 color = Nearest(_MainTex, vUv);
    outColor = vec4(color.rgb * light * 0.25, color.a);
}
#endif
