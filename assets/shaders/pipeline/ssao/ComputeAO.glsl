//! shader Hidden/TRP/SSAO/ComputeAO
#include "include/FullScreen.glsl"

#ifdef FRAGMENT
uniform sampler2D _DepthTex;
uniform sampler2D _RandomTexture;
uniform mat4 _CameraProj;
uniform mat4 _CameraInvProj;
uniform vec4 _TexelSize;
uniform float _SSAOFactor;
uniform float _SSAORadius;       // as a fraction of the picture's height
uniform float _SSAOFalloff;      // the sine of the flattest angle that occludes
uniform float _SSAOArea;         // how far past the radius an occluder still counts, in tens of radii
uniform float _SSAODepthFalloff; // occluders further off than the depth divided by this are other objects

const int TAPS = 8;

vec3 ViewPosition(vec2 uv) {
    uv = (floor(uv / _TexelSize.xy) + 0.5) * _TexelSize.xy;
    vec4 position = _CameraInvProj * vec4(vec3(uv, Nearest(_DepthTex, uv).r) * 2.0 - 1.0, 1.0);
    return position.xyz / position.w;
}

// The step to whichever neighbour lies on the same surface.
vec3 SurfaceStep(vec3 centre, vec2 offset) {
    vec3 ahead = ViewPosition(vUv + offset) - centre;
    vec3 behind = centre - ViewPosition(vUv - offset);
    return abs(ahead.z) < abs(behind.z) ? ahead : behind;
}

void main() {
    outColor = vec4(1.0);
    if (Nearest(_DepthTex, vUv).r >= 1.0) return;
    vec3 centre = ViewPosition(vUv);
    vec3 normal = SafeNormalize(
        cross(SurfaceStep(centre, vec2(_TexelSize.x, 0.0)), SurfaceStep(centre, vec2(0.0, _TexelSize.y))));
    float radiusInView = -2.0 * _SSAORadius * centre.z / _CameraProj[1].y;
    float reach = min(radiusInView * (1.0 + 10.0 * _SSAOArea), -centre.z / _SSAODepthFalloff);
    vec2 radius = _SSAORadius * vec2(_TexelSize.x / _TexelSize.y, 1.0);
    vec2 noise = texelFetch(_RandomTexture, ivec2(gl_FragCoord.xy) % textureSize(_RandomTexture, 0), 0).rg;

    float occlusion = 0.0;
    for (int i = 0; i < TAPS; i++) {
        float angle = 2.0 * PI * noise.x + 2.39996 * float(i);
        vec2 offset = vec2(cos(angle), sin(angle)) * radius * (float(i) + 0.5 + noise.y) / float(TAPS);
        vec3 toOccluder = ViewPosition(vUv + offset) - centre;
        float elevation = dot(normal, SafeNormalize(toOccluder)) - _SSAOFalloff;
        occlusion += saturate(elevation) * saturate(2.0 - 2.0 * length(toOccluder) / reach);
    }
    outColor = vec4(1.0 - min(1.6 * _SSAOFactor * occlusion / float(TAPS), 0.7));
}
#endif
