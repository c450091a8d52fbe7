//! shader TRP/Unlit/Line
// A line in a pattern of one dash and some dots. Lengths are in line widths; without either, the line is solid.
//! property _AspectRatio float 1
//! property _Pattern vector 0 0 0 0
#include "include/GuideStrip.glsl"

#ifdef FRAGMENT
uniform float _AspectRatio;
uniform vec4 _Pattern; // the length of the dash, the number of dots

const float GAP = 1.5;
const float DOT_PITCH = 1.0 + GAP;

void main() {
    float coverage = saturate(PixelsFromSide() + 0.35);
    float dashPitch = _Pattern.x > 0.0 ? _Pattern.x + GAP : 0.0;
    float period = dashPitch + _Pattern.y * DOT_PITCH;
    if (period > 0.0) {
        float along = mod(vUv.x * _AspectRatio, period);
        vec2 inDot = vec2(mod(along - dashPitch, DOT_PITCH), vUv.y) - 0.5;
        if (along < dashPitch ? along > _Pattern.x : length(inDot) > 0.5) discard;
    }
    outColor = vec4(_Color.rgb, _Color.a * coverage);
}
#endif
