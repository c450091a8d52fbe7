//! shader Hidden/TRP/TextureClear
#include "include/FullScreen.glsl"

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _TexTransform;
uniform vec4 _BkgColor;
uniform vec4 _OverlayColor;
uniform float _TextureToColorRatio;

void main() {
    vec4 picture = Over(texture(_MainTex, TransformUv(vUv, _TexTransform)), _BkgColor);
    outColor = vec4(mix(_OverlayColor.rgb, picture.rgb, _TextureToColorRatio), picture.a);
}
#endif
