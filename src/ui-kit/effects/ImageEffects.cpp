/*
 * Draws rounded corners, outlines and HSB changes by giving the object's graphic a material of the
 * effect's own. Each `ApplyShaderProperties` creates its material on first use, writes the current
 * settings into it and hands it to the graphic that `GraphicOf` finds or adds. The copy methods
 * take over settings but no materials.
 */
#include "ui-kit/effects/ImageEffects.h"

#include "engine/ui/Image.h"

namespace QudaPlatform {
namespace {

Graphic& GraphicOf(const Component& effect) {
    Graphic* graphic = effect.GetComponent<Graphic>();
    // An object without a graphic gets an `Image`, since a material needs something to be drawn
    // on.
    return graphic ? *graphic : *effect.GetSceneObject()->AddComponent<Image>();
}

} // namespace

void FigmaRoundedCorners::SetRounding(BorderRadius rounding) {
    Change(_morvikRounding, rounding);
    // The override outranks the token when the material is filled, so it must be cleared for the
    // new rounding to show.
    Change(_roundingOverride, std::nullopt);
}

void FigmaRoundedCorners::ApplyShaderProperties() {
    if (!_baseMaterial) _baseMaterial = MakeMaterial("Figma/Sdf/FigmaCornerRounding", "FigmaRoundingMaterial_");
    const Vector4 size = WidthHeight();
    // `Round` has no fixed radius but follows the shorter side: a rectangle of 120 by 40 gets 40.
    // Other tokens are looked up in the table.
    const float token = _morvikRounding == BorderRadius::Round ? Math::Min(size.x, size.y)
                                                               : Morvik::Border::Radius::Values[_morvikRounding];
    // An override of 0 counts as set and gives a rounding of 0; only an empty one falls back on
    // the token.
    _baseMaterial->SetFloat("_Rounding", _roundingOverride.value_or(token));
    _baseMaterial->SetVector("_WidthHeight", size);
    GraphicOf(*this).SetMaterial(_baseMaterial);
}

void FigmaRoundedCorners::CopyFrom(const Component& original, const CopyMap&) {
    _morvikRounding = static_cast<const FigmaRoundedCorners&>(original)._morvikRounding;
    _roundingOverride = static_cast<const FigmaRoundedCorners&>(original)._roundingOverride;
}

void OutlinePanel::SetColor(Color color) {
    // The colour is kept on the graphic, not in this class, and `ApplyShaderProperties` reads it
    // back from there. That is also why `CopyFrom` takes over just rounding and width.
    GraphicOf(*this).SetColor(color);
    OnSettingChanged();
}

void OutlinePanel::ApplyShaderProperties() {
    if (!_material) _material = Make<Material>("Figma/Sdf/FigmaOutline");
    _material->SetColor("_Color", GraphicOf(*this).GetColor());
    _material->SetFloat("_Rounding", _rounding);
    _material->SetVector("_WidthHeight", WidthHeight());
    _material->SetFloat("_OutlineWidth", _width);
    GraphicOf(*this).SetMaterial(_material);
}

void OutlinePanel::CopyFrom(const Component& original, const CopyMap&) {
    _rounding = static_cast<const OutlinePanel&>(original)._rounding;
    _width = static_cast<const OutlinePanel&>(original)._width;
}

// Needs no rectangle size, unlike the other two effects.
void HSBEffect::ApplyShaderProperties() {
    if (!_material) _material = Make<Material>("Tavo/HSB");
    _material->SetVector("_HSBC", _hsbc);
    _material->SetFloat("_Blend", _blendAmount);
    GraphicOf(*this).SetMaterial(_material);
}

void HSBEffect::CopyFrom(const Component& original, const CopyMap&) {
    _hsbc = static_cast<const HSBEffect&>(original)._hsbc;
    _blendAmount = static_cast<const HSBEffect&>(original)._blendAmount;
}

} // namespace QudaPlatform
