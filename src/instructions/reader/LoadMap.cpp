/*
 * Implements the look-up by key through which a read creates objects and resolves references to
 * them. A KeyTable appends entries to a list and finds them through a separate hash table of entry
 * numbers, so an add has two halves: Append stores the entry, Insert makes it findable. LoadMap
 * runs both at once for most kinds, but for bricks, parts and bones it queues the second half in a
 * ring, which SettleKeys has to empty before they are looked up. BrickMap uses the same tables for
 * one instruction's copies.
 */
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

// Returns the key, so that callers can check it within the call that creates the object; a refused
// key creates nothing.
Key NotBlank(Key key, std::string_view kind) {
    if (key.IsBlank()) ThrowEmptyKey(key, kind);
    return key;
}

/// Mixes eight bytes at a time; a uuid, the usual key, is 36 of them.
std::uint64_t HashOf(std::string_view key) {
    // The multiplication carries changes upwards and the shift brings the upper half back down.
    // The tables need that, as they keep the low 32 bits and pick the slot by the lowest of them.
    const auto mix = [](std::uint64_t hash, std::uint64_t word) {
        hash = (hash ^ word) * 0x9E3779B97F4A7C15;
        return hash ^ (hash >> 32);
    };
    // Starting from the length tells apart short keys with equal tails, such as "a" and "aa",
    // which both load the same three bytes.
    std::uint64_t hash = key.size();
    std::size_t offset = 0;
    for (; offset + sizeof(std::uint64_t) <= key.size(); offset += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, key.data() + offset, sizeof word);
        hash = mix(hash, word);
    }
    // The last word overlaps the ones before, so that its load has a size known here and needs no call.
    const auto load = [&key]<class Word>(std::size_t at, Word word) {
        std::memcpy(&word, key.data() + at, sizeof word);
        return std::uint64_t(word);
    };
    // For a uuid of 36 the loop takes bytes 0 to 31 and the tail bytes 28 to 35. A key of 5 loads
    // bytes 0 to 3 and 1 to 4; one of 2 loads byte 0 once and byte 1 twice.
    const std::size_t size = key.size();
    std::uint64_t tail = 0;
    if (size >= 8)
        tail = load(size - 8, std::uint64_t());
    else if (size >= 4)
        tail = load(0, std::uint32_t()) | load(size - 4, std::uint32_t()) << 32;
    else if (size > 0)
        tail = load(0, std::uint8_t()) | load(size / 2, std::uint8_t()) << 8 | load(size - 1, std::uint8_t()) << 16;
    return mix(hash, tail);
}

} // namespace

// The 11 characters hold the longest int, -2147483648, so to_chars cannot run out of room. Text()
// of a number views this very Key and is valid no longer than it is.
Key::Key(int refId) {
    const char* end = std::to_chars(_digits.data(), _digits.data() + _digits.size(), refId).ptr;
    _digitCount = static_cast<unsigned char>(end - _digits.data());
}

// Of the numbers just -1 is blank; 0 and -2 are ordinary keys.
bool Key::IsBlank() const { return IsNumber() ? IsEmpty() : Engine::Strings::IsBlank(_uuid); }

// Needs a power of two of slots, at least one of them empty: the mask replaces a modulo, and the
// probe ends at the key or at the first empty slot. Comparing the hash first spares reading the
// entries of most other keys.
std::size_t KeyTable::SlotOf(std::string_view key, std::uint32_t hash) const {
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t index = hash & mask;; index = (index + 1) & mask) {
        const Slot& slot = _slots[index];
        if (slot.Entry == 0 || (slot.Hash == hash && _entries[slot.Entry - 1].Key() == key)) return index;
    }
}

// Places the slots by their stored hashes without comparing keys, which are distinct already.
// Entry numbers do not change, so appended keys that still wait for Insert stay valid.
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
    // The count is the total, not an addition. 24 entries fit into 32 slots, as 96 is not above
    // 96; 25 ask for 34, rounded up to 64.
    if (count * 4 > _slots.size() * 3) Rehash(std::bit_ceil(std::max<std::size_t>(count * 4 / 3 + 1, 16)));
}

void KeyTable::Add(std::string_view key, void* object, KeyText text) { Insert(Append(key, object, text)); }

