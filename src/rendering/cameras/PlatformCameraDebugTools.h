#pragma once

#include <memory>

#include "engine/core/Collections.h"
#include "engine/graphics/Material.h"
#include "engine/scene/Component.h"
#include "rendering/cameras/StepCameraData.h"

namespace QudaPlatform {

struct FittingDebugColorEntry {
    QudaPlatform::FittingType FittingType;
    Engine::Color Color;
};

/// Shows developers the boxes that framed the step, and prepares an overlay of the screen padding.
class PlatformCameraDebugTools final : public Component {
public:
    std::vector<FittingDebugColorEntry> DebugColors{
        {FittingType::InBricks, Color::Red}, {FittingType::SubBuilds, Color::Yellow}, {FittingType::Range, Color::Cyan},
        {FittingType::Visible, Color::Blue}, {FittingType::Actual, Color::Green},
    };
    Color PaddingColor1 = Color::Red;
    Color PaddingColor2 = Color::Blue;
    Color PaddingColor3 = Color::Cyan;
    bool FittingVisualizationEnabled = false;
    bool PaddingVisualizationEnabled = false;
    FittingType FittingTypeVisualizationFilter = FittingType::Actual;

    /// Call it after changing the two switches directly.
    void OnValidate();
    void SetPaddingVisualizationEnabled(bool enabled);
    /// Only this applies the filter; a new record shows all its boxes.
    void SetFittingVisualizationEnabled(bool enabled);
    void SetCameraData(std::shared_ptr<StepCameraData> cameraData);
    void SetFitting(FittingType fittingType, std::optional<Fitting> fitting,
                    std::optional<Quaternion> cameraRotation = {});
    Color GetColorForFittingType(FittingType fittingType) const;
    void SetupPaddingVisualizationData();
    Material* GetDebugVisualizationMaterial() const { return _debugVisualizationMaterial; }

private:
    void OnCreate() override;
    void OnDestroy() override;

    Color _defaultFittingColor = Color::Magenta;
    OrderedMap<FittingType, Handle<SceneObject>> _fittings;
    Ref<Material> _debugVisualizationMaterial;
    std::shared_ptr<StepCameraData> _cameraData;
};

} // namespace QudaPlatform
