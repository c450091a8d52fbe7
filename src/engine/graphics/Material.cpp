#include "engine/graphics/Material.h"

#include "engine/core/Collections.h"
#include "engine/graphics/gl/Bindings.h"

namespace Engine {

Material::Material(const Shader* shader) : _shader(&Require(shader)) {
    Name = shader->Name();
    // An earlier material may have had this address.
    Gl::InvalidateBindings();
}

Ref<Material> Material::Clone() const {
    auto copy = Make<Material>(_shader);
    copy->Name = Name;
    copy->CopyPropertiesFrom(*this);
    return copy;
}

void Material::CopyPropertiesFrom(const Material& source) {
    _values = source._values;
    _keywords = source._keywords;
    _renderQueue = source._renderQueue;
    Gl::InvalidateBindings();
}

void Material::SetShader(const Shader* shader) {
    _shader = &Require(shader);
    _renderQueue = -1;
    ++_shaderChanges;
    Gl::InvalidateBindings();
}

void Material::SetKeyword(PropertyId keyword, bool isEnabled) {
    if (!isEnabled)
        std::erase(_keywords, keyword);
    else if (!IsKeywordEnabled(keyword))
        _keywords.push_back(keyword);
    Gl::InvalidateBindings();
}

bool Material::IsKeywordEnabled(PropertyId keyword) const { return Contains(_keywords, keyword); }

void Material::SetTextureTiling(PropertyId texture, Vector2 scale, Vector2 offset) {
    SetVector(texture.Name() + "_ST", {scale.x, scale.y, offset.x, offset.y});
}

const PropertyValue* Material::Find(PropertyId id) const {
    const PropertyValue* own = _values.Find(id);
    return own ? own : _shader->Defaults().Find(id);
}

PropertyValue& Material::Edit(PropertyId id) {
    Gl::InvalidateBindings();
    return _values.Edit(id);
}

void Material::OnDestroy() { _values.Clear(); }

PropertyId Material::MainColorId() const {
    static const PropertyId BASE_COLOR = "_BaseColor", COLOR = "_Color";
    return _shader->Defaults().HasProperty(BASE_COLOR) ? BASE_COLOR : COLOR;
}

PropertyId Material::MainTextureId() const {
    static const PropertyId BASE_MAP = "_BaseMap", MAIN_TEX = "_MainTex";
    return _shader->Defaults().HasProperty(BASE_MAP) ? BASE_MAP : MAIN_TEX;
}

} // namespace Engine
