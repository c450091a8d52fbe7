//! shader TRP/Environment/Dome
// The inside of a sphere around the model, which lays a panorama over the background.
//! queue 1000
//! property _EnvironmentMap texture black
//! pass TAVO_LitPass
//! blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
//! cull Front
//! zwrite Off
#include "include/Common.glsl"

VARYING vec3 vDirection;

#ifdef VERTEX
void main() {
    vDirection = aPosition;
    gl_Position = ObjectToClip(aPosition);
    // However large the dome is, the far plane must not cut it.
    gl_Position.z = min(gl_Position.z, 0.99999 * gl_Position.w);
}
#else
uniform sampler2D _EnvironmentMap;
layout(location = 0) out vec4 outColor;

void main() {
    vec3 direction = normalize(vDirection);
    vec2 uv = vec2(atan(direction.z, direction.x) / (2.0 * PI), 0.5 + asin(direction.y) / PI);
    outColor = textureLod(_EnvironmentMap, uv, 0.0);
}
#endif
