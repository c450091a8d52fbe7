/*
 * Writes gradient options into a material that is created on first use and shown by a raw image.
 * The setters change the options record and then call the virtual `UpdateOptions`, where the base
 * class sends the common values and the linear and radial classes add their own. The radial one
 * also keeps a `PlainPart` informed of the area outside which the colour no longer changes.
 */
#include "ui-kit/effects/GradientBackground.h"

#include "engine/ui/PlainPart.h"

namespace QudaPlatform {

template <class Options>
void GradientBackground<Options>::SetOptions(std::shared_ptr<Options> options) {
    // Refused before the old record is given up, so `_options` is never null and the other methods
    // needn't check.
    if (!options) throw ArgumentNullException("options");
    _options = std::move(options);
    UpdateOptions();
}

template <class Options>
void GradientBackground<Options>::SetColor1(Color color) {
    // Writes into the record itself, so a caller who shares it sees the new colour too.
    _options->Color1 = color;
    UpdateOptions();
}

template <class Options>
void GradientBackground<Options>::SetColor2(Color color) {
    _options->Color2 = color;
    UpdateOptions();
}

template <class Options>
Material* GradientBackground<Options>::GetMaterial() {
    // Created once and then reused; the image is given the material only at that moment.
    if (!_material) {
        _material = CreateMaterial();
        GetRawImage()->SetMaterial(_material);
    }
    return _material;
}

template <class Options>
void GradientBackground<Options>::UpdateOptions() {
    Material* material = GetMaterial();
    material->SetColor("_Color1", _options->Color1);
    material->SetColor("_Color2", _options->Color2);
    material->SetFloat("_GradientEnd", _options->GradientEnd);
}

template <class Options>
void GradientBackground<Options>::CopyFrom(const Component& original, const CopyMap&) {
    *_options = static_cast<const GradientBackground&>(original).GetOptions();
}

// The member bodies are in this file, so each options type must be instantiated here, after them.
// A further type needs a line here and an `extern` one in the header, or linking fails.
template class GradientBackground<LinearGradientBackgroundOptions>;
template class GradientBackground<RadialGradientBackgroundOptions>;

Ref<Material> LinearGradientBackground::CreateMaterial() const {
    return MakeMaterial("Figma/Sdf/LinearGradient", "LinearGradient_");
}

void LinearGradientBackground::UpdateOptions() {
    // The qualified call runs the base version; a plain one would call this override again without
    // end.
    GradientBackground::UpdateOptions();
    GetMaterial()->SetFloat("_GradientStart", _options->GradientStart);
    GetMaterial()->SetInt("_GradientDirection", _options->Direction);
}

Ref<Material> RadialGradientBackground::CreateMaterial() const {
    return MakeMaterial("Figma/Sdf/RadialGradientCSS", "FigmaRadialGradientCSS_");
}

void RadialGradientBackground::SetCenter(Vector2 center) {
    _options->Center = center;
    UpdateOptions();
}

void RadialGradientBackground::SetGradientSize(Vector2 size) {
    _options->GradientSize = size;
    UpdateOptions();
}

void RadialGradientBackground::UpdateOptions() {
    GradientBackground::UpdateOptions();
    // The options measure the centre from the top, the material from the bottom: a y of 0.25
    // becomes 0.75.
    const Vector2 center(_options->Center.x, 1 - _options->Center.y);
    GetMaterial()->SetVector("_Center", {center.x, center.y, 0, 0});
    GetMaterial()->SetVector("_GradientSize", {_options->GradientSize.x, _options->GradientSize.y, 0, 0});
    // Beyond the ellipse where it ends, the gradient is its second colour.
    const Vector2 reach = _options->GradientSize * _options->GradientEnd;
    auto* plain = GetSceneObject()->GetOrAddComponent<PlainPart>();
    plain->SetAround(true);
    // With centre (0.5, 0.75) and reach (0.4, 0.25) the area runs from (0.1, 0.5) to (0.9, 1). A
    // reach of zero or less on either axis encloses nothing, so no area is given.
    plain->SetArea(reach.x > 0 && reach.y > 0 ? std::optional(Rect::FromMinMax(center - reach, center + reach))
                                              : std::nullopt);
}

} // namespace QudaPlatform
