#pragma once

#include "engine/graphics/Material.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

enum class LightType { Spot, Directional, Point };
enum class LightShadows { None, Hard, Soft };

/// Everything about a light but its pose.
struct LightSettings {
    LightType Kind = LightType::Directional;
    Engine::Color Color = Engine::Color::White;
    float Intensity = 1;
    float Range = 10;
    /// The whole cone, in degrees.
    float SpotAngle = 30;
    LightShadows Shadows = LightShadows::None;
    float ShadowStrength = 1;
    float ShadowBias = 1;
    float ShadowNormalBias = 0.4f;
    float ShadowNearPlane = 0.2f;

    /// Linear, times the intensity.
    Engine::Color FinalColor() const { return Color.Linear() * Intensity; }
};

/// A light that shines along its object's +z, or all around.
class Light : public Component, public LightSettings {
public:
    explicit Light(LightSettings settings = {}) : LightSettings(settings) {}

    /// In the order in which they were enabled.
    static const std::vector<Light*>& AllEnabled();

private:
    void OnEnable() override;
    void OnDisable() override;
    void CopyFrom(const Component& original, const CopyMap& map) override;
};

/// The light that comes from all around.
struct AmbientLighting {
    Color SkyColor = {0.92f, 0.93f, 0.95f};
    Color EquatorColor = {0.8f, 0.8f, 0.8f};
    Color GroundColor = {0.66f, 0.65f, 0.63f};
    float Intensity = 1;
    float ReflectionIntensity = 1;
    /// Drawn on a box around cameras that clear with the sky; without one they show the three colours.
    Ref<Material> Skybox;

    /// The process's one, which is published to the shaders whenever cameras are drawn.
    static AmbientLighting& Current();
};

} // namespace Engine
