/*
 * Draws a panel with two graphics under a "GraphicsRoot" child, each with a material of its own. A
 * setter changes the options through Edit, which marks the panel dirty; before the next frame
 * ApplyShaderProperties reads the options once, settles the rounding and hands the same copy to
 * ApplyBase and ApplyShadow. Both also work out which part of their rectangle needs less drawing:
 * the base reports the area that has one colour, and the shadow leaves out what the panel covers.
 */
#include "ui-kit/effects/StylizedPanel.h"

#include "engine/graphics/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/PlainPart.h"
#include "engine/ui/layout/LayoutElement.h"
#include "ui-kit/components/LayoutHelpers.h"

namespace QudaPlatform {

StylizedPanel::StylizedPanel() = default;
StylizedPanel::~StylizedPanel() = default;

// Marks the panel dirty before the caller has written through the reference. That works because
// the flag is read only before rendering, so the reference must be used at once and not kept: a
// later write through it would go unnoticed.
ConfigurableStylizedPanelOptions& StylizedPanel::Edit() {
    OnSettingChanged();
    return _options;
}

void StylizedPanel::ApplyShaderProperties() {
    auto* element = SearchOrCreateChild<LayoutElement>(GetRectTransform(), "GraphicsRoot");
    // Keeps a layout on the panel from placing the graphics among the panel's own children.
    element->SetIgnoreLayout(true);
    RectTransform* graphicsRoot = element->GetRectTransform();
    graphicsRoot->Stretch();
    if (graphicsRoot->SiblingIndex() != 0) graphicsRoot->SetAsFirstSibling();

    StylizedPanelOptions options = GetCurrentOptions();
    // The marker is matched exactly and gives way to the shorter side, since Rounding is twice the
    // radius: a panel of 200 by 60 gets 60, so its ends are half circles of radius 30.
    if (options.Rounding == StylizedPanelOptions::FULLY_ROUND)
        options.Rounding = Math::Min(graphicsRoot->Width(), graphicsRoot->Height());
    ApplyBase(graphicsRoot, options);
    ApplyShadow(graphicsRoot, options);
}

void StylizedPanel::ApplyBase(RectTransform* graphicsRoot, const StylizedPanelOptions& options) {
    // Made on first use and kept, so later runs only set its properties anew.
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
    // The face inside the band, less its rounded corners, is one colour.
    const Vector2 size = WidthHeight().XY();
    const Vector4 band = options.Padding; // left, right, top, bottom
    const Vector2 face = size - Vector2(band.x + band.y, band.z + band.w);
    // The narrowest band takes the least off the outer radius, so the result suits the roundest
    // inner corner. With a rounding of 40 and bands of 4, 4, 4 and 8 it is 20 - 4 = 16.
    const float radius =
        Math::Clamp(0.5f * options.Rounding - Math::Min(Math::Min(band.x, band.y), Math::Min(band.z, band.w)), 0.0f,
                    0.5f * Math::Min(face.x, face.y));
    // Y runs upwards, so the low corner takes the bottom band and the high corner the top one. In
    // a panel of 200 by 100 with the bands above, the area runs from (20, 24) to (180, 80), or
    // from (0.1, 0.24) to (0.9, 0.8) as parts of the size.
    const Vector2 low = Vector2(band.x, band.w) + Vector2::One * radius;
    const Vector2 high = size - Vector2(band.y, band.z) - Vector2::One * radius;
    image->GetSceneObject()->GetOrAddComponent<PlainPart>()->SetArea(
        low.x < high.x && low.y < high.y ? std::optional(Rect::FromMinMax(low / size, high / size)) : std::nullopt);
}

void StylizedPanel::ApplyShadow(RectTransform* graphicsRoot, const StylizedPanelOptions& options) {
    const Vector4 reach = options.ShadowSize;
    // Without a shadow its graphic is destroyed, but the material stays for the next time the
    // shadow is on.
    if (!options.ShadowEnabled || reach.Equals(Vector4::Zero) || options.PrimaryColor.a < 1) {
        if (const Transform* shadow = graphicsRoot->Find("ShadowGraphic")) shadow->GetSceneObject()->DestroyImmediate();
        return;
    }
    if (!_shadowMaterial) _shadowMaterial = MakeMaterial("Figma/Sdf/FigmaSoftShadow", "FigmaShadowMaterial_");
    _shadowMaterial->SetColor("_Color", Color::Black);
    _shadowMaterial->SetColor("_SecondaryColor", Color::Cyan);
    _shadowMaterial->SetFloat("_Rounding", options.Rounding);
    // The shader is given the size of the whole shadow rectangle, which is the panel and the reach
    // on both sides of it.
    _shadowMaterial->SetVector("_WidthHeight", WidthHeight() + Vector4(reach.x + reach.y, reach.z + reach.w, 0, 0));
    _shadowMaterial->SetVector("_ShadowSize", reach);

    auto* shadow = SearchOrCreateChild<PanelShadowGraphic>(graphicsRoot, "ShadowGraphic");
    // Negative insets push the edges outwards. The reach names right before left, and the insets
    // left before right, hence the swap.
    shadow->GetRectTransform()->Stretch({-reach.y, -reach.x, -reach.z, -reach.w});
    // A shadow created just now comes after the base graphic; it has to be first for the base to
    // be painted over it.
    if (shadow->GetTransform()->SiblingIndex() != 0) shadow->GetTransform()->SetAsFirstSibling();
    shadow->SetMaterial(_shadowMaterial);
    // The shader clears the shadow from two units inside the panel's rounded edge on; a unit more spares rounding.
    const Vector2 panel = WidthHeight().XY();
    const Vector2 whole = panel + Vector2(reach.x + reach.y, reach.z + reach.w);
    // For a panel of 200 by 100 with a rounding of 40 and a reach of 5 downwards only, this is 20
    // + 3 = 23. The whole is then 200 by 105, and the hole runs from (23, 28) to (177, 82).
    const float inside = Math::Clamp(0.5f * options.Rounding, 0.0f, 0.5f * Math::Min(panel.x, panel.y)) + 3;
    const Vector2 holeMin = Vector2(reach.y, reach.w) + Vector2::One * inside;
    const Vector2 holeMax = whole - Vector2(reach.x, reach.z) - Vector2::One * inside;
    // The hole is dropped when the corners leave no room for it, and the tests on the whole keep
    // the divisions from meeting a zero.
    shadow->SetHole(holeMin.x < holeMax.x && holeMin.y < holeMax.y && whole.x > 0 && whole.y > 0
                        ? std::optional(Rect::FromMinMax(holeMin / whole, holeMax / whole))
                        : std::nullopt);
}

// The lower and upper bands take the full width and the side bands only the height of the hole, so
// no two overlap and no shadow is blended twice. Each band's fractions also serve as its texture
// coordinates, so the shader sees the same picture as on a single quad.
void PanelShadowGraphic::PopulateMesh(UiMesh& mesh, float) {
    const Rect area = GetRectTransform()->GetRect();
    if (area.IsEmpty()) return;
    if (!_hole) return mesh.AddQuad(area, Rect::Unit, GetColor());
    // Four bands around the hole: below, above, left and right of it.
    const Vector2 low = _hole->Min(), high = _hole->Max();
    for (const Rect band : {Rect::FromMinMax(0, 0, 1, low.y), Rect::FromMinMax(0, high.y, 1, 1),
                            Rect::FromMinMax(0, low.y, low.x, high.y), Rect::FromMinMax(high.x, low.y, 1, high.y)})
        if (!band.IsEmpty())
            mesh.AddQuad(Rect::FromMinMax(area.Min() + band.Min() * area.Size(), area.Min() + band.Max() * area.Size()),
                         band, GetColor());
}

void PanelShadowGraphic::CopyFrom(const Component& original, const CopyMap& map) {
    Graphic::CopyFrom(original, map);
    _hole = static_cast<const PanelShadowGraphic&>(original)._hole;
}

// Only the options are taken over; the copy makes its own materials when it applies them. Going
// through Edit marks it dirty.
void StylizedPanel::CopyFrom(const Component& original, const CopyMap&) {
    Edit() = static_cast<const StylizedPanel&>(original)._options;
}

} // namespace QudaPlatform
