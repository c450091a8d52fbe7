//! shader Particles/Solid
// Opaque mesh particles, lit from over the viewer's shoulder so that they need no light in the scene.
//! property _LightColor color 1 1 1 1
//! property _DarkColor color 0.6 0.6 0.65 1
//! pass Default TAVO_LitPass TAVO_LitTransparentSimplePass
#include "include/Common.glsl"

VARYING vec3 vColor;
VARYING vec3 vViewNormal;

#ifdef VERTEX
void main() {
    vColor = SrgbToLinear(aColor.rgb);
    vViewNormal = mat3(_ViewMatrix) * ObjectToWorldNormal(aNormal);
    gl_Position = ObjectToClip(aPosition);
}
#else
uniform vec4 _LightColor;
uniform vec4 _DarkColor;
layout(location = 0) out vec4 outColor;

const vec3 TO_LIGHT = vec3(-0.36, 0.48, 0.8);

void main() {
    float light = saturate(dot(SafeNormalize(vViewNormal), TO_LIGHT));
    outColor = vec4(vColor * mix(_DarkColor.rgb, _LightColor.rgb, light), 1.0);
}
#endif
