#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <ranges>
#include <vector>

#include <tsl/ordered_map.h>
#include <tsl/ordered_set.h>

namespace Engine {

/// A hash map that iterates in insertion order. Iterators give const pairs: change a value with `it.value()` or `at`.
/// Erasing is linear, and inserting moves the entries as it does in a vector.
template <class Key, class Value, class Hash = std::hash<Key>>
using OrderedMap = tsl::ordered_map<Key, Value, Hash, std::equal_to<Key>, std::allocator<std::pair<Key, Value>>,
                                    std::vector<std::pair<Key, Value>>>;

/// A hash set that iterates in insertion order.
template <class Key, class Hash = std::hash<Key>>
using OrderedSet = tsl::ordered_set<Key, Hash, std::equal_to<Key>, std::allocator<Key>, std::vector<Key>>;

template <class Range>
int Count(const Range& range) {
    return static_cast<int>(std::size(range));
}

/// The position of the first element equal to `value`, or -1.
template <class Range, class Value>
int IndexOf(const Range& range, const Value& value) {
    int index = 0;
    for (const auto& element : range) {
        if (element == value) return index;
        ++index;
    }
    return -1;
}

template <class Range, class Value>
bool Contains(const Range& range, const Value& value) {
    return IndexOf(range, value) >= 0;
}

/// Removes the first element equal to `value`, and says whether there was one.
template <class List, class Value>
bool RemoveFirst(List& list, const Value& value) {
    const int index = IndexOf(list, value);
    if (index >= 0) list.erase(list.begin() + index);
    return index >= 0;
}

template <class T, class Range>
void Append(std::vector<T>& list, const Range& more) {
    list.insert(list.end(), std::begin(more), std::end(more));
}

template <class Range>
auto ToVector(Range&& range) {
    std::vector<std::ranges::range_value_t<Range>> list;
    // A range read once, such as a folder's listing, is not counted first: counting would read it.
    if constexpr (std::ranges::forward_range<Range>)
        list.reserve(static_cast<std::size_t>(std::ranges::distance(range)));
    for (auto&& element : range) list.push_back(element);
    return list;
}

/// The elements that pass `test`, in order.
template <class Range, class Test>
auto Filter(const Range& range, Test test) {
    std::vector<std::ranges::range_value_t<Range>> list;
    for (const auto& element : range)
        if (std::invoke(test, element)) list.push_back(element);
    return list;
}

/// What `project` gives for each element, in order.
template <class Range, class Project>
auto Map(const Range& range, Project project) {
    std::vector<std::decay_t<std::invoke_result_t<Project, decltype(*std::begin(range))>>> list;
    if constexpr (std::ranges::forward_range<const Range>)
        list.reserve(static_cast<std::size_t>(std::ranges::distance(range)));
    for (const auto& element : range) list.push_back(std::invoke(project, element));
    return list;
}

/// The value stored under `key`, or null.
template <class AnyMap, class Key>
auto* Find(AnyMap& map, const Key& key) {
    auto entry = map.find(key);
    if constexpr (requires { entry.value(); })
        return entry == map.end() ? nullptr : &entry.value();
    else
        return entry == map.end() ? nullptr : &entry->second;
}

/// The value stored under `key`, or `fallback`.
template <class AnyMap, class Key>
typename AnyMap::mapped_type ValueOr(const AnyMap& map, const Key& key, typename AnyMap::mapped_type fallback = {}) {
    const auto entry = map.find(key);
    return entry == map.end() ? std::move(fallback) : entry->second;
}

} // namespace Engine
