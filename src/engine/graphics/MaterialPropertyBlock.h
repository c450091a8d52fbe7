#pragma once

#include "engine/graphics/PropertyId.h"
#include "engine/graphics/Texture.h"
#include "engine/math/Matrix4x4.h"

#include <span>
#include <vector>

namespace Engine {

/// One value for a shader: a number, vector, colour, matrix, array or texture.
struct PropertyValue {
    /// As it was set; a number is in x.
    Vector4 Vector;
    /// As the shader gets it, which for a colour is linear.
    Vector4 ShaderVector;
    /// A matrix or an array.
    std::vector<float> Numbers;
    Handle<Engine::Texture> Texture;
    /// The same texture, unless this is a global value, which keeps nothing alive.
    Ref<Engine::Texture> OwnedTexture;
};

/// Shader values by name. What was never set reads as zero, the identity matrix or null.
class PropertyStore {
public:
    void SetFloat(PropertyId id, float value) { SetVector(id, {value, 0, 0, 0}); }
    void SetInt(PropertyId id, int value) { SetFloat(id, static_cast<float>(value)); }
    void SetVector(PropertyId id, Vector4 value);
    /// Takes an sRGB colour; the shader gets it linear.
    void SetColor(PropertyId id, Color value);
    void SetMatrix(PropertyId id, const Matrix4x4& value) { SetFloatArray(id, {value.Data(), 16}); }
    void SetFloatArray(PropertyId id, std::span<const float> values);
    void SetVectorArray(PropertyId id, std::span<const Vector4> values);
    void SetMatrixArray(PropertyId id, std::span<const Matrix4x4> values);
    virtual void SetTexture(PropertyId id, Ref<Texture> texture);

    bool HasProperty(PropertyId id) const { return Find(id) != nullptr; }
    float GetFloat(PropertyId id) const { return GetVector(id).x; }
    int GetInt(PropertyId id) const { return static_cast<int>(GetFloat(id)); }
    Vector4 GetVector(PropertyId id) const;
    Color GetColor(PropertyId id) const { return Color(GetVector(id)); }
    Matrix4x4 GetMatrix(PropertyId id) const;
    std::vector<float> GetFloatArray(PropertyId id) const;
    Ref<Texture> GetTexture(PropertyId id) const;

    /// Null when there is no such value.
    virtual const PropertyValue* Find(PropertyId id) const = 0;

protected:
    ~PropertyStore() = default;
    virtual PropertyValue& Edit(PropertyId id) = 0;
};

/// Values that win over the material's for one renderer or one draw, and keywords that it turns on besides the
/// material's.
class MaterialPropertyBlock final : public PropertyStore {
public:
    const PropertyValue* Find(PropertyId id) const override;
    PropertyValue& Edit(PropertyId id) override;
    void EnableKeyword(PropertyId keyword);
    bool IsKeywordEnabled(PropertyId keyword) const;
    bool IsEmpty() const { return _ids.empty() && _keywords.empty(); }
    /// Of the values that were set, in the order of setting.
    std::span<const PropertyId> Ids() const { return _ids; }
    void Clear();
    /// Rises whenever any block takes a value or a keyword that it did not hold, so that what holds only while some
    /// blocks stay empty can tell that they still are.
    static uint64_t Additions() { return _additions; }

private:
    static inline uint64_t _additions = 0;

    std::vector<PropertyId> _ids;
    std::vector<PropertyValue> _values;
    std::vector<PropertyId> _keywords;
};

} // namespace Engine
