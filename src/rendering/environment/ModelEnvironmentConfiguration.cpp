#include "rendering/environment/ModelEnvironmentConfiguration.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Collections.h"
#include "engine/graphics/Primitives.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/storage/Resources.h"

namespace QudaPlatform {
namespace {

constexpr const char* DEFAULT_SKU = "default";

ObjectTemplate Scenery(std::string path, PrimitiveType shape, const char* shader) {
    return {std::move(path), [=](SceneObject& root) {
                MeshRenderer::AddTo(root, Primitives::SharedMesh(shape), Make<Material>(shader))->CastShadows = false;
            }};
}

/// A white haze that is densest just below the horizon, so that it suits the background colour of any theme.
Ref<Texture2D> MakeHaze() {
    constexpr int ROWS = 256;
    Bitmap haze{1, ROWS, {}};
    for (int row = 0; row < ROWS; ++row) {
        const float fromDensest = (row / (ROWS - 1.0f) - 0.4f) / 0.09f;
        haze.Pixels.emplace_back(Color::White.WithAlpha(0.07f * std::exp(-fromDensest * fromDensest)));
    }
    const Ref<Texture2D> texture = Make<Texture2D>(haze);
    texture->Name = "Haze";
    texture->WrapV = TextureWrapMode::Clamp;
    return texture;
}

Ref<ModelEnvironmentConfigurationCollection> MakeCollection() {
    const ModelEnvironmentConfiguration stage{
        .EnvironmentPrefab = Scenery("Prefabs/ModelEnvironment", PrimitiveType::Sphere, "TRP/Environment/Dome"),
        .EnvironmentMap = MakeHaze(),
        .EnvironmentScaleFactor = 12,
        .UseGroundPlane = true,
        .GroundPlanePrefab = Scenery("Prefabs/GroundPlane", PrimitiveType::Plane, "TRP/Environment/Ground"),
        // The plane is ten across, which makes the ground four times as wide as the model.
        .GroundScaleFactor = 0.4f,
        .GroundPlaneFadeDistance = 0.4f,
        .GroundPlaneFadeStrength = 1.3f,
        .GroundPlaneColor = Color::FromHex(0xD5E8F7),
        .BackgroundColor = Color::FromHex(0x6FA8DC),
        .CameraRotationLimit = 85,
    };
    // The previewer sets its scenery up before a single brick of the model exists, so its ground follows the camera.
    ModelEnvironmentConfiguration preview = stage;
    preview.GroundScaleMode = GroundScaleMode::FocusDistance;
    preview.GroundScaleFactor = 0.15f;
    const auto collection = Make<ModelEnvironmentConfigurationCollection>();
    collection->Configurations = {{DEFAULT_SKU, stage}, {"ModelPreviewer", std::move(preview)}};
    return collection;
}

const Resource<ModelEnvironmentConfigurationCollection>
    COLLECTION(ModelEnvironmentConfigurationCollection::RESOURCE_PATH, MakeCollection);

} // namespace

std::optional<ModelEnvironmentConfiguration>
ModelEnvironmentConfigurationCollection::GetConfigurationForSku(const std::string& skuId) const {
    if (Contains(BlacklistedSkuIds, skuId)) return std::nullopt;
    auto entry = std::ranges::find(Configurations, skuId, &ModelEnvironmentConfigurationEntry::SkuId);
    if (entry == Configurations.end())
        entry = std::ranges::find(Configurations, DEFAULT_SKU, &ModelEnvironmentConfigurationEntry::SkuId);
    return entry == Configurations.end() ? std::nullopt : entry->Configuration;
}

} // namespace QudaPlatform
