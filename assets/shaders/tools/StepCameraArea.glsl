//! shader Hidden/TRP/StepCameraArea
// Tints three areas of the viewport, each given as left, bottom, right and top.
//! blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#include "include/FullScreen.glsl"

#ifdef FRAGMENT
uniform vec4 _Color1, _Color2, _Color3;
uniform vec4 _Rect1, _Rect2, _Rect3;

vec4 Tint(vec4 area, vec4 color) {
    bool isInside = all(greaterThanEqual(vUv, area.xy)) && all(lessThanEqual(vUv, area.zw));
    return vec4(color.rgb, isInside ? 0.2 * color.a : 0.0);
}

void main() { outColor = Over(Tint(_Rect1, _Color1), Over(Tint(_Rect3, _Color3), Tint(_Rect2, _Color2))); }
#endif
