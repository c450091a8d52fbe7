#include "ui-kit/effects/StylizedPanel.h"

#include "engine/graphics/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/layout/LayoutElement.h"
#include "ui-kit/components/LayoutHelpers.h"

namespace QudaPlatform {

StylizedPanel::StylizedPanel() = default;
StylizedPanel::~StylizedPanel() = default;

ConfigurableStylizedPanelOptions& StylizedPanel::Edit() {
    OnSettingChanged();
    return _options;
}

void StylizedPanel::ApplyShaderProperties() {
    auto* element = SearchOrCreateChild<LayoutElement>(GetRectTransform(), "GraphicsRoot");
    element->SetIgnoreLayout(true);
    RectTransform* graphicsRoot = element->GetRectTransform();
    graphicsRoot->Stretch();
    if (graphicsRoot->SiblingIndex() != 0) graphicsRoot->SetAsFirstSibling();

    StylizedPanelOptions options = GetCurrentOptions();
    if (options.Rounding == StylizedPanelOptions::FULLY_ROUND)
        options.Rounding = Math::Min(graphicsRoot->Width(), graphicsRoot->Height());
    ApplyBase(graphicsRoot, options);
    ApplyShadow(graphicsRoot, options);
}

void StylizedPanel::ApplyBase(RectTransform* graphicsRoot, const StylizedPanelOptions& options) {
    if (!_baseMaterial) _baseMaterial = MakeMaterial("Figma/Sdf/FigmaRectangle", "FigmaBaseMaterial_");
    const Color primary = options.PrimaryColor;
    _baseMaterial->SetColor("_Color", primary);
    _baseMaterial->SetColor("_SecondaryColor", options.SecondaryColor == Color::White ? BandColorOf(primary, primary.a)
                                                                                      : options.SecondaryColor);
    _baseMaterial->SetFloat("_Rounding", options.Rounding);
    _baseMaterial->SetVector("_Insets", options.Padding);
    _baseMaterial->SetVector("_WidthHeight", WidthHeight());

    auto* image = SearchOrCreateChild<Image>(graphicsRoot, "BaseGraphic");
    image->GetRectTransform()->Stretch();
    image->SetMaterial(_baseMaterial);
}

void StylizedPanel::ApplyShadow(RectTransform* graphicsRoot, const StylizedPanelOptions& options) {
    const Vector4 reach = options.ShadowSize;
    if (!options.ShadowEnabled || reach.Equals(Vector4::Zero) || options.PrimaryColor.a < 1) {
        if (const Transform* shadow = graphicsRoot->Find("ShadowGraphic")) shadow->GetSceneObject()->DestroyImmediate();
        return;
    }
    if (!_shadowMaterial) _shadowMaterial = MakeMaterial("Figma/Sdf/FigmaSoftShadow", "FigmaShadowMaterial_");
    _shadowMaterial->SetColor("_Color", Color::Black);
    _shadowMaterial->SetColor("_SecondaryColor", Color::Cyan);
    _shadowMaterial->SetFloat("_Rounding", options.Rounding);
    _shadowMaterial->SetVector("_WidthHeight", WidthHeight() + Vector4(reach.x + reach.y, reach.z + reach.w, 0, 0));
    _shadowMaterial->SetVector("_ShadowSize", reach);

    auto* image = SearchOrCreateChild<Image>(graphicsRoot, "ShadowGraphic");
    image->GetRectTransform()->Stretch({-reach.y, -reach.x, -reach.z, -reach.w});
    if (image->GetTransform()->SiblingIndex() != 0) image->GetTransform()->SetAsFirstSibling();
    image->SetMaterial(_shadowMaterial);
}

void StylizedPanel::CopyFrom(const Component& original, const CopyMap&) {
    Edit() = static_cast<const StylizedPanel&>(original)._options;
}

} // namespace QudaPlatform
