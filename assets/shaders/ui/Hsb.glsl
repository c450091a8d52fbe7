//! shader Tavo/HSB
//! property _HSBC vector 1 1 1 1
//! property _Blend float 0
#include "include/Interface.glsl"

#ifndef VERTEX
uniform vec4 _HSBC; // hue turn, saturation factor, brightness factor, how much of its colour stays
uniform float _Blend; // towards the graphic's flat colour

vec3 ToHsb(vec3 c) {
    float brightness = MaxComponent(c);
    float range = brightness - min(c.r, min(c.g, c.b));
    vec3 sectors = vec3(0.0, 2.0, 4.0) + (c.gbr - c.brg) / max(range, 1e-5);
    float sector = c.r == brightness ? sectors.r : (c.g == brightness ? sectors.g : sectors.b);
    return vec3(sector / 6.0, range / max(brightness, 1e-5), brightness);
}

vec3 FromHsb(vec3 hsb) {
    vec3 pure = saturate(abs(fract(hsb.x + vec3(0.0, 2.0, 1.0) / 3.0) * 6.0 - 3.0) - 1.0);
    return saturate(hsb.z) * mix(vec3(1.0), pure, saturate(hsb.y));
}

vec4 Shade() {
    vec4 picture = MainTexture();
    vec3 hsb = ToHsb(LinearToSrgb(picture.rgb));
    vec3 shifted = FromHsb(vec3(hsb.x + _HSBC.x, hsb.yz * _HSBC.yz));
    vec3 colorized = mix(vec3(Luminance(shifted)), shifted, _HSBC.w);
    return vec4(SrgbToLinear(mix(colorized, LinearToSrgb(vColor.rgb), _Blend)), picture.a * vColor.a);
}
#endif
