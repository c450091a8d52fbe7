#pragma once

#include <array>

#include "engine/graphics/renderers/LineRenderer.h"
#include "rendering/arrows/BaseConfigureRenderer.h"

namespace QudaPlatform {

/// Draws a line record as a curved strip of one width, solid or in a pattern.
class LineConfigureRenderer final : public BaseConfigureRenderer {
public:
    static constexpr const char* TEMPLATE_PATH = "Prefabs/Line";

    Handle<LineRenderer> CurveRenderer;
    Handle<Transform> Start;
    Handle<Transform> End;
    Handle<Transform> StartTangent;
    Handle<Transform> EndTangent;
    /// In the order of `LineStyle`.
    std::array<Ref<Material>, 5> StyleMaterials;

    void Show() override;
    void SetupTransforms() override;
    void SetMaterial(LineStyle style, Color color, bool depthAware);
    void SetupCurveGradient();
};

} // namespace QudaPlatform
