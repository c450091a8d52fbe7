//! shader Hidden/EncodeXyy
// Writes an environment by longitude and latitude, as its chromaticity and 1 - exp(-luminance).
#include "include/FullScreen.glsl"
//! pass Panorama
//! pass Cube

#ifdef FRAGMENT
#ifdef PASS_Cube
uniform highp samplerCube _MainTex;

vec3 Radiance() {
    float theta = (1.0 - vUv.y) * PI;
    float phi = vUv.x * 2.0 * PI;
    return texture(_MainTex, vec3(sin(theta) * cos(phi), cos(theta), sin(theta) * sin(phi))).rgb;
}
#else
uniform sampler2D _MainTex;

vec3 Radiance() { return texture(_MainTex, vUv).rgb; }
#endif

void main() {
    const mat3 RGB_TO_XYZ = mat3(0.4124, 0.2126, 0.0193, 0.3576, 0.7152, 0.1192, 0.1805, 0.0722, 0.9505);
    vec3 xyz = RGB_TO_XYZ * Radiance();
    outColor = vec4(xyz.xy / max(xyz.x + xyz.y + xyz.z, 1e-6), 1.0 - exp(-xyz.y), 1.0);
}
#endif
