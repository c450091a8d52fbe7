#pragma once

#include <optional>

#include "engine/graphics/Material.h"
#include "ui-kit/effects/ShaderEffect.h"
#include "ui-kit/tokens/Scales.h"

namespace QudaPlatform {

/// Rounds the corners of the image on its object.
class FigmaRoundedCorners final : public ShaderEffect {
public:
    void SetRounding(BorderRadius rounding);
    /// The corner radius.
    void SetRounding(float rounding) { Change(_roundingOverride, rounding); }

private:
    void ApplyShaderProperties() override;
    void CopyFrom(const Component& original, const CopyMap& map) override;

    BorderRadius _morvikRounding = BorderRadius::None;
    std::optional<float> _roundingOverride;
    Ref<Material> _baseMaterial;
};

/// Draws the image on its object as a rounded outline, just inside its rectangle.
class OutlinePanel final : public ShaderEffect {
public:
    void SetColor(Color color);
    /// Twice the corner radius, as a stylized panel's.
    void SetRounding(float rounding) { Change(_rounding, rounding); }
    void SetWidth(float width) { Change(_width, width); }

private:
    void ApplyShaderProperties() override;
    void CopyFrom(const Component& original, const CopyMap& map) override;

    float _rounding = 0;
    float _width = 0;
    Ref<Material> _material;
};

/// Shifts the colours of the graphic on its object.
class HSBEffect final : public ShaderEffect {
public:
    /// The hue is turned by that part of a circle; saturation and brightness are factors.
    void SetHSB(float hue, float saturation, float brightness) {
        Change(_hsbc, {hue, saturation, brightness, _hsbc.w});
    }
    /// From grey, at 0, to full colour.
    void SetColorizeAmount(float amount) { Change(_hsbc.w, amount); }
    /// From the picture, at 0, to a silhouette in the graphic's colour.
    void SetBlendAmount(float amount) { Change(_blendAmount, amount); }

private:
    void ApplyShaderProperties() override;
    void CopyFrom(const Component& original, const CopyMap& map) override;

    Vector4 _hsbc = Vector4::One;
    float _blendAmount = 0;
    Ref<Material> _material;
};

} // namespace QudaPlatform
