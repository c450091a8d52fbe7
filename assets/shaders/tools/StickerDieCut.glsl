//! shader Unlit/StickerDieCut
// Lays a sticker's outline flat into "_Viewport" by its texture coordinates, and rounds the corners.
//! blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
//! cull Off
//! zwrite Off
//! ztest Always
#include "include/Common.glsl"

uniform vec4 _Data; // width and height in pixels, corner radius, 1 for a quarter turn

VARYING vec2 vUv;
VARYING vec2 vPlace;

#ifdef VERTEX
uniform vec4 _Viewport;
uniform vec4 _UVRect;

void main() {
    vUv = aUv0.xy;
    vPlace = (vUv - _UVRect.xy) / _UVRect.zw;
    if (_Data.w > 0.5) vPlace = vec2(vPlace.y, 1.0 - vPlace.x);
    gl_Position = vec4((_Viewport.xy + vPlace * _Viewport.zw) * 2.0 - 1.0, 0.0, 1.0);
}
#else
uniform sampler2D _MainTex;
layout(location = 0) out vec4 outColor;

void main() {
    float radius = min(_Data.z, 0.5 * min(_Data.x, _Data.y));
    vec2 beyond = (abs(vPlace - 0.5) - 0.5) * _Data.xy + radius;
    outColor = texture(_MainTex, vUv);
    if (radius > 0.0) outColor.a *= saturate(radius + 0.5 - length(max(beyond, 0.0)));
}
#endif
