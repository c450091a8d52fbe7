/*
 * Lays a material's own values over its shader's defaults and tracks when they change. Each change
 * takes a fresh number from a process-wide counter. Traits compares that number with the one it
 * last worked from, and only if they differ rebuilds the words that DrawsLike compares and the
 * values that instances carry. Edit, SetKeyword, SetShader and CopyPropertiesFrom also invalidate
 * the GL bindings, which could otherwise still show the old state.
 */
#include "engine/graphics/Material.h"

#include <atomic>

#include "engine/core/Collections.h"
#include "engine/graphics/gl/Bindings.h"

namespace Engine {

Material::Material(const Shader* shader) : _shader(&Require(shader)) {
    Name = shader->Name();
    // An earlier material may have had this address.
    Gl::InvalidateBindings();
}

uint64_t Material::NextVersion() {
    static std::atomic<uint64_t> last = 0;
    // The first version is 1, and the counter will not reach the all-ones value with which
    // _traitsMadeAt starts, so new traits always count as out of date.
    return ++last;
}

const Material& Material::SeenAs() const {
    const Material* source = _seenAs.Get();
    // Follows a chain of copies to its origin. SetSeenAs must not close a circle, or this would
    // never return.
    return source ? source->SeenAs() : *this;
}

Ref<Material> Material::Clone() const {
    auto copy = Make<Material>(_shader);
    copy->Name = Name;
    // Leaves out the shader, which the constructor has already set, and _seenAs, so a clone stands
    // for itself.
    copy->CopyPropertiesFrom(*this);
    return copy;
}

void Material::CopyPropertiesFrom(const Material& source) {
    _values = source._values;
    _keywords = source._keywords;
    _renderQueue = source._renderQueue;
    NoteChange();
    Gl::InvalidateBindings();
}

void Material::SetShader(const Shader* shader) {
    _shader = &Require(shader);
    // Makes RenderQueue() ask the new shader instead of keeping a queue chosen for the old one.
    _renderQueue = -1;
    ++_shaderChanges;
    NoteChange();
    Gl::InvalidateBindings();
}

void Material::SetKeyword(PropertyId keyword, bool isEnabled) {
    // A keyword is added only when absent, so the list has no duplicates and one erase turns it
    // off. The version changes even when the list does not.
    if (!isEnabled)
        std::erase(_keywords, keyword);
    else if (!IsKeywordEnabled(keyword))
        _keywords.push_back(keyword);
    NoteChange();
    Gl::InvalidateBindings();
}

bool Material::IsKeywordEnabled(PropertyId keyword) const { return Contains(_keywords, keyword); }

void Material::SetTextureTiling(PropertyId texture, Vector2 scale, Vector2 offset) {
    // For "_MainTex" this sets "_MainTex_ST", with the scale in x and y and the offset in z and w.
    SetVector(texture.Name() + "_ST", {scale.x, scale.y, offset.x, offset.y});
}

const PropertyValue* Material::Find(PropertyId id) const {
    // An own value hides the default even when it is zero. The result is null when neither has the
    // property.
    const PropertyValue* own = _values.Find(id);
    return own ? own : _shader->Defaults().Find(id);
}

PropertyValue& Material::Edit(PropertyId id) {
    // The caller writes the value after this, but traits are only made again when asked for.
    NoteChange();
    Gl::InvalidateBindings();
    // A property set for the first time starts as an empty value, not as a copy of the shader's
    // default.
    return _values.Edit(id);
}

void Material::OnDestroy() {
    _values.Clear();
    NoteChange();
}

bool Material::DrawsLike(const Material& other) const {
    if (&other == this) return true;
    if (other._shader != _shader) return false;
    const DrawingTraits& mine = Traits();
    const DrawingTraits& theirs = other.Traits();
    // Different hashes settle the matter cheaply; equal ones may be a collision, so the words
    // decide.
    return mine.Hash == theirs.Hash && mine.Words == theirs.Words;
}

const Material::DrawingTraits& Material::Traits() const {
    if (_traitsMadeAt == _changes) return _traits;
    const auto& instanced = _shader->InstancedProperties();
    const auto isInstanced = [&](PropertyId id) {
        return std::ranges::find(instanced, id, &Shader::InstancedProperty::Id) != instanced.end();
    };
    // Comparing bits tells 0 from -0, which at worst costs a shared draw.
    const auto bitsOf = [](float number) { return std::bit_cast<uint32_t>(number); };

    std::vector<uint32_t>& words = _traits.Words;
    // The words are the shader, the queue, the sorted keywords, a separator, and then a record for
    // each value that counts.
    words.assign({static_cast<uint32_t>(_shader->Index()), static_cast<uint32_t>(RenderQueue())});
    const size_t firstKeyword = words.size();
    for (const PropertyId keyword : _keywords) words.push_back(keyword.Index());
    // Keywords and values in an order of their own, since the order of setting them changes nothing.
    std::sort(words.begin() + static_cast<ptrdiff_t>(firstKeyword), words.end());
    // Ends the keywords, whose number varies, so that a keyword's index cannot be mistaken for the
    // start of a value.
    words.push_back(~uint32_t{0});
    std::vector<PropertyId> ids(_values.Ids().begin(), _values.Ids().end());
    std::ranges::sort(ids, {}, &PropertyId::Index);
    for (const PropertyId id : ids) {
        // Instances carry these themselves, so materials that differ only here can still share a
        // draw.
        if (isInstanced(id)) continue;
        const PropertyValue& value = *_values.Find(id);
        const PropertyValue* fallback = _shader->Defaults().Find(id);
        const Texture* texture = value.Texture.Get();
        // A value set to what the shader gives anyway draws as an unset one.
        if (fallback && fallback->Vector.Equals(value.Vector) && fallback->ShaderVector.Equals(value.ShaderVector) &&
            fallback->Numbers == value.Numbers && fallback->Texture.Get() == texture)
            continue;
        words.push_back(id.Index());
        for (int i = 0; i < 4; ++i) words.push_back(bitsOf(value.Vector[i]));
        for (int i = 0; i < 4; ++i) words.push_back(bitsOf(value.ShaderVector[i]));
        // The count keeps arrays of different lengths from running into the record that follows.
        words.push_back(static_cast<uint32_t>(value.Numbers.size()));
        for (const float number : value.Numbers) words.push_back(bitsOf(number));
        // Instance ids start at 1, which leaves 0 for no texture.
        words.push_back(texture ? texture->InstanceId() : 0);
    }
    // FNV-1a
    size_t hash = 14695981039346656037u;
    for (const uint32_t word : words) hash = (hash ^ word) * 1099511628211u;
    _traits.Hash = hash;

    _traits.InstanceValues.clear();
    for (const Shader::InstancedProperty& property : instanced)
        _traits.InstanceValues.push_back(Require(Find(property.Id)).ShaderVector);
    // Noted last, so that an exception on the way leaves the traits out of date and they are made
    // again.
    _traitsMadeAt = _changes;
    return _traits;
}

PropertyId Material::MainColorId() const {
    static const PropertyId BASE_COLOR = "_BaseColor", COLOR = "_Color";
    // Asks the shader's defaults and not the material's own values, so setting "_BaseColor" on a
    // material whose shader lacks it does not redirect the main colour.
    return _shader->Defaults().HasProperty(BASE_COLOR) ? BASE_COLOR : COLOR;
}

PropertyId Material::MainTextureId() const {
    static const PropertyId BASE_MAP = "_BaseMap", MAIN_TEX = "_MainTex";
    return _shader->Defaults().HasProperty(BASE_MAP) ? BASE_MAP : MAIN_TEX;
}

} // namespace Engine
