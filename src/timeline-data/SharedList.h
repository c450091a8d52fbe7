#pragma once

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Exception.h"

namespace QudaPlatform {

/// A list that cannot change, and that may be a stretch of a longer one which other lists share. The views of a
/// sub-build show the bricks built so far and hide the rest, so each is a stretch of the sub-build's one order of
/// bricks: held this way, a step costs what it adds, not a copy of the whole model.
template <class T>
class SharedList {
public:
    using value_type = T;
    using const_iterator = const T*;
    using iterator = const_iterator;

    SharedList() = default;
    /// A list of its own.
    SharedList(std::vector<T> items)
        : _items(std::make_shared<const std::vector<T>>(std::move(items))), _count(_items->size()) {}
    SharedList(std::initializer_list<T> items) : SharedList(std::vector<T>(items)) {}
    /// `count` items of `items` from `start` on.
    SharedList(std::shared_ptr<const std::vector<T>> items, std::size_t start, std::size_t count)
        : _items(std::move(items)), _start(start), _count(count) {
        if (!_items || _start + _count > _items->size())
            throw Engine::ArgumentOutOfRangeException("A stretch lies outside its list");
    }

    const T* begin() const { return _items ? _items->data() + _start : nullptr; }
    const T* end() const { return begin() + _count; }
    std::size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    const T& operator[](std::size_t index) const { return begin()[index]; }
    const T& front() const { return *begin(); }
    const T& back() const { return end()[-1]; }

    operator std::span<const T>() const { return {begin(), _count}; }
    std::vector<T> ToVector() const { return {begin(), end()}; }

    /// The list of which this is a stretch, and where the stretch begins.
    const std::shared_ptr<const std::vector<T>>& Whole() const { return _items; }
    std::size_t Start() const { return _start; }

    friend bool operator==(const SharedList& a, const SharedList& b) { return std::ranges::equal(a, b); }

private:
    std::shared_ptr<const std::vector<T>> _items;
    std::size_t _start = 0;
    std::size_t _count = 0;
};

} // namespace QudaPlatform
