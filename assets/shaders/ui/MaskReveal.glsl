//! shader Varnel/MaskReveal
// The flourish's art, shown where the brush has painted the mask that is the image's own texture.
//! property _ArtTex texture white
#include "include/Interface.glsl"

#ifndef VERTEX
uniform sampler2D _ArtTex;

vec4 Shade() {
    vec4 art = texture(_ArtTex, vUv);
    return vec4(art.rgb, art.a * MainTexture().a) * vColor;
}
#endif
