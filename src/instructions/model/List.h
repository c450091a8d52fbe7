#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <type_traits>

namespace Tavo::MekLib {

class Arena;

/// A list of the model whose items live in the model's arena, so that it costs no allocation of its own and nothing
/// to drop. A copy shares the items with its original; adding to either leaves the other as it was.
template <class T>
class List {
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    List() = default;
    List(const List& other) : _items(other._items), _size(other._size), _capacity(other._size) {}
    List& operator=(const List& other) {
        if (this == &other) return *this;
        _items = other._items;
        _size = _capacity = other._size;
        return *this;
    }

    T* begin() { return _items; }
    T* end() { return _items + _size; }
    const T* begin() const { return _items; }
    const T* end() const { return _items + _size; }
    T* data() { return _items; }
    const T* data() const { return _items; }
    std::size_t size() const { return _size; }
    bool empty() const { return _size == 0; }

    T& operator[](std::size_t index) { return _items[index]; }
    const T& operator[](std::size_t index) const { return _items[index]; }
    T& at(std::size_t index) { return _items[Checked(index)]; }
    const T& at(std::size_t index) const { return _items[Checked(index)]; }
    T& front() { return _items[0]; }
    const T& front() const { return _items[0]; }
    T& back() { return _items[_size - 1]; }
    const T& back() const { return _items[_size - 1]; }

    operator std::span<T>() { return {_items, _size}; }
    operator std::span<const T>() const { return {_items, _size}; }

    /// Only lists of plain values grow one item at a time; others are made whole by `Arena::NewList`.
    T& Add(Arena& arena, const T& item)
        requires std::is_trivially_copyable_v<T>;

    friend bool operator==(const List& left, const List& right) {
        if (left._size != right._size) return false;
        for (std::uint32_t index = 0; index < left._size; ++index)
            if (!(left._items[index] == right._items[index])) return false;
        return true;
    }

private:
    friend class Arena;
    List(T* items, std::size_t size, std::size_t capacity)
        : _items(items), _size(static_cast<std::uint32_t>(size)), _capacity(static_cast<std::uint32_t>(capacity)) {}

    std::size_t Checked(std::size_t index) const {
        if (index >= _size) throw std::out_of_range("List index out of range");
        return index;
    }

    T* _items = nullptr;
    std::uint32_t _size = 0;
    std::uint32_t _capacity = 0;
};

} // namespace Tavo::MekLib
