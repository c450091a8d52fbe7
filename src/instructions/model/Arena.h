#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <memory_resource>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "instructions/model/List.h"
#include "instructions/model/Text.h"

namespace Tavo::MekLib {

/// Keeps a model alive: whoever stores a pointer into a model stores one of these beside it.
/// The `shared_ptr` that a read returns converts to it.
using ModelHandle = std::shared_ptr<const void>;

/// Owns the objects of one model at stable addresses, so that they can point at each other freely, and the texts and
/// lists that they hold. Only what needs a destructor is remembered for one.
class Arena {
public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    ~Arena() {
        for (const Records* records = _firstRecords; records; records = records->Next)
            for (const auto& [first, count, destroy] : std::span(records->Items, records->Count)) destroy(first, count);
    }

    template <class T, class... Args>
    T* New(Args&&... args) {
        T* object = new (Allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
        Own(object, 1);
        return object;
    }

    Text NewText(std::string_view text) {
        if (text.empty()) return {};
        char* characters = static_cast<char*>(Allocate(text.size() + 1, 1));
        std::memcpy(characters, text.data(), text.size());
        characters[text.size()] = 0;
        return {characters, text.size()};
    }

    /// An empty list with room for this many items.
    template <class T>
        requires std::is_trivially_copyable_v<T>
    List<T> NewList(std::size_t capacity) {
        return {capacity ? Allocate<T>(capacity) : nullptr, 0, capacity};
    }

    template <class T>
    List<T> NewList(std::vector<T>&& items) {
        if (items.empty()) return {};
        T* first = Allocate<T>(items.size());
        std::uninitialized_move(items.begin(), items.end(), first);
        Own(first, items.size());
        return {first, items.size(), items.size()};
    }

    template <class T>
        requires std::is_trivially_copyable_v<T>
    List<T> NewList(std::initializer_list<T> items) {
        List<T> list = NewList<T>(items.size());
        for (const T& item : items) list.Add(*this, item);
        return list;
    }

    /// A list of its own with the same items, which adding to the original no longer changes.
    template <class T>
        requires std::is_trivially_copyable_v<T>
    List<T> CopyList(const List<T>& items) {
        List<T> copy = NewList<T>(items.size());
        for (const T& item : items) copy.Add(*this, item);
        return copy;
    }

private:
    template <class T>
    friend class List;

    struct Owned {
        void* First;
        std::size_t Count;
        void (*Destroy)(void*, std::size_t);
    };
    /// Blocks of records in the arena's own memory, so that remembering one never moves the others.
    struct Records {
        static constexpr std::size_t CAPACITY = 255;

        Records* Next = nullptr;
        std::size_t Count = 0;
        Owned Items[CAPACITY];
    };

    template <class T>
    T* Allocate(std::size_t count) {
        return static_cast<T*>(Allocate(sizeof(T) * count, alignof(T)));
    }

    // A read makes tens of thousands of small things, so the common case stays inline here.
    void* Allocate(std::size_t size, std::size_t alignment) {
        const std::uintptr_t start = (_next + alignment - 1) & ~(alignment - 1);
        if (start + size > _end) return Refill(size, alignment);
        _next = start + size;
        return reinterpret_cast<void*>(start);
    }

    void* Refill(std::size_t size, std::size_t alignment) {
        _blockSize = std::min<std::size_t>(_blockSize * 2, MAXIMUM_BLOCK);
        const std::size_t blockSize = std::max(_blockSize, size + alignment);
        const auto block = reinterpret_cast<std::uintptr_t>(_memory.allocate(blockSize, alignof(std::max_align_t)));
        _next = block;
        _end = block + blockSize;
        return Allocate(size, alignment);
    }

    static constexpr std::size_t MAXIMUM_BLOCK = 1 << 20;

    template <class T>
    void Own(T* first, std::size_t count) {
        if constexpr (!std::is_trivially_destructible_v<T>)
            Remember({first, count, [](void* owned, std::size_t n) { std::destroy_n(static_cast<T*>(owned), n); }});
    }

    void Remember(Owned owned) {
        if (!_lastRecords || _lastRecords->Count == Records::CAPACITY) {
            auto* records = new (Allocate(sizeof(Records), alignof(Records))) Records;
            (_lastRecords ? _lastRecords->Next : _firstRecords) = records;
            _lastRecords = records;
        }
        _lastRecords->Items[_lastRecords->Count++] = owned;
    }

    std::pmr::monotonic_buffer_resource _memory;
    std::uintptr_t _next = 0;
    std::uintptr_t _end = 0;
    std::size_t _blockSize = 1 << 11;
    Records* _firstRecords = nullptr;
    Records* _lastRecords = nullptr;
};

template <class T>
T& List<T>::Add(Arena& arena, const T& item)
    requires std::is_trivially_copyable_v<T>
{
    if (_size == _capacity) {
        const std::size_t capacity = std::max<std::size_t>(4, _capacity * 2);
        T* items = arena.Allocate<T>(capacity);
        if (_size) std::memcpy(static_cast<void*>(items), _items, sizeof(T) * _size);
        _items = items;
        _capacity = static_cast<std::uint32_t>(capacity);
    }
    return *new (_items + _size++) T(item);
}

} // namespace Tavo::MekLib
