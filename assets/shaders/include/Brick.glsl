// The plastic and metal of a brick, with its normal map and paint. A surface mode includes this and sets its values.
#include "include/BrickSurface.glsl"
//! property _BumpMap texture bump
//! property _BumpFactor float 1
//! property _PaintMap texture black
//! property _SpecSelector float 0
//! property _Mode float 0
//! property _SrcBlend float 1
//! property _DstBlend float 0
//! property _ColorMask float 15
//! property _ZWrite float 1
//! property _CullMode float 2
//! keywords _NORMALMAP _USE_NEW_PAINT_UV USE_PAINT_CUTOUT USE_DECO_OFFSET EXTRUDE_ALONG_NORMALS EXTRUDE_ALONG_VIEW
//! keywords _TAVO_LOCAL_LIGHTING
//! keyword HAS_BASE_MAP with _BaseMap
//! keyword HAS_BUMP_MAP with _BumpMap
//! keyword HAS_PAINT_MAP with _PaintMap
//! cull [_CullMode]
//! pass TAVO_LitPass
//! pass TAVO_LitTransparentSimplePass
//! blend [_SrcBlend] [_DstBlend]
//! colormask [_ColorMask]
//! zwrite [_ZWrite]
#include "include/TransparentPasses.glsl"
//! pass TAVO_SilhouettePass
//! pass ShadowCaster

#ifdef FRAGMENT
uniform sampler2D _BumpMap;
uniform sampler2D _PaintMap;
uniform float _BumpFactor;
uniform float _SpecSelector;
uniform vec4 _OpaColorN, _OpaColorT, _OMarkersN, _OMarkersT;

// The tangent frame comes from screen derivatives, so meshes need no tangents.
vec3 Bump(vec3 normal) {
    vec3 acrossY = cross(dFdy(vPosition), normal);
    vec3 acrossX = cross(normal, dFdx(vPosition));
    vec2 uvX = dFdx(vUv.xy);
    vec2 uvY = dFdy(vUv.xy);
    float side = sign(dot(dFdx(vPosition), acrossY));
    vec3 tangent = SafeNormalize(acrossY * uvX.x + acrossX * uvY.x) * side;
    vec3 bitangent = SafeNormalize(acrossY * uvX.y + acrossX * uvY.y) * side;
    vec2 slope = (texture(_BumpMap, vUv.xy).xy * 2.0 - 1.0) * _BumpFactor;
    return SafeNormalize(normal + tangent * slope.x + bitangent * slope.y);
}

vec3 Hash(vec3 cell) {
    vec3 p = fract(cell * vec3(0.1031, 0.103, 0.0973));
    p += dot(p, p.yxz + 33.33);
    return fract((p.xxy + p.yxx) * p.zyx);
}

float Band(float value, vec4 markers) {
    return smoothstep(markers.x, markers.y, value) * (1.0 - smoothstep(markers.z, markers.w, value));
}

void ApplyFinish(inout Surface surface) {
#if defined(GLITTER)
    vec3 flake = Hash(floor(vLocalPosition * 22.0 + 0.37));
    float glint = dot(SafeNormalize(flake - 0.5), ViewDirection(surface.position));
    float sparkle = step(0.9, flake.x) * (0.3 + 0.7 * abs(glint));
    surface.albedo = mix(surface.albedo, vec3(1.0), sparkle);
    surface.alpha = mix(surface.alpha, 1.0, sparkle);
#elif defined(OPALESCENT)
    float facing = abs(dot(surface.normal, ViewDirection(surface.position)));
    surface.albedo = mix(surface.albedo, _OpaColorN.rgb, 2.0 * _OpaColorN.a * Band(facing, _OMarkersN));
    surface.albedo = mix(surface.albedo, _OpaColorT.rgb, _OpaColorT.a * Band(facing, _OMarkersT));
#elif defined(BRUSHED)
    surface.albedo *= 0.88 + 0.24 * Hash(floor(vLocalPosition * vec3(0.4, 45.0, 45.0) + 0.37)).x;
#endif
}

void ReadSurface(inout Surface surface) {
#ifdef HAS_BASE_MAP
    surface.albedo *= texture(_BaseMap, TransformUv(vUv.xy, _BaseMap_ST)).rgb;
#endif
    // Where the normal turns within a pixel there is an edge; darkening it draws the seams between bricks.
    float edge = smoothstep(0.12, 0.6, length(fwidth(surface.normal)));
#if defined(_NORMALMAP) && defined(HAS_BUMP_MAP)
    surface.normal = Bump(surface.normal);
#endif
    ApplyFinish(surface);
#ifdef HAS_PAINT_MAP
#ifdef _USE_NEW_PAINT_UV
    vec4 paint = texture(_PaintMap, vUv.zw);
#else
    vec4 paint = texture(_PaintMap, vUv.xy);
#endif
#ifdef USE_PAINT_CUTOUT
    if (paint.a < 0.5) discard;
#endif
    surface.albedo = mix(surface.albedo, paint.rgb, paint.a);
    surface.alpha = mix(surface.alpha, 2.0, paint.a);
#endif
    // On a brick too dark to darken, the edge catches the light instead.
    float darkness = saturate(1.0 - 12.0 * MaxComponent(surface.albedo));
    surface.albedo = mix(surface.albedo, surface.albedo * 0.42 + 0.1 * darkness, edge);
    surface.alpha = mix(surface.alpha, 1.0, 0.6 * edge);
    surface.specular *= 1.0 + 0.3 * _SpecSelector;
}
#endif
