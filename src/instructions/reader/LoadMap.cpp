#include "instructions/reader/LoadMap.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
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

/// Mixes eight bytes at a time; a uuid, the usual key, is 36 of them.
std::uint64_t HashOf(std::string_view key) {
    const auto mix = [](std::uint64_t hash, std::uint64_t word) {
        hash = (hash ^ word) * 0x9E3779B97F4A7C15;
        return hash ^ (hash >> 32);
    };
    std::uint64_t hash = key.size();
    std::size_t offset = 0;
    for (; offset + sizeof(std::uint64_t) <= key.size(); offset += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, key.data() + offset, sizeof word);
        hash = mix(hash, word);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, key.data() + offset, key.size() - offset);
    return mix(hash, tail);
}

} // namespace

Key::Key(int refId) {
    const char* end = std::to_chars(_digits.data(), _digits.data() + _digits.size(), refId).ptr;
    _digitCount = static_cast<unsigned char>(end - _digits.data());
}

bool Key::IsBlank() const { return IsNumber() ? IsEmpty() : Engine::Strings::IsBlank(_uuid); }

std::size_t KeyTable::SlotOf(std::string_view key, std::uint32_t hash) const {
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t index = hash & mask;; index = (index + 1) & mask) {
        const Slot& slot = _slots[index];
        if (slot.Entry == 0 || (slot.Hash == hash && _entries[slot.Entry - 1].Key() == key)) return index;
    }
}

void KeyTable::Rehash(std::size_t slotCount) {
    std::vector<Slot> slots = std::exchange(_slots, std::vector<Slot>(slotCount));
    const std::size_t mask = slotCount - 1;
    for (const Slot& slot : slots) {
        if (slot.Entry == 0) continue;
        std::size_t index = slot.Hash & mask;
        while (_slots[index].Entry != 0) index = (index + 1) & mask;
        _slots[index] = slot;
    }
}

void KeyTable::Reserve(std::size_t count) {
    _entries.reserve(count);
    if (count * 4 > _slots.size() * 3) Rehash(std::bit_ceil(std::max<std::size_t>(count * 4 / 3 + 1, 16)));
}

void KeyTable::Add(std::string_view key, void* object) {
    if (_entries.size() == _entries.capacity()) Reserve(std::max<std::size_t>(_entries.size() * 2, 16));
    const auto hash = static_cast<std::uint32_t>(HashOf(key));
    Slot& slot = _slots[SlotOf(key, hash)];
    if (slot.Entry != 0) throw Engine::ArgumentException(fmt::format("The id '{}' is defined twice", key));
    Entry& entry = _entries.emplace_back();
    entry.Object = object;
    entry.Size = static_cast<std::uint32_t>(key.size());
    if (key.size() <= SHORT_KEY) {
        key.copy(entry.Short, key.size());
    } else {
        char* text = static_cast<char*>(_memory.allocate(key.size(), 1));
        entry.Long = text;
        key.copy(text, key.size());
    }
    slot = {static_cast<std::uint32_t>(_entries.size()), hash};
}

void KeyTable::Remove(std::string_view key) {
    if (_slots.empty()) return;
    const std::size_t mask = _slots.size() - 1;
    std::size_t hole = SlotOf(key, static_cast<std::uint32_t>(HashOf(key)));
    if (_slots[hole].Entry == 0) return;
    // The entry stays behind, unreachable.
    _entries[_slots[hole].Entry - 1].Object = nullptr;
    // Moves back each later slot of the run that the hole would cut off from its home.
    for (std::size_t index = (hole + 1) & mask; _slots[index].Entry != 0; index = (index + 1) & mask) {
        const std::size_t home = _slots[index].Hash & mask;
        if (((index - home) & mask) < ((index - hole) & mask)) continue;
        _slots[hole] = _slots[index];
        hole = index;
    }
    _slots[hole] = {};
}

void* KeyTable::Find(std::string_view key) const {
    if (_slots.empty()) return nullptr;
    const Slot& slot = _slots[SlotOf(key, static_cast<std::uint32_t>(HashOf(key)))];
    return slot.Entry == 0 ? nullptr : _entries[slot.Entry - 1].Object;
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
        if (!key.IsNumber()) object->PersistentId = _arena.NewText(key.Text());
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

void BrickMap::ReplaceBones(const Part& part, const List<Bone*>& newBones) {
    for (const Bone* bone : part.Bones()) _bones.Remove(bone->PersistentId);
    for (Bone* bone : newBones) _bones.Add(bone->PersistentId, bone);
}

} // namespace Tavo::MekLib::Internal