std::uint32_t KeyTable::Append(std::string_view key, void* object, KeyText text) {
    // Grows the slots along with the entries: the first add makes room for 16 entries in 32 slots.
    // Pending and removed entries count too, so Insert needs no check for room.
    if (_entries.size() == _entries.capacity()) Reserve(std::max<std::size_t>(_entries.size() * 2, 16));
    const char* characters = key.data();
    if (text == KeyText::Copied && !key.empty()) {
        char* copy = static_cast<char*>(_memory.allocate(key.size(), 1));
        key.copy(copy, key.size());
        characters = copy;
    }
    const auto hash = static_cast<std::uint32_t>(HashOf(key));
    _entries.push_back({object, characters, static_cast<std::uint32_t>(key.size()), hash});
    __builtin_prefetch(&_slots[hash & (_slots.size() - 1)], 1);
    // The size after the push is the index plus one, so numbers start at 1 and 0 is left to mark
    // an empty slot.
    return static_cast<std::uint32_t>(_entries.size());
}

void KeyTable::Insert(std::uint32_t number) {
    Entry& entry = _entries[number - 1];
    Slot& slot = _slots[SlotOf(entry.Key(), entry.Hash)];
    if (slot.Entry != 0) {
        // The entry stays behind, unreachable.
        entry.Object = nullptr;
        throw Engine::ArgumentException(fmt::format("The id '{}' is defined twice", entry.Key()));
    }
    slot = {number, entry.Hash};
}

// Closes the gap instead of leaving a marker, so that probes can still stop at the first empty
// slot. An unknown key changes nothing.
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
        // A slot stays if its home lies after the hole. With 16 slots and the hole at 5, a key at
        // 6 with home 6 stays (0 < 1), while one at 7 with home 5 moves to 5 (2 is not below 2)
        // and leaves the hole at 7. The mask keeps the distances right across the end of the
        // table.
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

