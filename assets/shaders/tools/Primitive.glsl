//! shader Hidden/Primitive
// Marks a rectangle and its pivot, both in pixels.
#include "include/FullScreen.glsl"

#ifdef FRAGMENT
uniform vec4 _Rect; // left, bottom, right, top
uniform vec4 _Data; // the pivot, and the size of its mark
uniform vec4 _RectColor;
uniform vec4 _PivotColor;

void main() {
    vec2 inside = min(gl_FragCoord.xy - _Rect.xy, _Rect.zw - gl_FragCoord.xy);
    float fromEdge = min(inside.x, inside.y);
    bool isPivot = all(lessThanEqual(abs(gl_FragCoord.xy - _Data.xy), 0.5 * _Data.zw));
    if (!isPivot && (fromEdge < 0.0 || fromEdge > 1.0)) discard;
    outColor = isPivot ? _PivotColor : _RectColor;
}
#endif
