// The vertex stage and state of a shader that a blit draws over its whole viewport.
//! cull Off
//! zwrite Off
//! ztest Always
#include "include/Common.glsl"

VARYING vec2 vUv;

#ifdef VERTEX
uniform vec4 _Viewport;

void main() {
    vUv = aUv0.xy;
#ifdef MOVE_VERTICES
    // Covers only the camera's part of the target.
    gl_Position = vec4((_Viewport.xy + vUv * _Viewport.zw) * 2.0 - 1.0, 0.0, 1.0);
#else
    gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
#endif
}
#else
layout(location = 0) out vec4 outColor;

// The unfiltered texel under a coordinate: depths and marks must never be interpolated.
vec4 Nearest(sampler2D image, vec2 uv) {
    ivec2 size = textureSize(image, 0);
    return texelFetch(image, clamp(ivec2(uv * vec2(size)), ivec2(0), size - 1), 0);
}
#endif
