// All of an interface shader but its look: masks, clipping and the graphic's colour. Its fragment stage defines Shade().
//! property _MainTex texture white
//! property _ClipRect vector -1e9 -1e9 1e9 1e9
//! property _MaskShape vector 0 0 0 0
//! property _SoftMask0 texture white
//! property _SoftMask1 texture white
//! property _SoftMask2 texture white
//! property _SoftMaskShape0 vector 0 0 0 0
//! property _SoftMaskShape1 vector 0 0 0 0
//! property _SoftMaskShape2 vector 0 0 0 0
//! property _Stencil float 0
//! property _StencilComp float 0
//! property _StencilOp float 0
//! property _ColorMask float 15
//! property _ZTest float 4
//! stencil [_Stencil] [_StencilComp] [_StencilOp]
//! colormask [_ColorMask]
//! ztest [_ZTest]
// Set by the canvas for graphics that are clipped, lie under a rectangle or soft mask, or draw a stencil mask. Left
// out, these cost nothing, where a branch on a uniform would still be paid for on every pixel by a software rasteriser.
// PLAIN_PART is set for the part of a graphic where its shader gives every pixel one colour, which a shader may then
// work out more cheaply; one that does not define it is simply drawn as it is.
//! keywords CLIP_RECT RECT_MASK SOFT_MASK STENCIL_MASK PLAIN_PART
#include "include/AlphaBlended.glsl"
#include "include/Common.glsl"

VARYING vec2 vUv;
VARYING vec2 vPlace; // from 0 to 1 across the graphic's rectangle
VARYING vec4 vColor; // the graphic's colour, linear, with the alpha of its groups
VARYING vec2 vCanvasPosition;

#ifdef VERTEX
#ifdef INTERFACE_VERTEX
// What a shader that defines INTERFACE_VERTEX works out once a vertex rather than once a pixel.
void InterfaceVertex();
#endif

void main() {
    vUv = aUv0.xy;
    vPlace = aUv0.zw;
    vColor = SrgbToLinear(aColor);
    vCanvasPosition = aPosition.xy;
    gl_Position = ObjectToClip(aPosition);
#ifdef INTERFACE_VERTEX
    InterfaceVertex();
#endif
}
#else
uniform sampler2D _MainTex;
uniform vec4 _ClipRect;
uniform mat4 _CanvasToMask;
uniform vec4 _MaskRect;
uniform vec4 _MaskShape; // softness in x and y, corner radius, 1 when there is such a mask
uniform float _StencilOp;
// Up to three soft masks: the alpha of a texture over an area, which the matrix maps to the unit square.
uniform sampler2D _SoftMask0;
uniform sampler2D _SoftMask1;
uniform sampler2D _SoftMask2;
uniform mat4 _CanvasToSoftMask0;
uniform mat4 _CanvasToSoftMask1;
uniform mat4 _CanvasToSoftMask2;
uniform vec4 _SoftMaskUv0; // the texture's part over the area: offset, then size
uniform vec4 _SoftMaskUv1;
uniform vec4 _SoftMaskUv2;
uniform vec4 _SoftMaskShape0; // softness, the mask graphic's alpha, the mask's alpha, 1 when there is such a mask
uniform vec4 _SoftMaskShape1;
uniform vec4 _SoftMaskShape2;
layout(location = 0) out vec4 outColor;

// The bias keeps icons sharp that are shown smaller than they were painted.
vec4 MainTexture() { return texture(_MainTex, vUv, -0.6); }

// From a point to the edge of a rounded box around the origin; negative inside.
float BoxDistance(vec2 point, vec2 size, float radius) {
    radius = clamp(radius, 0.0, 0.5 * min(size.x, size.y));
    vec2 beyond = abs(point) - 0.5 * size + radius;
    return length(max(beyond, 0.0)) + min(max(beyond.x, beyond.y), 0.0) - radius;
}

// How much of this pixel lies inside an edge at that distance; `point` is the pixel's place in the same units.
float Coverage(float distance, vec2 point) {
    float pixel = 0.5 * (length(dFdx(point)) + length(dFdy(point)));
    return saturate(0.5 - distance / max(pixel, 1e-5));
}

float MaskCoverage() {
    vec2 size = _MaskRect.zw - _MaskRect.xy;
    vec2 point = (_CanvasToMask * vec4(vCanvasPosition, 0.0, 1.0)).xy - _MaskRect.xy - 0.5 * size;
    vec2 fade = mix(vec2(1.0), saturate((0.5 * size - abs(point)) / max(_MaskShape.xy, 1e-5)), step(1e-5, _MaskShape.xy));
    return Coverage(BoxDistance(point, size, _MaskShape.z), point) * fade.x * fade.y;
}

float SoftMaskCoverage(sampler2D mask, mat4 canvasToMask, vec4 uv, vec4 shape) {
    if (shape.w <= 0.0) return 1.0;
    vec2 place = (canvasToMask * vec4(vCanvasPosition, 0.0, 1.0)).xy;
    if (any(lessThan(place, vec2(0.0))) || any(greaterThan(place, vec2(1.0)))) return 0.0;
    float alpha = texture(mask, uv.xy + place * uv.zw).a * shape.y;
    // Softness widens a ramp around one half, until at 1 it is the alpha itself.
    float softness = max(shape.x, 1e-3);
    return saturate((alpha - 0.5 * (1.0 - softness)) / softness) * shape.z;
}

// The straight-alpha, linear colour of this pixel.
vec4 Shade();

void main() {
    outColor = Shade();
    // A mask covers what its shape mostly covers, however faint its colour is.
#ifdef STENCIL_MASK
    if (_StencilOp > 0.0 && outColor.a < 0.5 * vColor.a) discard;
#endif
#ifdef RECT_MASK
    if (_MaskShape.w > 0.0) outColor.a *= MaskCoverage();
#endif
#ifdef SOFT_MASK
    outColor.a *= SoftMaskCoverage(_SoftMask0, _CanvasToSoftMask0, _SoftMaskUv0, _SoftMaskShape0) *
                  SoftMaskCoverage(_SoftMask1, _CanvasToSoftMask1, _SoftMaskUv1, _SoftMaskShape1) *
                  SoftMaskCoverage(_SoftMask2, _CanvasToSoftMask2, _SoftMaskUv2, _SoftMaskShape2);
#endif
#ifdef CLIP_RECT
    if (any(lessThan(vCanvasPosition, _ClipRect.xy)) || any(greaterThan(vCanvasPosition, _ClipRect.zw))) discard;
#endif
}
#endif
