// A printed sheet of clear foil.
#define IS_DECAL
#include "include/BrickSurface.glsl"
//! queue 3000
//! keywords EXTRUDE_ALONG_NORMALS EXTRUDE_ALONG_VIEW
#include "include/TransparentPasses.glsl"
//! pass TAVO_SilhouettePass

#ifdef FRAGMENT
void ReadSurface(inout Surface surface) {
    const float CLEAR_FOIL_ALPHA = 0.12;
    vec4 print = texture(_BaseMap, TransformUv(vUv.xy, _BaseMap_ST));
    surface.albedo *= mix(vec3(0.8), print.rgb, print.a);
    surface.alpha = mix(CLEAR_FOIL_ALPHA, 1.0, print.a);
}
#endif
