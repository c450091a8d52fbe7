#include "instructions/reader/LoadMap.h"

#include <charconv>
#include <fmt/format.h>

#include "engine/core/Exception.h"
#include "engine/text/Strings.h"

namespace Tavo::MekLib::Internal {
namespace {

[[noreturn]] void ThrowEmptyKey(Key key, std::string_view kind) {
    throw Engine::FormatException(key.IsNumber() ? fmt::format("Invalid refId for {}: {}", kind, key.Text())
                                                 : fmt::format("Empty UUID for {}", kind));
}

Key NotBlank(Key key, std::string_view kind) {
    if (key.IsBlank()) ThrowEmptyKey(key, kind);
    return key;
}

} // namespace

Key::Key(int refId) {
    const char* end = std::to_chars(_digits.data(), _digits.data() + _digits.size(), refId).ptr;
    _digitCount = static_cast<unsigned char>(end - _digits.data());
}

bool Key::IsBlank() const { return IsNumber() ? IsEmpty() : Engine::Strings::IsBlank(_uuid); }

void KeyTable::Add(std::string_view key, void* object) {
    char* text = static_cast<char*>(_memory.allocate(key.size() + 1, 1));
    key.copy(text, key.size());
    if (!_objects.emplace(std::string_view(text, key.size()), object).second)
        throw Engine::ArgumentException(fmt::format("The id '{}' is defined twice", key));
}

void* KeyTable::Find(std::string_view key) const {
    const auto found = _objects.find(key);
    return found == _objects.end() ? nullptr : found->second;
}

void* KeyTable::At(std::string_view key) const {
    void* object = Find(key);
    if (!object) throw Engine::KeyNotFoundException(fmt::format("The id '{}' is not defined", key));
    return object;
}

template <class T>
T* LoadMap::Create(Table<T>& table, Key key) {
    T* object = _arena.New<T>();
    table.Add(key.Text(), object);
    if constexpr (!std::is_same_v<T, Step>) {
        if (!key.IsNumber()) object->PersistentId = key.Text();
    }
    return object;
}

CameraInfo* LoadMap::AddCamera(Key key) {
    if (key.IsEmpty()) ThrowEmptyKey(key, "camera");
    return Create(_cameras, key);
}

void LoadMap::ReserveBricks(std::size_t count) {
    _bricks.Reserve(count);
    _parts.Reserve(count);
    _bones.Reserve(count);
    _brickList.reserve(count);
}

Brick* LoadMap::AddBrick(Key key) { return _brickList.emplace_back(Create(_bricks, NotBlank(key, "brick"))); }

Brick* LoadMap::AddBrick(int refId, std::string_view uuid) {
    const Key number = NotBlank(refId, "brick");
    if (uuid.empty()) return AddBrick(number);
    Brick* brick = AddBrick(uuid);
    _bricks.Add(number.Text(), brick);
    return brick;
}

Part* LoadMap::AddPart(Key key) { return Create(_parts, NotBlank(key, "part")); }

Bone* LoadMap::AddBone(Key key) { return Create(_bones, NotBlank(key, "bone")); }

SubBuild* LoadMap::AddSubBuild(Key key) { return Create(_subBuilds, NotBlank(key, "subbuild")); }

Step* LoadMap::AddStep(Key key) { return Create(_steps, NotBlank(key, "step")); }

Explode* LoadMap::AddExplode(Key key) { return Create(_explodes, NotBlank(key, "explode")); }

BuildingInstruction* LoadMap::AddBuildingInstruction(std::string_view uuid) {
    return Create(_buildingInstructions, NotBlank(uuid, "building instruction"));
}

void LoadMap::RegisterNode(std::string_view uuid, BaseNode* node) {
    _nodes.Add(NotBlank(uuid, "BI graph node").Text(), node);
    node->PersistentId = uuid;
}

Bag& LoadMap::AddBag(OptionalText uuid, Bag::BagCategory category, OptionalText name) {
    using enum Bag::BagCategory;
    Bag bag{std::move(uuid), category, 0, std::move(name)};
    if (category == loose) return Bags.Loose = std::move(bag);
    if (category == excluded) return Bags.Excluded.emplace_back(std::move(bag));
    std::vector<Bag>& counted = category == numbered ? Bags.Numbered : Bags.ColorSorted;
    bag.Number = static_cast<std::uint32_t>(counted.size()) + 1;
    return counted.emplace_back(std::move(bag));
}

Configuration& LoadMap::AddConfiguration(ConfigType type) { return Configurations.emplace_back(Configuration{type}); }

void BrickMap::AddFullBrickMapping(Brick& brick) {
    _bricks.Add(brick.PersistentId.value_or(""), &brick);
    for (Part* part : brick.Parts) {
        _parts.Add(part->PersistentId, part);
        for (Bone* bone : part->Bones()) _bones.Add(bone->PersistentId, bone);
    }
}

void BrickMap::ReplaceBones(const Part& part, const std::vector<Bone*>& newBones) {
    for (const Bone* bone : part.Bones()) _bones.Remove(bone->PersistentId);
    for (Bone* bone : newBones) _bones.Add(bone->PersistentId, bone);
}

} // namespace Tavo::MekLib::Internal
