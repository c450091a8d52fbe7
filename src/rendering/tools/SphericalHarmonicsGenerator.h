#pragma once

#include <array>
#include <span>

#include "engine/graphics/Light.h"
#include "engine/graphics/Texture.h"

namespace QudaPlatform {

using namespace Engine;

/// Turns an environment map and directional lights into the nine coefficients of their diffuse light.
class SphericalHarmonicsGenerator final : public Component {
public:
    /// For the basis 1, y, z, x, xy, yz, 3z² - 1, xz, x² - y².
    using Coefficients = std::array<float, 9>;

    /// A panorama or a cube map.
    Ref<Texture> EnvironmentMap;
    /// The map is sampled this high and twice as wide.
    int ReferenceHeight = 64;
    std::vector<Handle<Light>> Lights;
    bool UseLights = false;
    bool UseEnvironmentMap = false;
    /// Carried, but not applied.
    float HdriMultiplier = -1;
    /// The last result, and the same as a line to copy into settings.
    std::vector<float> SphericalHarmonics;
    std::string AggregateSphericalHarmonics;

    /// Also publishes the result as "_SH". Without a source nothing changes.
    void ComputeSphericalHarmonics();
    /// The map by latitude and longitude from the bottom, with 1 - exp(-luminance) in blue.
    std::vector<Color> ExtractImageData(int& width, int& height) const;

    static Coefficients ComputeSphericalHarmonics(int w, int h, const std::vector<Color>& imageData);
    static Coefficients ComputeSphericalHarmonics(const std::vector<Vector4>& lights);
    /// The direction towards the light, and its intensity.
    static Vector4 GetLightData(const Light& light);
    static Coefficients GetBase(Vector3 direction);
    static Coefficients GetCoefficients(float k);
    /// Rings of evenly spread points; x runs from 0 straight down to 1 straight up, and y around.
    static std::vector<Vector2> CreateSamplingPointsList(int steps);
    static Vector3 NormalizedPolarToCartesian(Vector2 point);
    static int GetTexelIndex(int texW, int texH, Vector2 point);
    static float GetXyyColorIntensity(Color color);
    static void Madd(Coefficients& dest, const Coefficients& src, float k);
    static void Mul(Coefficients& dest, const Coefficients& src);
};

} // namespace QudaPlatform
