//! shader UI/RoundedButton
// A rounded box with the texture as an icon in its middle.
//! property _BackgroundColor color 0 0 0 1
//! property _Data vector 1 1 0 1
//! property _IconData vector -1 -1 0 0
#include "include/Interface.glsl"

#ifndef VERTEX
uniform vec4 _BackgroundColor;
uniform vec4 _Data;     // width, height, corner radius, fall-off
uniform vec4 _IconData; // the icon's width in x; negative without one

vec4 Shade() {
    vec2 point = (vPlace - 0.5) * _Data.xy;
    vec2 pixels = vec2(textureSize(_MainTex, 0));
    vec2 inIcon = point / (_IconData.x * pixels / pixels.x);
    vec4 icon = texture(_MainTex, inIcon + 0.5) * vec4(vColor.rgb, 1.0);
    if (_IconData.x <= 0.0 || max(abs(inIcon.x), abs(inIcon.y)) > 0.5) icon.a = 0.0;

    float coverage = saturate(-BoxDistance(point, _Data.xy, _Data.z) / max(_Data.w, 1e-3));
    return Over(icon, _BackgroundColor) * vec4(1.0, 1.0, 1.0, coverage * vColor.a);
}
#endif
