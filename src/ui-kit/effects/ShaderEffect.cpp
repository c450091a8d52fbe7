/*
 * Gathers the changes to an effect into at most one refeed before a frame: the change hooks only
 * raise a flag, and the check before rendering lowers it and calls the subclass.
 */
#include "ui-kit/effects/ShaderEffect.h"

#include "engine/graphics/Material.h"

namespace QudaPlatform {

Ref<Material> ShaderEffect::MakeMaterial(std::string_view shader, std::string_view namePrefix) {
    const auto material = Make<Material>(shader);
    material->Name = std::string(namePrefix) + std::to_string(material->InstanceId());
    return material;
}

Vector4 ShaderEffect::WidthHeight() const { return {GetRectTransform()->Width(), GetRectTransform()->Height(), 0, 0}; }

void ShaderEffect::OnBeforeRender() {
    if (_dirty) Apply();
}

void ShaderEffect::Apply() {
    // Lowered first, so that a change raised while the properties are being applied still counts
    // for the next frame.
    _dirty = false;
    ApplyShaderProperties();
}

} // namespace QudaPlatform
