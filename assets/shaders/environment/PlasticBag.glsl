//! shader TRP/PlasticBag
// A clear film with crimped seams, a sheen, and a printed label whose alpha is premultiplied.
//! property _Color color 0.93 0.97 1 0.07
//! property _SeamColor color 0.45 0.66 0.9 0.85
//! property _PaintMap texture black
#include "include/AlphaBlended.glsl"
//! pass TAVO_LitTransparentSimplePass
#include "include/Common.glsl"

VARYING vec2 vUv;

#ifdef VERTEX
void main() {
    vUv = aUv0.xy;
    gl_Position = ObjectToClip(aPosition);
}
#else
uniform vec4 _Color;
uniform vec4 _SeamColor;
uniform sampler2D _PaintMap;
layout(location = 0) out vec4 outColor;

const float SEAM = 0.075;
const vec2 LABEL_SIZE = vec2(0.42, 0.366);

vec4 Over(vec4 below, vec3 color, float alpha) { return vec4(color * alpha, alpha) + below * (1.0 - alpha); }

float Streak(float position, float center, float width) { return 1.0 - smoothstep(0.0, width, abs(position - center)); }

void main() {
    vec2 toEdge = min(vUv, 1.0 - vUv);
    vec4 film = Over(vec4(0.0), _Color.rgb, _Color.a);
    film = Over(film, _SeamColor.rgb, 0.35 * (1.0 - smoothstep(0.0, 0.09, min(toEdge.x, toEdge.y - SEAM))));
    film = Over(film, _SeamColor.rgb, 0.7 * (1.0 - smoothstep(0.005, 0.011, toEdge.x)));

    float slant = vUv.x - 0.3 * vUv.y + 0.03 * sin(vUv.y * 7.0);
    float sheen = Streak(slant, -0.05, 0.06) + 0.6 * Streak(slant, 0.06, 0.018) + 0.5 * Streak(slant, 0.76, 0.04);
    film = Over(film, vec3(1.0), 0.4 * sheen * smoothstep(SEAM, 0.3, toEdge.y));

    float ridge = abs(fract(vUv.x * 22.0) - 0.5) * 2.0;
    float inSeam = 1.0 - smoothstep(SEAM - 0.003, SEAM, toEdge.y);
    film = Over(film, mix(_SeamColor.rgb, vec3(1.0), 0.35 * ridge), _SeamColor.a * inSeam);

    vec4 paint = texture(_PaintMap, (vUv - 0.5) / LABEL_SIZE + 0.5);
    if (all(lessThan(abs(vUv - 0.5), LABEL_SIZE * 0.5))) film = paint + film * (1.0 - paint.a);

    float insideTeeth = smoothstep(0.0, 0.003, toEdge.y - 0.015 * ridge);
    outColor = vec4(film.rgb / film.a, film.a * insideTeeth);
}
#endif
