//! shader Hidden/TRP/Bloom/UpsampleBloom
#include "include/FullScreen.glsl"

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _BloomTex;
uniform float _Intensity;

void main() {
    vec4 color = Nearest(_MainTex, vUv);
    outColor = vec4(color.rgb + texture(_BloomTex, vUv).rgb * _Intensity, color.a);
}
#endif
