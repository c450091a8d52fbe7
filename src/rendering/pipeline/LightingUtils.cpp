/*
 * Packs a frame's lights into three parallel vector arrays and publishes them as shader globals,
 * together with one main light. Both set-up functions empty the file-wide table, fill it slot by
 * slot and end in SetupLightBuffer, which reads that table; HandleLight alone publishes nothing.
 * The realtime set-up also remembers its lights in slot order, so that the visibility queries can
 * answer from them later. This state is global, so a later set-up replaces the table of an earlier
 * one.
 */
#include "rendering/pipeline/LightingUtils.h"

#include "engine/core/Collections.h"
#include "engine/graphics/pipeline/RenderPipeline.h"

namespace QudaPlatform::LightingUtils {
namespace {

/// What the fourth colour component says of a light that is no spot.
constexpr float DIRECTIONAL = -1;
constexpr float POINT = -2;
/// The tangent of a spot's inner cone, as a share of the outer cone's.
constexpr float INNER_CONE = 0.71875f;

// One index means the same light in all three arrays. Data holds a direction, a position with the
// range, or a position with the inverse squared range, depending on the kind.
struct LightTable {
    std::array<Vector4, lightCount> Color;
    std::array<Vector4, lightCount> Data;
    std::array<Vector4, lightCount> SpotDirection;
};

LightTable table;
std::array<Handle<Light>, lightCount> lastVisibleLights;

Vector3 TowardsLight(const Light& light) { return -light.GetTransform()->Forward(); }

void Encode(int slot, const Light& light, Vector4 data, float kind, Vector4 spotDirection = {}) {
    // The checked access throws for a slot outside the table, and comes first so that the
    // unchecked writes below are not reached with one.
    table.Data.at(slot) = data;
    table.Color[slot] = Vector4(light.FinalColor().ToVector4().XYZ(), kind);
    table.SpotDirection[slot] = spotDirection;
}

void SetupWithMainLight(const Light* light) {
    SetupLightBuffer(light ? TowardsLight(*light) : Vector3::Zero, light ? light->FinalColor() : Color::Black);
}

} // namespace

void HandleLight(const Light& light, int slot) {
    const Vector3 position = light.GetTransform()->Position();
    switch (light.Kind) {
    case LightType::Directional: return Encode(slot, light, Vector4(TowardsLight(light)), DIRECTIONAL);
    case LightType::Point: return Encode(slot, light, Vector4(position, light.Range), POINT);
    case LightType::Spot:
        const float halfAngle = light.SpotAngle * Math::DEG_TO_RAD / 2;
        const float outer = std::cos(halfAngle);
        // Scale of a linear falloff: cosine * sharpness - outer * sharpness is 0 at the outer cone
        // and 1 at the inner. A 90 degree spot has the cosines 0.707 and 0.812, which gives a
        // scale of about 9.53 and an offset of -6.74. The floor of 0.001 caps the scale at 1000
        // when the cones coincide, as at angle 0.
        const float sharpness = 1 / Math::Max(std::cos(std::atan(std::tan(halfAngle) * INNER_CONE)) - outer, 0.001f);
        return Encode(slot, light, Vector4(position, 1 / Math::Max(light.Range * light.Range, 0.00001f)),
                      -outer * sharpness, Vector4(TowardsLight(light), sharpness));
    }
}

void SetupRealtimeLighting(const std::vector<Light*>& visibleLights) {
    ClearLights();
    table = {};
    const Light* mainLight = nullptr;
    for (int slot = 0; slot < std::min(Count(visibleLights), lightCount); ++slot) {
        Light* light = visibleLights[slot];
        lastVisibleLights[slot] = light;
        if (light->Kind == LightType::Directional) mainLight = light;
        HandleLight(*light, slot);
    }
    SetupWithMainLight(mainLight);
}

void SetupCameraLights(const Component& camera) {
    table = {};
    const Light* mainLight = nullptr;
    const std::vector<Light*> lights = camera.GetComponentsInChildren<Light>();
    for (int slot = 0; slot < std::min(Count(lights), lightCount); ++slot) {
        const Light& light = *lights[slot];
        if (!mainLight && light.Kind == LightType::Directional) mainLight = &light;
        // Every slot gets the directional encoding, whatever the light's kind, so position and
        // range play no part here. The remembered realtime lights stay as they were.
        Encode(slot, light, Vector4(TowardsLight(light)), DIRECTIONAL);
    }
    SetupWithMainLight(mainLight);
}

void SetupLightBuffer(Vector3 firstDirectionalLightDirection, Color firstDirectionalLightColor) {
    PropertyStore& globals = Shader::Globals();
    globals.SetVectorArray("_LightDataArray", table.Data);
    globals.SetVectorArray("_LightColorArray", table.Color);
    globals.SetVectorArray("_LightSpotDirArray", table.SpotDirection);
    // Most scenes have no point or spot light, and then the shaders skip their loop.
    int localLightEnd = lightCount;
    while (localLightEnd > 0 && table.Data[localLightEnd - 1].w == 0) --localLightEnd;
    // One past the last slot with a nonzero fourth data component: a directional light, a spot and
    // another directional light give 2.
    globals.SetInt("_LocalLightEnd", localLightEnd);
    RenderPipeline::PublishMainLight(firstDirectionalLightDirection, firstDirectionalLightColor);
}

void ClearLights() { lastVisibleLights.fill(nullptr); }

bool IsLightVisible(const Light* light) { return GetLightVisibilityData(light).first != nullptr; }

std::pair<Light*, int> GetLightVisibilityData(const Light* target) {
    return GetLightVisibilityData({lastVisibleLights.begin(), lastVisibleLights.end()}, target);
}

std::pair<Light*, int> GetLightVisibilityData(const std::vector<Light*>& lights, const Light* target) {
    // Empty slots hold null, so a null target would match one of them if it were not turned away
    // first.
    const int index = target ? IndexOf(lights, target) : -1;
    return {index < 0 ? nullptr : lights[index], index};
}

} // namespace QudaPlatform::LightingUtils
