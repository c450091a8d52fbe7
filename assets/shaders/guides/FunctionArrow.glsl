//! shader TRP/Unlit/FunctionArrow
// Cuts an arrow out of a strip whose u runs across it and whose v runs from the head to the tail.
//! property _Color color 1 1 1 1
//! property _Length float 1
//! property _Width float 0.6
//! property _Spacing float 0.05
//! property _Mode float 0
//! cull Off
//! pass TAVO_LitPass Default
#include "include/Common.glsl"

VARYING vec2 vUv;

#ifdef VERTEX
void main() {
    vUv = aUv0.xy;
    gl_Position = ObjectToClip(aPosition);
}
#else
uniform vec4 _Color;
uniform float _Length;
uniform float _Width;   // the length of a tip
uniform float _Spacing; // the width of the rim
uniform float _Mode;    // a tip at 0: the head, 1: the tail, 2: both

layout(location = 0) out vec4 outColor;
layout(location = 1) out vec4 outMark;

const float STRIP_WIDTH_IN_TIPS = 1.0 / 0.6;
const float SHAFT_SHARE = 0.45;

// How far inside a tip the point lies; x is its distance from the middle, y that from the tip's end.
float InsideTip(vec2 point, float halfWidth) {
    vec2 side = normalize(vec2(-_Width, halfWidth));
    return min(dot(point, side), _Width - point.y);
}

void main() {
    float halfWidth = _Width * STRIP_WIDTH_IN_TIPS / 2.0;
    float fromMiddle = abs(vUv.x - 0.5) * 2.0 * halfWidth;
    vec2 fromEnds = vec2(vUv.y, 1.0 - vUv.y) * _Length;
    bvec2 hasTip = bvec2(_Mode != 1.0, _Mode > 0.5);

    // The shaft reaches into the tips, so that no rim runs between them.
    vec2 insideEnds = fromEnds - vec2(hasTip) * _Width * 0.6;
    float inside = min(halfWidth * SHAFT_SHARE - fromMiddle, min(insideEnds.x, insideEnds.y));
    if (hasTip.x) inside = max(inside, InsideTip(vec2(fromMiddle, fromEnds.x), halfWidth));
    if (hasTip.y) inside = max(inside, InsideTip(vec2(fromMiddle, fromEnds.y), halfWidth));
    if (inside < 0.0) discard;

    vec3 rim = Luminance(_Color.rgb) > 0.8 ? vec3(0.02) : vec3(1.0);
    float blur = fwidth(inside) / 2.0;
    outColor = vec4(mix(rim, _Color.rgb, smoothstep(_Spacing * 0.6 - blur, _Spacing * 0.6 + blur, inside)), 1.0);
    outMark = vec4(0.0);
}
#endif
