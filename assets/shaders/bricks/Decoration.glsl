//! shader TRP/Decoration
// A print or a sticker, blended over the brick that it lies on after all bricks are drawn.
#define IS_DECAL
#include "include/BrickSurface.glsl"
//! queue 2450
//! property _Smoothness float 0.6
//! property _SpecularHighlights float 1
//! property _ColorOnBothSidesFactor float 0
//! keywords _SPECULARHIGHLIGHTS_OFF FOIL_EFFECT EXTRUDE_ALONG_NORMALS EXTRUDE_ALONG_VIEW
//! cull Off
//! pass TAVO_StickerLitPass
//! blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
//! pass TAVO_StickerLitFillPass
//! zwrite Off
//! pass TAVO_SilhouettePass

#ifdef FRAGMENT
uniform float _ColorOnBothSidesFactor;

void ReadSurface(inout Surface surface) {
    vec4 print = texture(_BaseMap, TransformUv(vUv.xy, _BaseMap_ST));
    surface.albedo *= print.rgb;
    surface.alpha *= print.a;
    if (surface.alpha < 0.02 || (!gl_FrontFacing && _ColorOnBothSidesFactor < 0.5)) discard;
#ifdef FOIL_EFFECT
    surface.metallic = 0.7;
#endif
#ifdef _SPECULARHIGHLIGHTS_OFF
    surface.specular *= 0.25;
#endif
}
#endif
