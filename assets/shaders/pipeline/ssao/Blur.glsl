//! shader Hidden/TRP/SSAO/Blur
#include "include/FullScreen.glsl"

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _DepthTex;
uniform vec4 _BlurOffset;

float EyeDepth(vec2 uv) {
    float near = _ProjectionParams.y;
    float far = _ProjectionParams.z;
    return near * far / (far - Nearest(_DepthTex, uv).r * (far - near));
}

void main() {
    outColor = vec4(1.0);
    if (Nearest(_DepthTex, vUv).r >= 1.0) return;
    float depth = EyeDepth(vUv);
    float sum = 0.0;
    float total = 0.0;
    // Four texels' worth of weight, the period of the noise.
    for (int i = -2; i <= 2; i++) {
        vec2 uv = vUv + _BlurOffset.xy * float(i);
        float weight = (abs(i) == 2 ? 0.5 : 1.0) * saturate(1.0 - 150.0 * abs(EyeDepth(uv) - depth) / depth);
        sum += weight * Nearest(_MainTex, uv).r;
        total += weight;
    }
    outColor = vec4(sum / total);
}
#endif
