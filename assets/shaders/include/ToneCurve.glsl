// A full-screen pass through the including shader's ToneCurve, which maps linear colour to linear colour.
#include "include/FullScreen.glsl"

#ifdef FRAGMENT
uniform sampler2D _MainTex;

vec3 ToneCurve(vec3 x);

void main() {
    vec4 color = texture(_MainTex, vUv);
    outColor = vec4(ToneCurve(color.rgb), color.a);
}
#endif
