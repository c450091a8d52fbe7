// The studio that bricks are lit in: the scene's lights, a fill from the left that tells the side faces apart, and
// soft boxes to reflect. The _P values are the tuning of GlobalShaderUniforms.
#include "include/Shadows.glsl"

#ifdef FRAGMENT
uniform vec4 _LightDataArray[8];
uniform vec4 _LightColorArray[8];
uniform vec4 _LightSpotDirArray[8];
uniform int _LocalLightEnd; // one past the last slot that holds a point or spot light
uniform float _GlobalSpecularPower;
uniform float _PRoughness, _PMetallic, _PLambertPower, _PLambertOffset, _PLVPower, _PLVOffset;
uniform float _PFresnelPower, _PF0, _PF90, _PReflectionSaturation, _PReflectionIntesity;
uniform float _PColorOffset, _PColorScale, _PColorScaleBlack, _PColorScalePower;

struct Surface {
    vec3 position;
    vec3 normal;
    vec3 albedo;
    float alpha;
    float metallic;
    float smoothness;
    float specular;
    float fresnel;
    vec3 emission;
};

// Reflections are kept apart because they do not fade with a transparent surface.
struct Shading {
    vec3 body;
    vec3 reflection;
};

// Dark colours are lifted, or a black brick would have no shape.
vec3 GradeAlbedo(vec3 albedo) {
    float darkness = pow(saturate(1.0 - MaxComponent(albedo)), _PColorScalePower);
    return albedo * mix(_PColorScale, _PColorScaleBlack, darkness) + _PColorOffset + 0.012 * darkness;
}

float WrappedLambert(vec3 normal, vec3 toLight) {
    return pow(saturate((dot(normal, toLight) + _PLambertOffset) / (1.0 + _PLambertOffset)), _PLambertPower);
}

vec3 LocalLights(vec3 position, vec3 normal) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < _LocalLightEnd; i++) {
        vec4 data = _LightDataArray[i];
        vec4 color = _LightColorArray[i];
        vec4 spot = _LightSpotDirArray[i];
        if (data.w == 0.0) continue;
        vec3 offset = data.xyz - position;
        vec3 toLight = SafeNormalize(offset);
        bool isSpot = spot.w > 0.0;
        float fade = saturate(1.0 - dot(offset, offset) * (isSpot ? data.w : 1.0 / (data.w * data.w)));
        float cone = isSpot ? saturate(dot(spot.xyz, toLight) * spot.w + color.w) : 1.0;
        sum += color.rgb * WrappedLambert(normal, toLight) * fade * fade * cone;
    }
    return sum;
}

// The brightness of the studio in a view-space direction; rough surfaces see it blurred.
float Studio(vec3 direction, float smoothness) {
    float blur = mix(0.5, 0.04, smoothness);
    float walls = mix(0.25, 0.8, smoothstep(-0.9 - blur, 0.6 + blur, direction.y));
    float backBox = smoothstep(0.72 - blur, 0.99, dot(direction, vec3(0.1, 0.86, -0.5)));
    float sideWindows = smoothstep(0.7 - blur, 1.0, dot(vec3(abs(direction.x), direction.yz), vec3(0.92, -0.38, 0.1)));
    float leftBox = smoothstep(0.88 - blur, 0.9 + blur, dot(direction, vec3(-0.64, 0.48, 0.6)));
    float rightBox = smoothstep(0.93 - blur, 0.95 + blur, dot(direction, vec3(0.86, 0.1, 0.5)));
    return walls + 0.9 * backBox + 0.7 * sideWindows + 4.0 * leftBox + 2.0 * rightBox;
}

Shading Shade(Surface surface) {
    mat3 toView = mat3(_ViewMatrix);
    vec3 normal = surface.normal;
    vec3 toViewer = ViewDirection(surface.position);
    bool hasLight = dot(_MainLightDirection.xyz, _MainLightDirection.xyz) > 0.0;
    vec3 toLight = hasLight ? _MainLightDirection.xyz : vec3(0.0, 0.5, 0.866) * toView;
    // Dimming the ambient light is how a scene goes dark, so the whole studio follows it.
    float exposure = mix(0.04, 1.0, saturate(_AmbientIntensity));
#ifdef _TAVO_LOCAL_LIGHTING
    float lit = 1.0; // loose bricks pictured side by side must not shade each other
#else
    float lit = 1.0 - ShadowAmount(surface.position, normal, 1.5, 5);
#endif
    vec3 key = (hasLight ? _MainLightColor.rgb : vec3(1.0)) * exposure * lit;

    float facing = saturate(dot(normal, toViewer));
    float fill = saturate(dot(toView * normal, vec3(-0.8, 0.0, 0.6)));
    float headlight = pow(saturate(facing + _PLVOffset), _PLVPower);
    vec3 light = 0.66 * AmbientLight(normal) + 0.42 * key * WrappedLambert(normal, toLight) +
                 exposure * (0.14 * fill + 0.05 * headlight) + LocalLights(surface.position, normal);

    vec3 albedo = GradeAlbedo(surface.albedo);
    float metallic = saturate(surface.metallic + _PMetallic);
    float smoothness = saturate(surface.smoothness - _PRoughness);
    float sharpness = exp2(2.0 + 6.0 * smoothness) * max(_GlobalSpecularPower, 0.01);
    float highlight = pow(saturate(dot(normal, SafeNormalize(toLight + toViewer))), sharpness) * smoothness;
    float studio = Studio(toView * reflect(-toViewer, normal), smoothness) * _ReflectionIntensity;
    float fresnel = mix(_PF0, _PF90, pow(1.0 - facing, _PFresnelPower) * surface.fresnel);
    // Squared, so that plastic shows the soft boxes but not the walls, which would only grey its colour.
    vec3 plasticGloss = vec3(studio * studio * fresnel * _PReflectionIntesity * smoothness * 0.22 * exposure);
    vec3 metalTint = mix(vec3(Luminance(albedo)), albedo, _PReflectionSaturation);

    Shading shading;
    shading.body = mix(albedo * light, metalTint * (0.3 * light + 0.55 * studio * exposure), metallic);
    shading.body += surface.emission;
    shading.reflection = (plasticGloss + 0.55 * highlight * key * mix(vec3(1.0), metalTint, metallic));
    shading.reflection *= surface.specular;
    return shading;
}
#endif
