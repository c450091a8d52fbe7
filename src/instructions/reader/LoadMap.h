#pragma once

#include <array>
#include <cstdint>
#include <memory_resource>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Collections.h"
#include "instructions/model/BuildingExperience.h"

namespace Tavo::MekLib::Internal {

/// How an element is named: by a uuid or, in older files, by a number, which stands for its decimal text.
class Key {
public:
    Key(std::string_view uuid) : _uuid(uuid) {}
    Key(const char* uuid) : _uuid(uuid) {}
    Key(int refId);

    bool IsNumber() const { return _digitCount > 0; }
    std::string_view Text() const { return IsNumber() ? std::string_view(_digits.data(), _digitCount) : _uuid; }
    /// The number -1 or the empty text.
    bool IsEmpty() const { return IsNumber() ? Text() == "-1" : _uuid.empty(); }
    /// Empty, or white space only.
    bool IsBlank() const;

private:
    std::string_view _uuid;
    std::array<char, 11> _digits{};
    unsigned char _digitCount = 0;
};

/// The objects of one kind by key.
class KeyTable {
public:
    /// Whether the table keeps a copy of a key's characters, or the caller's own, which outlast the table.
    enum class KeyText { Copied, Lasting };

    /// Throws an `ArgumentException` for a key that is taken.
    void Add(std::string_view key, void* object, KeyText text = KeyText::Copied);
    /// The first half of an add: holds the key, not yet found, and starts fetching the memory where it goes.
    /// Returns the number that `Insert` takes to end the add.
    std::uint32_t Append(std::string_view key, void* object, KeyText text = KeyText::Copied);
    /// Makes an appended key found; throws as `Add` does.
    void Insert(std::uint32_t entry);
    void Remove(std::string_view key);
    void Reserve(std::size_t count);
    void* Find(std::string_view key) const;
    /// `Find` for each key, with the memory of all of them asked for first, so that their waits overlap.
    void FindEach(std::span<const std::string_view> keys, std::span<void*> objects) const;
    /// Throws a `KeyNotFoundException`.
    void* At(std::string_view key) const;

private:
    /// One key and its object, in the order of adding. The key's characters are mostly the object's own id, which a
    /// look-up that finds the object reads next to it, so that the entries of a large file stay small.
    struct Entry {
        void* Object = nullptr;
        const char* Text = nullptr;
        std::uint32_t Size = 0;
        std::uint32_t Hash = 0;

        std::string_view Key() const { return {Text, Size}; }
    };
    /// The number of an entry (one more than its index, 0 when empty) and its key's hash, so that probing past other
    /// keys reads no entry.
    struct Slot {
        std::uint32_t Entry = 0;
        std::uint32_t Hash = 0;
    };

    /// Keys that `FindEach` looks up together.
    static constexpr std::size_t BATCH = 16;

    /// The slot that holds the key, or the empty one where it would go.
    std::size_t SlotOf(std::string_view key, std::uint32_t hash) const;
    void Rehash(std::size_t slotCount);

    // Holds the copied keys, so that a large file costs few allocations.
    std::pmr::monotonic_buffer_resource _memory;
    std::vector<Entry> _entries;
    // Open addressing with linear probing, at most three quarters full: slots are so small that the table of a large
    // file stays in the cache, so that adding a key touches no other entry, and a look-up nearly always reads one.
    std::vector<Slot> _slots;
};

/// A `KeyTable` that knows its kind.
template <class T>
class Table : private KeyTable {
public:
    using KeyTable::Remove;
    using KeyTable::Reserve;

    using KeyTable::KeyText;

    void Add(std::string_view key, T* object, KeyText text = KeyText::Copied) { KeyTable::Add(key, object, text); }
    T* Find(std::string_view key) const { return static_cast<T*>(KeyTable::Find(key)); }
    T* At(std::string_view key) const { return static_cast<T*>(KeyTable::At(key)); }
    void FindEach(std::span<const std::string_view> keys, std::span<T*> objects) const {
        static_assert(sizeof(T*) == sizeof(void*));
        KeyTable::FindEach(keys, {reinterpret_cast<void**>(objects.data()), objects.size()});
    }
    KeyTable& Untyped() { return *this; }
};

/// Creates the objects of one read that the file can refer to, and resolves those references.
class LoadMap {
public:
    explicit LoadMap(Arena& arena) : _arena(arena) {}

    std::vector<Configuration> Configurations;
    BagStructure Bags;
    std::vector<BrickGroupSystem> BrickGroupSystems;

