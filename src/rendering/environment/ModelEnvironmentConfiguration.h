#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/Material.h"
#include "engine/scene/ObjectTemplate.h"
#include "rendering/RenderingTypes.h"

namespace QudaPlatform {

/// What the size of the ground plane follows.
enum class GroundScaleMode { ModelBounds, FocusDistance };

/// The scenery around a whole model.
struct ModelEnvironmentConfiguration {
    /// Without one there is no environment object.
    ObjectTemplate EnvironmentPrefab;
    Ref<Texture> EnvironmentMap;
    /// Times the camera's distance from its target.
    float EnvironmentScaleFactor = 1;
    bool UseGroundPlane = false;
    ObjectTemplate GroundPlanePrefab;
    QudaPlatform::GroundScaleMode GroundScaleMode = QudaPlatform::GroundScaleMode::ModelBounds;
    float GroundScaleFactor = 1;
    /// The share of its radius from which the ground fades out, and how steeply.
    float GroundPlaneFadeDistance = 0;
    float GroundPlaneFadeStrength = 1;
    /// Null keeps the template's.
    Ref<Texture> GroundPlaneTexture;
    Color GroundPlaneColor = Color::White;
    TRPSpecialClearMode SpecialBackgroundClearMode = TRPSpecialClearMode::None;
    Color BackgroundColor = Color::White;
    Ref<Texture> BackgroundTexture;
    Ref<Material> BackgroundMaterial;
    /// For the screen's orbit, in degrees; 0 means none.
    float CameraRotationLimit = 0;
};

struct ModelEnvironmentConfigurationEntry {
    /// A product number, "default" or "ModelPreviewer".
    std::string SkuId;
    std::optional<ModelEnvironmentConfiguration> Configuration;
};

/// The scenery of each product.
class ModelEnvironmentConfigurationCollection final : public Object {
public:
    static constexpr const char* RESOURCE_PATH = "ModelEnvironmentData/ModelEnvironmentConfigurationCollection";

    std::vector<ModelEnvironmentConfigurationEntry> Configurations;
    /// These products get none.
    std::vector<std::string> BlacklistedSkuIds;

    /// A copy of the product's own, or else of the default.
    std::optional<ModelEnvironmentConfiguration> GetConfigurationForSku(const std::string& skuId) const;
};

/// Gives a screen the scenery of a product.
class IModelEnvironmentConfigurationProvider {
public:
    virtual ~IModelEnvironmentConfigurationProvider() = default;
    virtual std::optional<ModelEnvironmentConfiguration> GetModelEnvironmentConfiguration(const std::string& skuId) = 0;
};

} // namespace QudaPlatform
