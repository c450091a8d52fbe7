//! shader Hidden/TRP/Bloom/BloomBlur
#include "include/FullScreen.glsl"

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _BlurOffset;

const float WEIGHTS[5] = float[](0.2042, 0.1802, 0.1238, 0.0663, 0.0276);

void main() {
    outColor = vec4(0.0);
    // Each tap falls between two texels of the half-size image and so averages both.
    for (int i = -4; i <= 4; i++) outColor += WEIGHTS[abs(i)] * texture(_MainTex, vUv + _BlurOffset.xy * float(3 * i));
}
#endif
