//! shader ImageScaling
//! kernel ResizeNearest
//! kernel ResizeBilinear
//! kernel ResizeLanczos

layout(local_size_x = 16, local_size_y = 16) in;
layout(rgba16f, binding = 0) writeonly uniform highp image2D _PixelValueWrite;
uniform sampler2D _SrcImage;
uniform int _SrcWidth, _SrcHeight, _DstWidth, _DstHeight;

#if defined(PASS_ResizeNearest)
vec4 Resample(vec2 uv) { return texelFetch(_SrcImage, ivec2(uv * vec2(textureSize(_SrcImage, 0))), 0); }
#elif defined(PASS_ResizeBilinear)
vec4 Resample(vec2 uv) { return textureLod(_SrcImage, uv, 0.0); }
#else
float Lanczos2(float distance) {
    float x = 3.14159265 * distance;
    return abs(x) < 1e-4 ? 1.0 : 2.0 * sin(x) * sin(0.5 * x) / (x * x);
}

vec4 Resample(vec2 uv) {
    ivec2 size = ivec2(_SrcWidth, _SrcHeight);
    vec2 centre = uv * vec2(size) - 0.5;
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = 0; i < 16; i++) {
        vec2 texel = floor(centre) + vec2(i % 4 - 1, i / 4 - 1);
        float weight = Lanczos2(texel.x - centre.x) * Lanczos2(texel.y - centre.y);
        sum += weight * texelFetch(_SrcImage, clamp(ivec2(texel), ivec2(0), size - 1), 0);
        total += weight;
    }
    return clamp(sum / total, 0.0, 1.0);
}
#endif

void main() {
    ivec2 pixel = ivec2(gl_GlobalInvocationID.xy);
    if (pixel.x >= _DstWidth || pixel.y >= _DstHeight) return;
    imageStore(_PixelValueWrite, pixel, Resample((vec2(pixel) + 0.5) / vec2(_DstWidth, _DstHeight)));
}
