#pragma once

#include "engine/graphics/renderers/LineRenderer.h"
#include "rendering/arrows/BaseConfigureRenderer.h"

namespace QudaPlatform {

/// Draws an `ArrowData` as a curved strip with a tip at either end or both.
class ArrowConfigureRenderer final : public BaseConfigureRenderer {
public:
    static constexpr const char* TEMPLATE_PATH = "Prefabs/Arrow";
    static constexpr float ARROW_TIP_SIZE = 0.9f;
    /// The shoulder between a tip and the line, as a share of the tip's length.
    static constexpr float ROUNDNESS_PERCENT = 0.05f;
    static constexpr float ARROW_BASE_WIDTH = 0.35f;

    Handle<LineRenderer> CurveRenderer;
    /// The handles; moving one before `Show` changes the curve.
    Handle<Transform> HeadTip;
    Handle<Transform> TailTip;
    Handle<Transform> HeadTangent;
    Handle<Transform> TailTangent;

    /// An arrow that is too short for its offsets is never shown.
    void Show() override;
    void SetupTransforms() override;
    void SetupCurveGradient();
    /// The same curve at the full width of a tip, for a repeating texture.
    void SetupCurveCones();

    Tavo::MekLib::Part* GetExplodedPart() const { return Arrow() ? Arrow()->Part : nullptr; }
    Transform* GetHeadTip() const { return HeadTip; }
    void Toggle(bool on);

private:
    const ArrowData* Arrow() const { return dynamic_cast<const ArrowData*>(Data.get()); }
    /// Gives the renderer its points, and gives their length.
    float SetupPoints(const ArrowData& arrow);
};

} // namespace QudaPlatform
