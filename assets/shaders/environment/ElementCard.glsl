//! shader TRP/ElementCard
// A rounded card on the unit quad. It is drawn at the far plane, so it never cuts through the brick that it backs.
//! property _Color color 1 1 1 1
//! property _Size vector 1 1 0.1 0
#include "include/AlphaBlended.glsl"
//! pass Default
#include "include/Common.glsl"

// Width, height and corner radius.
uniform vec4 _Size;
VARYING vec2 vPoint;

#ifdef VERTEX
void main() {
    vPoint = (aUv0.xy - 0.5) * _Size.xy;
    gl_Position = ObjectToClip(aPosition);
    gl_Position.z = gl_Position.w * 0.999;
}
#else
uniform vec4 _Color;
layout(location = 0) out vec4 outColor;

void main() {
    float outside = length(max(abs(vPoint) - _Size.xy * 0.5 + _Size.z, 0.0)) - _Size.z;
    outColor = vec4(_Color.rgb, _Color.a * clamp(-outside / max(fwidth(outside), 1e-5), 0.0, 1.0));
}
#endif
