#pragma once

#include "engine/graphics/Shader.h"

namespace Engine {

/// A shader with values for its properties, keywords and a render queue. It has the properties that its shader declares
/// and those that were set on it.
class Material : public GraphicsAsset, public PropertyStore {
public:
    /// Both throw without such a shader. The material is named after it.
    explicit Material(const Shader* shader);
    explicit Material(std::string_view shaderName) : Material(Shader::Get(shaderName)) {}

    /// A new material with the same name, shader, values, keywords and queue.
    Ref<Material> Clone() const;
    /// Replaces the values, keywords and queue by those of `source`; the shader and the name stay.
    void CopyPropertiesFrom(const Material& source);

    const Shader* GetShader() const { return _shader; }
    /// How often any material has changed its shader; what renderers know of their passes is as old as this.
    static uint64_t ShaderChanges() { return _shaderChanges; }
    /// Keeps the values and keywords, and goes back to the shader's queue.
    void SetShader(const Shader* shader);
    int RenderQueue() const { return _renderQueue < 0 ? _shader->RenderQueue() : _renderQueue; }
    /// -1 goes back to the shader's.
    void SetRenderQueue(int queue) {
        _renderQueue = queue;
        NoteChange();
    }

    void SetKeyword(PropertyId keyword, bool isEnabled);
    void EnableKeyword(PropertyId keyword) { SetKeyword(keyword, true); }
    void DisableKeyword(PropertyId keyword) { SetKeyword(keyword, false); }
    bool IsKeywordEnabled(PropertyId keyword) const;
    /// In the order in which they were enabled.
    const std::vector<PropertyId>& EnabledKeywords() const { return _keywords; }

    /// "_Color" and "_MainTex"; or "_BaseColor" and "_BaseMap" for a shader that declares those instead.
    Color MainColor() const { return GetColor(MainColorId()); }
    void SetMainColor(Color color) { SetColor(MainColorId(), color); }
    Ref<Texture> MainTexture() const { return GetTexture(MainTextureId()); }
    void SetMainTexture(Ref<Texture> texture) { SetTexture(MainTextureId(), std::move(texture)); }
    /// Sets the vector that shaders know as the texture's name followed by "_ST".
    void SetTextureTiling(PropertyId texture, Vector2 scale, Vector2 offset = {});

    const PropertyValue* Find(PropertyId id) const override;

    /// Whether one draw of instances shows `other` as it shows this material: both have the same shader, keywords,
    /// queue and textures, and the same values but for those that the shader lets each instance carry.
    bool DrawsLike(const Material& other) const;
    /// The values of the shader's instanced properties as shaders get them, a number in x, in the shader's order.
    std::span<const Vector4> InstanceValues() const { return Traits().InstanceValues; }
    /// Changes with every change of its shader, values, keywords or queue, so that what was made of it can tell when
    /// it no longer matches. No two materials share a version, so a material made where a destroyed one stood does not
    /// pass for it.
    uint64_t Version() const { return _changes; }

    /// What a picture sees of this material: for a copy that writes only a stencil or a mark besides what the material
    /// that it was copied from draws, neither of which a picture shows, that material; for any other, this one.
    const Material& SeenAs() const;
    /// Makes this such a copy of `source`, before anyone wears it.
    void SetSeenAs(const Material& source) { _seenAs = &source; }

protected:
    PropertyValue& Edit(PropertyId id) override;
    void OnDestroy() override;

private:
    /// What `DrawsLike` compares, in words, and the values that it leaves out.
    struct DrawingTraits {
        std::vector<uint32_t> Words;
        size_t Hash = 0;
        std::vector<Vector4> InstanceValues;
    };

    static inline uint64_t _shaderChanges = 0;

    PropertyId MainColorId() const;
    PropertyId MainTextureId() const;
    /// Made again after any change.
    const DrawingTraits& Traits() const;
    static uint64_t NextVersion();
    void NoteChange() { _changes = NextVersion(); }

    const Shader* _shader;
    MaterialPropertyBlock _values;
    std::vector<PropertyId> _keywords;
    int _renderQueue = -1;
    uint64_t _changes = NextVersion();
    mutable uint64_t _traitsMadeAt = ~uint64_t{0};
    mutable DrawingTraits _traits;
    Handle<const Material> _seenAs;
};

} // namespace Engine
