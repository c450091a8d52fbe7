//! shader Lit
// A plain diffuse surface under the main light and the ambient light.
//! property _Color color 1 1 1 1
//! instanced _Color
//! property _MainTex texture white
#include "include/Common.glsl"

VARYING vec2 vUv;
VARYING vec3 vNormal;

#ifdef VERTEX
uniform vec4 _MainTex_ST;

void main() {
    PassInstanceValues();
    vUv = TransformUv(aUv0.xy, _MainTex_ST);
    vNormal = ObjectToWorldNormal(aNormal);
    gl_Position = ObjectToClip(aPosition);
}
#else
uniform sampler2D _MainTex;
layout(location = 0) out vec4 outColor;

void main() {
    vec3 normal = SafeNormalize(vNormal);
    vec3 light = AmbientLight(normal) + _MainLightColor.rgb * saturate(dot(normal, _MainLightDirection.xyz));
    outColor = vec4(texture(_MainTex, vUv).rgb * _Color.rgb * light, 1.0);
}
#endif