    // An empty or a repeated key throws. A uuid also becomes the `PersistentId`, except of a step, which has its
    // view's.
    CameraInfo* AddCamera(Key key);
    /// Makes room for this many bricks, each with one part and one bone, as most have.
    void ReserveBricks(std::size_t count);
    // Bricks, parts and bones are found once `SettleKeys` ran. Their keys go into their tables a few adds late, so
    // that the memory for each key is fetched while the reader goes on: the tables of a large file outgrow the cache,
    // and an add would otherwise wait for memory, each in turn. A key that is taken still throws, in the order of
    // adding, at the latest when the keys settle.
    Brick* AddBrick(Key key);
    /// One brick under its number and, unless that is empty, under its uuid too.
    Brick* AddBrick(int refId, std::string_view uuid);
    Part* AddPart(Key key);
    Bone* AddBone(Key key);
    /// Ends the adds of bricks, parts and bones; throws for the first key of them that was taken.
    void SettleKeys();
    SubBuild* AddSubBuild(Key key);
    Step* AddStep(Key key);
    Explode* AddExplode(Key key);
    BuildingInstruction* AddBuildingInstruction(std::string_view uuid);

    template <class T>
    T* AddNode(std::string_view uuid) {
        T* node = _arena.New<T>();
        RegisterNode(uuid, node);
        return node;
    }

    // The results are valid until the next of their kind is added.
    Bag& AddBag(OptionalText uuid, Bag::BagCategory category, OptionalText name);
    Configuration& AddConfiguration(ConfigType type);

    // An empty key gives null. So does an unknown brick, part or bone, while any other unknown key throws.
    CameraInfo* GetCamera(Key key) const { return key.IsBlank() ? nullptr : _cameras.At(key.Text()); }
    Brick* GetBrick(Key key) const { return key.IsEmpty() ? nullptr : _bricks.Find(key.Text()); }
    /// `GetBrick` for each key; the look-ups overlap, which spares a long list most of their waits for memory.
    void GetBricks(std::span<const Key> keys, std::span<Brick*> bricks) const;
    Part* GetPart(Key key) const { return key.IsBlank() ? nullptr : _parts.Find(key.Text()); }
    Bone* GetBone(Key key) const { return key.IsBlank() ? nullptr : _bones.Find(key.Text()); }
    SubBuild* GetSubBuild(Key key) const { return key.IsBlank() ? nullptr : _subBuilds.At(key.Text()); }
    Explode* GetExplode(Key key) const { return key.IsBlank() ? nullptr : _explodes.At(key.Text()); }
    Step* GetStep(Key key) const { return key.IsBlank() ? nullptr : _steps.At(key.Text()); }
    BaseNode* GetNode(Key key) const { return key.IsBlank() ? nullptr : _nodes.At(key.Text()); }
    BuildingInstruction* GetBuildingInstruction(Key key) const {
        return key.IsEmpty() ? nullptr : _buildingInstructions.At(key.Text());
    }

    /// Every brick once, in the order of creation.
    const std::vector<Brick*>& GetBricks() const { return _brickList; }

private:
    /// An appended key that its table does not find yet.
    struct PendingKey {
        KeyTable* Table = nullptr;
        std::uint32_t Entry = 0;
    };
    /// Enough adds for the memory of the oldest to arrive, few enough for its slot to stay in the cache.
    static constexpr std::size_t PENDING_KEYS = 16;

    template <class T>
    T* Create(Table<T>& table, Key key);
    template <class T>
    T* CreateSettlingLater(Table<T>& table, Key key);
    void AddSettlingLater(KeyTable& table, std::string_view key, void* object, KeyTable::KeyText text);
    void SettleOldest();
    void RegisterNode(std::string_view uuid, BaseNode* node);

    Arena& _arena;
    Table<CameraInfo> _cameras;
    Table<Brick> _bricks;
    Table<Part> _parts;
    Table<Bone> _bones;
    Table<SubBuild> _subBuilds;
    Table<Explode> _explodes;
    Table<Step> _steps;
    Table<BaseNode> _nodes;
    Table<BuildingInstruction> _buildingInstructions;
    std::vector<Brick*> _brickList;
    // A ring of the keys not settled yet, oldest first.
    std::array<PendingKey, PENDING_KEYS> _pending;
    std::size_t _firstPending = 0;
    std::size_t _pendingCount = 0;
};

/// The copies of bricks, with their parts and bones, that one instruction uses in place of the document's.
class BrickMap {
public:
    void AddFullBrickMapping(Brick& brick);
    /// To be called before the part itself changes shape.
    void ReplaceBones(const Part& part, const List<Bone*>& newBones);

    Brick* GetBrick(std::string_view uuid) const { return uuid.empty() ? nullptr : _bricks.Find(uuid); }
    Part* GetPart(std::string_view uuid) const { return uuid.empty() ? nullptr : _parts.Find(uuid); }
    Bone* GetBone(std::string_view uuid) const { return uuid.empty() ? nullptr : _bones.Find(uuid); }

private:
    Table<Brick> _bricks;
    Table<Part> _parts;
    Table<Bone> _bones;
};

} // namespace Tavo::MekLib::Internal