// Each pass reads the memory that an earlier one asked for: slots, then entries, then characters.
// 40 keys go in batches of 16, 16 and 8. The results need as much room as there are keys; an
// unknown key gives null.
void KeyTable::FindEach(std::span<const std::string_view> keys, std::span<void*> objects) const {
    if (_slots.empty()) {
        std::ranges::fill(objects, nullptr);
        return;
    }
    const std::size_t mask = _slots.size() - 1;
    std::array<std::uint32_t, BATCH> hashes;
    for (std::size_t first = 0; first < keys.size(); first += BATCH) {
        const std::span<const std::string_view> batch = keys.subspan(first, std::min(BATCH, keys.size() - first));
        for (std::size_t index = 0; index < batch.size(); ++index) {
            hashes[index] = static_cast<std::uint32_t>(HashOf(batch[index]));
            __builtin_prefetch(&_slots[hashes[index] & mask]);
        }
        // The entry of the first slot with the same hash nearly always holds the key, whose characters come next.
        std::array<const Entry*, BATCH> candidates;
        for (std::size_t index = 0; index < batch.size(); ++index) {
            candidates[index] = nullptr;
            for (std::size_t slot = hashes[index] & mask; _slots[slot].Entry != 0; slot = (slot + 1) & mask) {
                if (_slots[slot].Hash != hashes[index]) continue;
                candidates[index] = &_entries[_slots[slot].Entry - 1];
                __builtin_prefetch(candidates[index]);
                break;
            }
        }
        for (std::size_t index = 0; index < batch.size(); ++index)
            if (candidates[index]) __builtin_prefetch(candidates[index]->Text);
        // The candidates were hints for fetching: another key may share the 32-bit hash, so SlotOf
        // still compares the characters.
        for (std::size_t index = 0; index < batch.size(); ++index) {
            const Slot& slot = _slots[SlotOf(batch[index], hashes[index])];
            objects[first + index] = slot.Entry == 0 ? nullptr : _entries[slot.Entry - 1].Object;
        }
    }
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

template <class T>
T* LoadMap::CreateSettlingLater(Table<T>& table, Key key) {
    T* object = _arena.New<T>();
    // A number's characters lie in the key parameter, which ends with this call, so the table has
    // to copy them.
    if (key.IsNumber()) {
        AddSettlingLater(table.Untyped(), key.Text(), object, KeyTable::KeyText::Copied);
        return object;
    }
    // The id lives in the arena, which outlasts the tables: it is the key too.
    const Text id = _arena.NewText(key.Text());
    object->PersistentId = id;
    AddSettlingLater(table.Untyped(), id, object, KeyTable::KeyText::Lasting);
    return object;
}

void LoadMap::AddSettlingLater(KeyTable& table, std::string_view key, void* object, KeyTable::KeyText text) {
    // The slot of the oldest was asked for as many adds ago as the ring holds.
    if (_pendingCount == _pending.size()) SettleOldest();
    // Goes behind the newest, wrapping round: with the oldest at 14 and 5 waiting, the place is 19
    // % 16 = 3.
    _pending[(_firstPending + _pendingCount) % _pending.size()] = {&table, table.Append(key, object, text)};
    ++_pendingCount;
}

void LoadMap::SettleOldest() {
    const PendingKey oldest = _pending[_firstPending];
    _firstPending = (_firstPending + 1) % _pending.size();
    --_pendingCount;
    try {
        oldest.Table->Insert(oldest.Entry);
    } catch (...) {
        // The keys after a taken one came later in the file: the first fault is the one to report.
        _pendingCount = 0;
        throw;
    }
}

// Up to 16 keys still wait after the last add. Until they settle, Find does not see them and a
// duplicate among them goes unreported.
void LoadMap::SettleKeys() {
    while (_pendingCount > 0) SettleOldest();
}

Brick* LoadMap::AddBrick(Key key) {
    return _brickList.emplace_back(CreateSettlingLater(_bricks, NotBlank(key, "brick")));
}

Brick* LoadMap::AddBrick(int refId, std::string_view uuid) {
    const Key number = NotBlank(refId, "brick");
    if (uuid.empty()) return AddBrick(number);
    Brick* brick = AddBrick(uuid);
    // A second key for the same object: either name finds the brick, while _brickList holds it
    // once.
    AddSettlingLater(_bricks.Untyped(), number.Text(), brick, KeyTable::KeyText::Copied);
    return brick;
}

void LoadMap::GetBricks(std::span<const Key> keys, std::span<Brick*> bricks) const {
    // An empty key finds nothing, as no brick is added under one.
    std::array<std::string_view, 16> texts;
    for (std::size_t first = 0; first < keys.size(); first += texts.size()) {
        const std::size_t count = std::min(texts.size(), keys.size() - first);
        for (std::size_t index = 0; index < count; ++index) texts[index] = keys[first + index].Text();
        _bricks.FindEach(std::span(texts).first(count), bricks.subspan(first, count));
    }
}

Part* LoadMap::AddPart(Key key) { return CreateSettlingLater(_parts, NotBlank(key, "part")); }

Bone* LoadMap::AddBone(Key key) { return CreateSettlingLater(_bones, NotBlank(key, "bone")); }

SubBuild* LoadMap::AddSubBuild(Key key) { return Create(_subBuilds, NotBlank(key, "subbuild")); }

Step* LoadMap::AddStep(Key key) { return Create(_steps, NotBlank(key, "step")); }

Explode* LoadMap::AddExplode(Key key) { return Create(_explodes, NotBlank(key, "explode")); }

BuildingInstruction* LoadMap::AddBuildingInstruction(std::string_view uuid) {
    return Create(_buildingInstructions, NotBlank(uuid, "building instruction"));
}

void LoadMap::RegisterNode(std::string_view uuid, BaseNode* node) {
    // The table keeps untyped pointers, so the node goes in as a BaseNode pointer, the type that
    // GetNode casts it back to.
    _nodes.Add(NotBlank(uuid, "BI graph node").Text(), node);
    node->PersistentId = uuid;
}

Bag& LoadMap::AddBag(OptionalText uuid, Bag::BagCategory category, OptionalText name) {
    using enum Bag::BagCategory;
    Bag bag{std::move(uuid), category, 0, std::move(name)};
    if (category == loose) return Bags.Loose = std::move(bag);
    if (category == excluded) return Bags.Excluded.emplace_back(std::move(bag));
    std::vector<Bag>& counted = category == numbered ? Bags.Numbered : Bags.ColorSorted;
    // Counted from 1 within each kind: after two numbered bags the next gets 3, however many
    // color-sorted ones there are.
    bag.Number = static_cast<std::uint32_t>(counted.size()) + 1;
    return counted.emplace_back(std::move(bag));
}

Configuration& LoadMap::AddConfiguration(ConfigType type) { return Configurations.emplace_back(Configuration{type}); }

// The copies' ids live in the model's arena, which outlasts the map.
void BrickMap::AddFullBrickMapping(Brick& brick) {
    using enum KeyTable::KeyText;
    _bricks.Add(brick.PersistentId.value_or(""), &brick, Lasting);
    for (Part* part : brick.Parts) {
        _parts.Add(part->PersistentId, part, Lasting);
        for (Bone* bone : part->Bones()) _bones.Add(bone->PersistentId, bone, Lasting);
    }
}

void BrickMap::ReplaceBones(const Part& part, const List<Bone*>& newBones) {
    // The old ids go first, so that a new bone can take over an old one's id without Add refusing
    // it as taken.
    for (const Bone* bone : part.Bones()) _bones.Remove(bone->PersistentId);
    for (Bone* bone : newBones) _bones.Add(bone->PersistentId, bone, KeyTable::KeyText::Lasting);
}

} // namespace Tavo::MekLib::Internal
