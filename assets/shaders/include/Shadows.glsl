// Sampling of the main light's shadow atlas.
//! keywords _TAVO_ENABLE_SHADOWS
//! keyword _DIRECTIONAL_PCF3 under _TAVO_ENABLE_SHADOWS

#if defined(FRAGMENT) && defined(_TAVO_ENABLE_SHADOWS)
uniform highp sampler2DShadow _ShadowMap;
uniform mat4 _ShadowMatrices[4];
uniform vec4 _CascadeCullingSpheres[4]; // centre, squared radius
uniform vec4 _CascadeData[4];           // 1 / squared radius
uniform int _CascadeCount;
uniform vec4 _ShadowAtlasSize;    // size, 1 / size
uniform vec4 _ShadowDistanceFade; // 1 / distance, 1 / distance fade, 1 / cascade fade
uniform vec4 _ShadowParams;       // strength, 0, slope bias, normal bias

// The lit share of a disc of the atlas; the taps follow a golden-angle spiral.
float FilterShadow(vec3 coordinates, float radius, int taps) {
#ifdef _DIRECTIONAL_PCF3
    const mat2 GOLDEN_TURN = mat2(-0.7373688, 0.6754903, -0.6754903, -0.7373688);
    vec2 direction = vec2(radius * _ShadowAtlasSize.y, 0.0);
    float lit = 0.0;
    for (int i = 0; i < taps; i++) {
        vec2 offset = direction * sqrt((float(i) + 0.5) / float(taps));
        lit += textureLod(_ShadowMap, vec3(coordinates.xy + offset, coordinates.z), 0.0);
        direction = GOLDEN_TURN * direction;
    }
    return lit / float(taps);
#else
    return textureLod(_ShadowMap, coordinates, 0.0);
#endif
}

// How much of the main light is blocked at a point, from 0 to the shadow strength. The radius is in atlas texels.
float ShadowAmount(vec3 position, vec3 normal, float radius, int taps) {
    if (_ShadowParams.x <= 0.0) return 0.0;
    float depth = -(_ViewMatrix * vec4(position, 1.0)).z;
    float strength = _ShadowParams.x * saturate((1.0 - depth * _ShadowDistanceFade.x) * _ShadowDistanceFade.y);

    int cascade = 0;
    for (; cascade < _CascadeCount; cascade++) {
        vec3 fromCentre = position - _CascadeCullingSpheres[cascade].xyz;
        float reach = dot(fromCentre, fromCentre) * _CascadeData[cascade].x;
        if (cascade == _CascadeCount - 1) strength *= saturate((1.0 - reach) * _ShadowDistanceFade.z);
        if (reach < 1.0) break;
    }
    if (cascade == _CascadeCount) return 0.0;

    mat4 toAtlas = _ShadowMatrices[cascade];
    float texelInWorld = _ShadowAtlasSize.y / length(vec3(toAtlas[0].x, toAtlas[1].x, toAtlas[2].x));
    vec3 lifted = position + normal * texelInWorld * (1.0 + radius) * (0.6 + _ShadowParams.w);
    vec3 coordinates = (toAtlas * vec4(lifted, 1.0)).xyz;
    // A tile covers the casters only; nothing shades what lies beside it.
    vec2 inTile = coordinates.xy * (_CascadeCount > 1 ? 2.0 : 1.0) - vec2(cascade % 2, cascade / 2);
    if (any(lessThan(inTile, vec2(0.0))) || any(greaterThan(inTile, vec2(1.0)))) return 0.0;
    coordinates.z = min(coordinates.z, 1.0);
    return (1.0 - FilterShadow(coordinates, radius, taps)) * strength;
}
#else
float ShadowAmount(vec3 position, vec3 normal, float radius, int taps) { return 0.0; }
#endif
