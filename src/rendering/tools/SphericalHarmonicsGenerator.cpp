/*
 * Projects incoming light onto nine basis polynomials and publishes the weighted sums to all
 * shaders. An environment map is first drawn into a small panorama, then read at points spread
 * evenly over the sphere; lights are added as single directions. Both paths sum GetBase over their
 * directions and apply GetCoefficients once at the end, so their results can simply be added.
 */
#include "rendering/tools/SphericalHarmonicsGenerator.h"

#include <cmath>

#include "content/configuration/Constants.h"
#include "engine/core/Collections.h"
#include "engine/graphics/Graphics.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"

namespace QudaPlatform {

using Coefficients = SphericalHarmonicsGenerator::Coefficients;

void SphericalHarmonicsGenerator::ComputeSphericalHarmonics() {
    const bool hasMap = UseEnvironmentMap && EnvironmentMap.IsAlive();
    const bool hasLights = UseLights && !Lights.empty();
    if (!hasMap && !hasLights) return;

    // Starts at zero, so lights alone give a valid result when there is no map.
    Coefficients result{};
    if (hasMap) {
        int width = 0;
        int height = 0;
        const std::vector<Color> image = ExtractImageData(width, height);
        result = ComputeSphericalHarmonics(width, height, image);
    }
    if (hasLights)
        Madd(result,
             ComputeSphericalHarmonics(Map(Lights, [](const Handle<Light>& light) { return GetLightData(*light); })),
             1);

    SphericalHarmonics = ToVector(result);
    AggregateSphericalHarmonics.clear();
    for (const float value : result) AggregateSphericalHarmonics += Format("{0:0.00000}, ", value);
    Shader::Globals().SetFloatArray(Constants::SHADER_SPHERICAL_HARMONICS, result);
}

std::vector<Color> SphericalHarmonicsGenerator::ExtractImageData(int& width, int& height) const {
    width = 2 * ReferenceHeight;
    height = ReferenceHeight;
    // Blue holds 1 - exp(-luminance), which crowds towards 1. With 8 bits a channel, a luminance
    // above about 6.2 would round to 1 and decode to infinity, hence the float format.
    const auto encoded = Make<RenderTexture>(width, height, 0, TextureFormat::RGBAFloat);
    Graphics::Blit(EnvironmentMap, *encoded, Make<Material>("Hidden/EncodeXyy"), EnvironmentMap->IsCubemap() ? 1 : 0);
    return encoded->ReadColors({0, 0, width, height});
}

Coefficients SphericalHarmonicsGenerator::ComputeSphericalHarmonics(int w, int h, const std::vector<Color>& imageData) {
    const std::vector<Vector2> points = CreateSamplingPointsList(h);
    Coefficients sum{};
    for (const Vector2 point : points)
        Madd(sum, GetBase(NormalizedPolarToCartesian(point)),
             GetXyyColorIntensity(imageData.at(GetTexelIndex(w, h, point))));
    // The points share the sphere evenly, so each stands for 4π / count of its solid angle.
    // Without this weight the result would grow with ReferenceHeight.
    Mul(sum, GetCoefficients(4 * Math::PI / Count(points)));
    return sum;
}

Coefficients SphericalHarmonicsGenerator::ComputeSphericalHarmonics(const std::vector<Vector4>& lights) {
    Coefficients sum{};
    for (const Vector4 light : lights) Madd(sum, GetBase(light.XYZ().Normalized()), light.w);
    // A light is one direction and not a sample of an area, so its intensity counts in full.
    Mul(sum, GetCoefficients(1));
    return sum;
}

Vector4 SphericalHarmonicsGenerator::GetLightData(const Light& light) {
    return Vector4(-light.GetTransform()->Forward(), light.Intensity);
}

Coefficients SphericalHarmonicsGenerator::GetBase(Vector3 direction) {
    const auto [x, y, z] = direction;
    // Expects a unit vector. Straight up, (0, 1, 0), gives {1, 1, 0, 0, 0, 0, -1, 0, -1}.
    return {1, y, z, x, x * y, y * z, 3 * z * z - 1, x * z, x * x - y * y};
}

// Entry i scales entry i of GetBase, so the two lists must keep the same order.
Coefficients SphericalHarmonicsGenerator::GetCoefficients(float k) {
    Coefficients scaled{};
    Madd(scaled,
         {0.8862276f, -1.0233276f, 1.0233276f, -1.0233276f, 0.85808504f, -0.85808504f, 0.24770823f, -0.85808504f,
          0.42904252f},
         k);
    return scaled;
}

std::vector<Vector2> SphericalHarmonicsGenerator::CreateSamplingPointsList(int steps) {
    std::vector<Vector2> points{Vector2::Zero};
    for (int ring = 1; ring < steps; ++ring) {
        // Rings shrink towards the poles, so they get fewer points by the sine. For 4 steps the
        // rings hold 6, 8 and 6 points, 22 with both poles.
        const int count = Math::CeilToInt(2 * steps * std::sin(ring * Math::PI / steps));
        for (int index = 0; index < count; ++index)
            points.emplace_back(static_cast<float>(ring) / steps, static_cast<float>(index) / count);
    }
    points.emplace_back(1, 0);
    return points;
}

Vector3 SphericalHarmonicsGenerator::NormalizedPolarToCartesian(Vector2 point) {
    const float theta = (1 - point.x) * Math::PI;
    const float phi = point.y * 2 * Math::PI;
    return {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
}

int SphericalHarmonicsGenerator::GetTexelIndex(int texW, int texH, Vector2 point) {
    // x picks the row and y the column. The factors are size - 1 so that a coordinate of 1 hits
    // the last texel and not one past it. In a 128 by 64 image, (0.5, 0.25) gives column 32, row
    // 32, index 4128.
    return Math::RoundToInt(point.y * (texW - 1)) + texW * Math::RoundToInt(point.x * (texH - 1));
}

// Undoes the encoding of ExtractImageData: luminance 1 is stored as about 0.632 and comes back as
// 1.
float SphericalHarmonicsGenerator::GetXyyColorIntensity(Color color) { return -std::log(1 - color.b); }

void SphericalHarmonicsGenerator::Madd(Coefficients& dest, const Coefficients& src, float k) {
    for (int index = 0; index < Count(dest); ++index) dest[index] += src[index] * k;
}

void SphericalHarmonicsGenerator::Mul(Coefficients& dest, const Coefficients& src) {
    for (int index = 0; index < Count(dest); ++index) dest[index] *= src[index];
}

} // namespace QudaPlatform
