//! shader TRP/ShadowPlane
// An invisible floor that shows only the shadows that fall on it.
//! queue 2490
//! property _ShadowColor color 0.05 0.08 0.16 0.55
//! pass TAVO_LitPass
//! blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
//! zwrite Off
#include "include/Common.glsl"
#include "include/Shadows.glsl"

VARYING vec3 vPosition;
VARYING vec3 vNormal;

#ifdef VERTEX
void main() {
    vPosition = ObjectToWorld(aPosition);
    vNormal = ObjectToWorldNormal(aNormal);
    gl_Position = WorldToClip(vPosition);
}
#else
uniform vec4 _ShadowColor;
layout(location = 0) out vec4 outColor;

void main() { outColor = vec4(_ShadowColor.rgb, _ShadowColor.a * ShadowAmount(vPosition, vNormal * 0.1, 9.0, 24)); }
#endif
