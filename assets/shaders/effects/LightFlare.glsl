//! shader UI/LightFlare
// A soft glow with a white-hot core. It shows through what lies in front, since its light sits inside a brick.
//! property _Color color 1 1 1 1
//! property _GlowStrength float 0
//! property _GlowRadius float 0.3
#include "include/Interface.glsl"
//! ztest Always

#ifndef VERTEX
uniform vec4 _Color;
uniform float _GlowStrength; // from 1, dark, to 5
uniform float _GlowRadius;   // as a fraction of the width

vec4 Shade() {
    float falloff = saturate(1.0 - length(vPlace - 0.5) / max(_GlowRadius, 1e-4));
    float brightness = saturate((_GlowStrength - 1.0) / 4.0);
    vec3 color = mix(_Color.rgb, vec3(1.0), smoothstep(0.7, 0.95, falloff));
    return vec4(color, saturate(2.0 * falloff * falloff) * brightness * _Color.a) * vColor;
}
#endif
