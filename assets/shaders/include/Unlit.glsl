// Texture times colour times vertex colour, without light.
//! property _Color color 1 1 1 1
//! instanced _Color
//! property _MainTex texture white
//! property _ZTest float 4
//! ztest [_ZTest]
#include "include/Common.glsl"

uniform vec4 _MainTex_ST;

VARYING vec2 vUv;
VARYING vec4 vColor;

#ifdef VERTEX
void main() {
    PassInstanceValues();
    vUv = TransformUv(aUv0.xy, _MainTex_ST);
    vColor = SrgbToLinear(aColor) * _Color;
    gl_Position = ObjectToClip(aPosition);
}
#else
uniform sampler2D _MainTex;
layout(location = 0) out vec4 outColor;

void main() { outColor = texture(_MainTex, vUv) * vColor; }
#endif
