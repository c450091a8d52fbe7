//! shader TRP/Environment/Ground
// A disc that fades out towards its rim. The camera's shadow plane is drawn over it.
//! queue 1100
//! property _Color color 1 1 1 1
//! property _MainTex texture white
//! property _FadeDistance float 0.25
//! property _FadeStrength float 1
//! pass TAVO_LitPass
//! blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
//! zwrite Off
#include "include/Common.glsl"

VARYING vec2 vUv;

#ifdef VERTEX
void main() {
    vUv = aUv0.xy;
    gl_Position = ObjectToClip(aPosition);
}
#else
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform float _FadeDistance;
uniform float _FadeStrength;
layout(location = 0) out vec4 outColor;

void main() {
    float presence = 1.0 - smoothstep(min(_FadeDistance, 0.999), 1.0, 2.0 * length(vUv - 0.5));
    outColor = texture(_MainTex, TransformUv(vUv, _MainTex_ST)) * _Color;
    outColor.a *= pow(presence, max(_FadeStrength, 0.01));
}
#endif
