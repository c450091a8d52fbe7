#pragma once

#include "engine/graphics/Light.h"

namespace QudaPlatform {

using namespace Engine;

/// Turns a camera's lights into the shaders' table of eight, and its main light. Further lights are ignored.
namespace LightingUtils {

inline constexpr int lightCount = 8;

/// From the lights that culling found; the last directional one is the main light.
void SetupRealtimeLighting(const std::vector<Light*>& visibleLights);
/// From the lights on or below the camera's object, all taken as directional; the first true one is the main light.
void SetupCameraLights(const Component& camera);
/// Encodes a light into a slot of the table.
void HandleLight(const Light& light, int slot);
/// Publishes the table and the main light.
void SetupLightBuffer(Vector3 firstDirectionalLightDirection, Color firstDirectionalLightColor);

/// These concern the lights of the last realtime set-up.
void ClearLights();
bool IsLightVisible(const Light* light);
/// The light, or null, with its index or -1.
std::pair<Light*, int> GetLightVisibilityData(const Light* target);
std::pair<Light*, int> GetLightVisibilityData(const std::vector<Light*>& lights, const Light* target);

} // namespace LightingUtils
} // namespace QudaPlatform
