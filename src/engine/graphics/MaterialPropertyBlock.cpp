/*
 * Turns property names into small numbers and stores shader values under them. The typed setters
 * and getters of PropertyStore reach their data through the virtual Edit and Find, so they work
 * alike for a block and for a material that falls back on its shader. A block keeps ids and values
 * in two parallel lists that it searches from the front. The name table is shared by the whole
 * process and guarded by a mutex; the blocks have no lock.
 */
#include "engine/graphics/MaterialPropertyBlock.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace Engine {
namespace {

struct NameTable {
    std::mutex Mutex;
    // A deque does not move its strings when it grows at the end. The keys of Indices are views of
    // them and Name() hands out references, and both would dangle if a string moved.
    std::deque<std::string> Names;
    std::unordered_map<std::string_view, int> Indices;
};

NameTable& Names() {
    static auto& table = *new NameTable;
    return table;
}

} // namespace

PropertyId::PropertyId(std::string_view name) {
    NameTable& table = Names();
    const std::scoped_lock lock(table.Mutex);
    auto entry = table.Indices.find(name);
    if (entry == table.Indices.end())
        entry = table.Indices.emplace(table.Names.emplace_back(name), static_cast<int>(table.Indices.size())).first;
    _index = entry->second;
}

const std::string& PropertyId::Name() const {
    const std::scoped_lock lock(Names().Mutex);
    // The lock covers the lookup only. The reference stays good after it, as names are neither
    // changed nor removed.
    return Names().Names[_index];
}

void PropertyStore::SetVector(PropertyId id, Vector4 value) {
    PropertyValue& property = Edit(id);
    property.Vector = property.ShaderVector = value;
}

void PropertyStore::SetColor(PropertyId id, Color value) {
    PropertyValue& property = Edit(id);
    // Kept as given, so that GetColor returns the colour that was set and not the linear one.
    property.Vector = value.ToVector4();
    property.ShaderVector = value.Linear().ToVector4();
}

void PropertyStore::SetFloatArray(PropertyId id, std::span<const float> values) {
    Edit(id).Numbers.assign(values.begin(), values.end());
}

void PropertyStore::SetVectorArray(PropertyId id, std::span<const Vector4> values) {
    // Vectors are stored as loose floats: three of them make 12 numbers.
    SetFloatArray(id, {reinterpret_cast<const float*>(values.data()), values.size() * 4});
}

void PropertyStore::SetMatrixArray(PropertyId id, std::span<const Matrix4x4> values) {
    SetFloatArray(id, {reinterpret_cast<const float*>(values.data()), values.size() * 16});
}

void PropertyStore::SetTexture(PropertyId id, Ref<Texture> texture) {
    PropertyValue& property = Edit(id);
    property.Texture = texture;
    // Moved last, because the handle above still needs the reference. This one keeps the texture
    // alive.
    property.OwnedTexture = std::move(texture);
}

Vector4 PropertyStore::GetVector(PropertyId id) const {
    const PropertyValue* property = Find(id);
    return property ? property->Vector : Vector4::Zero;
}

Matrix4x4 PropertyStore::GetMatrix(PropertyId id) const {
    Matrix4x4 matrix;
    // With fewer than 16 numbers the matrix stays as constructed; from a longer array only the
    // first matrix is read.
    if (const PropertyValue* property = Find(id); property && property->Numbers.size() >= 16)
        std::memcpy(static_cast<void*>(&matrix), property->Numbers.data(), sizeof matrix);
    return matrix;
}

std::vector<float> PropertyStore::GetFloatArray(PropertyId id) const {
    const PropertyValue* property = Find(id);
    return property ? property->Numbers : std::vector<float>{};
}

Ref<Texture> PropertyStore::GetTexture(PropertyId id) const {
    const PropertyValue* property = Find(id);
    return property ? property->Texture.Get() : nullptr;
}

const PropertyValue* MaterialPropertyBlock::Find(PropertyId id) const {
    const auto position = std::find(_ids.begin(), _ids.end(), id);
    // A value sits at the same position as its id, so the two lists must grow and be cleared
    // together.
    return position == _ids.end() ? nullptr : &_values[position - _ids.begin()];
}

PropertyValue& MaterialPropertyBlock::Edit(PropertyId id) {
    if (const PropertyValue* existing = Find(id)) return const_cast<PropertyValue&>(*existing);
    // Overwriting a value returned above and does not count; only a new id does.
    ++_additions;
    _ids.push_back(id);
    // Growing the list may move the values, so a reference from Edit lasts only until the next new
    // id or Clear.
    return _values.emplace_back();
}

void MaterialPropertyBlock::EnableKeyword(PropertyId keyword) {
    if (IsKeywordEnabled(keyword)) return;
    ++_additions;
    _keywords.push_back(keyword);
}

bool MaterialPropertyBlock::IsKeywordEnabled(PropertyId keyword) const {
    return std::find(_keywords.begin(), _keywords.end(), keyword) != _keywords.end();
}

void MaterialPropertyBlock::Clear() {
    // Additions stays as it is, since clearing puts nothing into a block.
    _ids.clear();
    _values.clear();
    _keywords.clear();
}

} // namespace Engine
