// The vertex stage and state of guide arrows and lines: u runs along the strip and v across it.
//! queue 2500
//! property _Color color 1 1 1 1
//! property _ZTest float 4
//! ztest [_ZTest]
//! cull Off
//! blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
//! pass TAVO_LitPass
#include "include/Common.glsl"

VARYING vec2 vUv;

#ifdef VERTEX
uniform float _ZTest;

void main() {
    vUv = aUv0.xy;
    gl_Position = ObjectToClip(aPosition);
    // A strip that ignores depth also claims the nearest one, so that prints and glass drawn later stay behind it.
    if (_ZTest > 7.5) gl_Position.z = -0.999 * gl_Position.w;
}
#else
uniform vec4 _Color;
layout(location = 0) out vec4 outColor;

// How many pixels lie between this one and the nearer side of the strip.
float PixelsFromSide() { return (0.5 - abs(vUv.y - 0.5)) / max(length(vec2(dFdx(vUv.y), dFdy(vUv.y))), 1e-5); }
#endif
