//! shader Hidden/TRP/Bloom/BloomExtract
#include "include/FullScreen.glsl"

#ifdef FRAGMENT
uniform sampler2D _Albedo;
uniform vec4 _BloomThreshold; // threshold, knee - threshold, 2 * knee, 0.25 / knee

void main() {
    vec4 color = texture(_Albedo, vUv);
    float brightness = MaxComponent(color.rgb);
    float soft = clamp(brightness + _BloomThreshold.y, 0.0, _BloomThreshold.z);
    float excess = max(soft * soft * _BloomThreshold.w, brightness - _BloomThreshold.x);
    outColor = vec4(color.rgb * color.a * excess / max(brightness, 1e-5), 1.0);
}
#endif
