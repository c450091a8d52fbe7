//! shader UI/Text
#include "include/Interface.glsl"

#ifndef VERTEX
float Glyph(vec2 uv) { return textureLod(_MainTex, uv, 0.0).a; }

vec4 Shade() {
    vec2 dx = dFdx(vUv);
    vec2 dy = dFdy(vUv);
    float coverage = Glyph(vUv);
    // The atlas has no mipmaps, so text that is seen from afar is averaged over the pixel.
    if (length(dx) * float(textureSize(_MainTex, 0).x) > 1.4) {
        coverage = 0.2 * (coverage + Glyph(vUv + 0.38 * dx + 0.13 * dy) + Glyph(vUv - 0.38 * dx - 0.13 * dy) +
                          Glyph(vUv + 0.13 * dx - 0.38 * dy) + Glyph(vUv - 0.13 * dx + 0.38 * dy));
    }
    // Blending in linear light thins dark strokes and fattens light ones; this gives both their designed weight.
    float dark = 1.0 - pow(1.0 - coverage, 1.9);
    float light = pow(coverage, 1.4);
    return vec4(vColor.rgb, vColor.a * mix(dark, light, sqrt(Luminance(vColor.rgb))));
}
#endif
