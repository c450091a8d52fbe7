#pragma once

#include "engine/ui/Graphic.h"
#include "ui-kit/effects/ShaderEffect.h"
#include "ui-kit/effects/StylizedPanelOptions.h"

namespace QudaPlatform {

/// The soft shadow around a panel. Behind the panel it is clear, so its mesh leaves that part out: a software
/// rasteriser would pay for every pixel of it.
class PanelShadowGraphic final : public Graphic {
public:
    /// The part of its rectangle, from 0 to 1, that it leaves out; none leaves nothing out.
    std::optional<Rect> Hole() const { return _hole; }
    void SetHole(std::optional<Rect> hole) { Change(_hole, hole); }

protected:
    void PopulateMesh(UiMesh& mesh, float pixelsPerUnit) override;
    void CopyFrom(const Component& original, const CopyMap& map) override;

private:
    std::optional<Rect> _hole;
};

/// A rounded rectangle with an optional inset band and a soft shadow, drawn behind its object's own children.
/// It takes touches.
class StylizedPanel final : public ShaderEffect {
public:
    StylizedPanel();
    ~StylizedPanel() override;

    StylizedPanelOptions GetCurrentOptions() const { return _options.GetOptions(); }
    void SetOptions(const StylizedPanelMorvikOptions& tokens) { Edit().SetOptions(tokens); }
    void SetOptions(const StylizedPanelOptions& options) { Edit().SetOverrides(options); }
    void SetPrimaryColor(Color color) { Edit().SetPrimaryColor(color); }
    void SetSecondaryColor(Color color) { Edit().SetSecondaryColor(color); }
    /// A translucent panel never casts a shadow.
    void EnableShadow(bool enabled) { Edit().SetShadowEnabled(enabled); }
    void SetRounding(BorderRadius rounding) { Edit().SetRounding(rounding); }
    void SetRounding(float rounding) { Edit().SetRounding(rounding); }
    void SetPadding(BorderWidthVector4 padding) { Edit().SetPadding(padding); }
    void SetPadding(Vector4 padding) { Edit().SetPadding(padding); }
    void SetShadowSize(ShadowSizeVector4 size) { Edit().SetShadowSize(size); }
    void SetShadowSize(Vector4 size) { Edit().SetShadowSize(size); }

private:
    ConfigurableStylizedPanelOptions& Edit();
    void ApplyShaderProperties() override;
    void ApplyBase(RectTransform* graphicsRoot, const StylizedPanelOptions& options);
    void ApplyShadow(RectTransform* graphicsRoot, const StylizedPanelOptions& options);
    void CopyFrom(const Component& original, const CopyMap& map) override;

    ConfigurableStylizedPanelOptions _options;
    Ref<Material> _baseMaterial;
    Ref<Material> _shadowMaterial;
};

} // namespace QudaPlatform
