// What bricks, prints and foil share: the vertex stage, and one fragment stage per pass of the pipeline. The including
// shader declares its passes and then defines ReadSurface.
//! property _BaseColor color 1 1 1 1
//! property _BaseMap texture white
//! property _Metallic float 0
//! property _Smoothness float 0.85
//! property _SpecularStrength float 1
//! property _FresnelStrength float 1
//! property _Mark float 0
//! property _MarkX float 0
// What the bricks of one kind differ in: the colour, and the outline mark of those that are outlined.
//! instanced _BaseColor _Mark _MarkX
//! property _Stencil float 0
//! property _StencilComp float 8
//! property _StencilOp float 0
//! keywords _APPLY_EMISSIVE _APPLY_GRAYSCALE
//! stencil [_Stencil] [_StencilComp] [_StencilOp]
#include "include/Common.glsl"
#include "include/BrickLighting.glsl"

VARYING vec3 vPosition;
VARYING vec3 vNormal;
VARYING vec4 vUv; // the first two sets
VARYING vec3 vLocalPosition;
VARYING vec3 vFromOrigin; // in world axes

#ifdef VERTEX
uniform float _ExtrusionFactor;

void main() {
    PassInstanceValues();
    vPosition = ObjectToWorld(aPosition);
    vNormal = ObjectToWorldNormal(aNormal);
    vUv = vec4(aUv0.xy, aUv1.xy);
    vLocalPosition = aPosition;
    vFromOrigin = mat3(_ObjectToWorld) * aPosition;
#if defined(IS_DECAL) || defined(USE_DECO_OFFSET)
#if defined(EXTRUDE_ALONG_NORMALS)
    vPosition += vNormal * _ExtrusionFactor;
#elif defined(EXTRUDE_ALONG_VIEW)
    vPosition += ViewDirection(vPosition) * _ExtrusionFactor;
#endif
#endif
    gl_Position = WorldToClip(vPosition);
}
#else
uniform sampler2D _BaseMap;
uniform vec4 _BaseMap_ST;
uniform float _Metallic, _Smoothness, _SpecularStrength, _FresnelStrength;
uniform float _GlobalEmissionFactor;
uniform float _PerspectiveTransparencyFactor;
uniform sampler2D _OpaqueDepth;
uniform sampler2D _PrevDepthTex;

void ReadSurface(inout Surface surface);

Surface MakeSurface() {
    vec3 normal = SafeNormalize(gl_FrontFacing ? vNormal : -vNormal);
    Surface surface = Surface(vPosition, normal, _BaseColor.rgb, _BaseColor.a, _Metallic, _Smoothness,
                              _SpecularStrength, _FresnelStrength, vec3(0.0));
    ReadSurface(surface);
    // A truly flat face under a long lens has one colour all over. Moulded plastic bulges a little, and so gleams.
    vec3 alongFace = vFromOrigin - normal * dot(vFromOrigin, normal);
    surface.normal = SafeNormalize(surface.normal + 0.2 * alongFace * inversesqrt(1.0 + dot(alongFace, alongFace)));
#ifdef _APPLY_GRAYSCALE
    surface.albedo = vec3(mix(Luminance(surface.albedo), 0.4, 0.35));
#endif
#ifdef _APPLY_EMISSIVE
    surface.emission += surface.albedo * _GlobalEmissionFactor * 0.6;
#endif
    return surface;
}

// The second channel keeps marks apart that eight bits of the first would merge.
vec4 EncodeMark() { return vec4(_Mark, fract(_Mark * 61.0), 0.0, 1.0); }

// Clear plastic looks denser where the eye passes through it at a slant.
vec4 TransparentLayer(Surface surface, vec3 color) {
    float slant = 1.0 - abs(dot(surface.normal, ViewDirection(surface.position)));
    float density = 0.62 + slant * slant * mix(0.35, 0.6, _PerspectiveTransparencyFactor);
#ifdef IS_DECAL
    density = 1.0;
#endif
    return vec4(color, saturate(surface.alpha * density));
}

float DepthAt(sampler2D depth) {
    return texelFetch(depth, min(ivec2(gl_FragCoord.xy), textureSize(depth, 0) - 1), 0).r;
}

// A face that rests on an opaque brick is hidden; one whose own depth is already in the buffer is not.
void DiscardBehindOpaque() {
    if (gl_FragCoord.z > DepthAt(_OpaqueDepth) + (gl_FrontFacing ? 1e-7 : -1e-6)) discard;
}

layout(location = 0) out vec4 outColor;

#if defined(PASS_TAVO_LitPass) || defined(PASS_TAVO_StickerLitPass) || defined(PASS_TAVO_LitTransparentSimplePass)
layout(location = 1) out vec4 outMark;

void main() {
    Surface surface = MakeSurface();
    Shading shading = Shade(surface);
    outColor = vec4(shading.body + shading.reflection, surface.alpha);
    outMark = EncodeMark();
#if defined(PASS_TAVO_LitPass)
    outColor.a = 1.0;
#elif defined(PASS_TAVO_LitTransparentSimplePass)
    outMark.a = 0.0;
#else
    // An unmarked print leaves the mark of the brick under it.
    outMark.a = _Mark > 0.0 ? 1.0 : 0.0;
#endif
}
#elif defined(PASS_TAVO_TransparentDepthPass)
layout(location = 1) out vec4 outMark;

void main() {
    DiscardBehindOpaque();
    outColor = vec4(MakeSurface().normal * 0.5 + 0.5, 1.0);
    // A marked brick keeps its outline behind unmarked glass.
    outMark = vec4(EncodeMark().rgb, _Mark > 0.0 ? 1.0 : 0.0);
}
#elif defined(PASS_TAVO_TransparentFirstPass)
layout(location = 1) out vec4 outReflection;

void main() {
    Surface surface = MakeSurface();
    DiscardBehindOpaque();
    Shading shading = Shade(surface);
    outColor = TransparentLayer(surface, shading.body);
    outReflection = vec4(shading.reflection, 1.0);
}
#elif defined(PASS_TAVO_TransparentPeelingPass)
void main() {
    Surface surface = MakeSurface();
    DiscardBehindOpaque();
    if (gl_FragCoord.z <= DepthAt(_PrevDepthTex) + 1e-7) discard;
    Shading shading = Shade(surface);
    outColor = TransparentLayer(surface, shading.body + 0.5 * shading.reflection);
}
#elif defined(PASS_TAVO_StickerLitFillPass)
void main() {
    if (_Mark <= 0.0) discard;
    outColor = EncodeMark();
}
#else
// The silhouette and the shadow caster want coverage only.
void main() {
#if defined(IS_DECAL) || defined(USE_PAINT_CUTOUT)
    MakeSurface();
#endif
    outColor = vec4(1.0);
}
#endif
#endif
